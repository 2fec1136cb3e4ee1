#pragma once

#include "project/TimelineDocument.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/ProjectModeComponent.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The Project view in a window of its own, with the application's real dialogs, for the checks that
// need a display: on_screen.sh runs them under Xvfb and sets QUORVEL_ON_SCREEN_TESTS; xdotool
// clicks, types and presses keys as a user would.
namespace quorvel::testing::projectview
{

inline bool onScreen()
{
    return std::getenv ("QUORVEL_ON_SCREEN_TESTS") != nullptr;
}

inline bool xdotool (juce::StringArray arguments)
{
    arguments.insert (0, "xdotool");
    juce::String output;
    return runCommand (arguments, output) == 0;
}

inline juce::Component* modalComponent()
{
    return juce::Component::getCurrentlyModalComponent();
}

inline Cue makeCue (const std::string& id, const std::string& name)
{
    Cue cue;
    cue.id = CueId::fromString (id);
    cue.cueName = name;
    cue.cueNumber = id;
    cue.durationSeconds = 30.0;
    return cue;
}

// A saved project holds at least one cue.
inline Project makeProject (const std::string& name, std::vector<Cue> cues = { makeCue ("1M1", "Opening") })
{
    Project project;
    ProjectInfo info;
    info.projectName = name;
    info.projectType = "Feature Film";
    info.director = "Ada Brandt";
    info.composer = "Ilse Maren";
    info.startDate = { 2026, 3, 2 };
    info.deadline = { 2026, 4, 30 };
    project.setInfo (info);

    ScheduleCalendar calendar;
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);
    project.setCalendar (calendar);
    project.setCues (std::move (cues));
    return project;
}

struct ProjectViewOnScreen
{
    ScratchFolder scratch;
    TimelineDocument document;
    ProjectModeComponent view { document };
    juce::DocumentWindow window { "Project", juce::Colours::black, 0 };

    ProjectViewOnScreen()
    {
        ensureHeadlessMonitor();
        view.setSize (1272, 700);
        window.setContentNonOwned (&view, true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
    }

    ~ProjectViewOnScreen()
    {
        window.clearContentComponent();
        pumpPosted();
    }

    ProjectViewOnScreen (const ProjectViewOnScreen&) = delete;
    ProjectViewOnScreen& operator= (const ProjectViewOnScreen&) = delete;

    bool waitUntilShowing()
    {
        return pumpUntil ([this] { return view.isShowing() && view.getPeer() != nullptr; }, 10000);
    }

    // A real click: the pointer goes there first, and the press comes once the component sees the
    // pointer over it. A click that comes before the window is mapped is lost, so it is tried again
    // until the component has the keyboard focus.
    static bool focusByClicking (juce::Component& component)
    {
        for (auto attempt = 0; attempt < 10; ++attempt)
        {
            const auto centre = component.getScreenBounds().getCentre();
            xdotool ({ "mousemove", juce::String (centre.x), juce::String (centre.y) });
            pumpUntil ([&component] { return component.isMouseOver (true); }, 1000);
            xdotool ({ "click", "1" });

            if (pumpUntil ([&component] { return component.hasKeyboardFocus (true); }, 1000))
                return true;
        }

        return false;
    }

    // In the open file dialog: types the path into the file name box and presses Return until the
    // dialog has gone (a typed path first moves the browser to its folder, the next Return chooses).
    // beforeReturn runs just before each Return.
    static bool typeIntoFileDialog (const juce::File& path, const std::function<void()>& beforeReturn = {})
    {
        if (! pumpUntil ([] { return dynamic_cast<juce::FileChooserDialogBox*> (modalComponent()) != nullptr; }, 10000))
            return false;

        auto* dialog = modalComponent();
        auto* nameBox = findFirst<juce::TextEditor> (*dialog);

        if (nameBox == nullptr || ! pumpUntil ([nameBox] { return nameBox->isShowing(); }) || ! focusByClicking (*nameBox))
            return false;

        xdotool ({ "key", "ctrl+a", "BackSpace" });
        xdotool ({ "type", "--delay", "5", path.getFullPathName() });

        for (auto attempt = 0; attempt < 4 && modalComponent() == dialog; ++attempt)
        {
            if (beforeReturn != nullptr)
                beforeReturn();

            xdotool ({ "key", "Return" });
            pumpUntil ([dialog] { return modalComponent() != dialog; }, 1500);
        }

        return modalComponent() != dialog;
    }
};

} // namespace quorvel::testing::projectview
