#pragma once

#include "support/TestSupport.h"
#include "ui/project/ProjectModeComponent.h"

#include <gtest/gtest.h>

namespace quorvel
{

// Reaches the Project view's text fields and the actions that read the project, to type into the
// fields without Return and run the actions the way the buttons and the calendar do.
struct ProjectPendingEditTestAccess
{
    ProjectModeComponent& view;

    juce::TextEditor& cueName() { return view.cueNameEditor; }
    juce::TextEditor& cueNumber() { return view.cueNumberEditor; }
    juce::TextEditor& reel() { return view.reelEditor; }
    LongTextEditor& notes() { return view.notesEditor; }
    juce::TextEditor& projectName() { return view.projectNameEditor; }
    juce::TextEditor& reels() { return view.reelsEditor; }
    juce::TextEditor& startDate() { return view.startDateEditor; }
    juce::TextEditor& deadline() { return view.deadlineEditor; }

    void save() { view.saveProject ({}); }
    void saveAs() { view.saveProjectAs ({}); }
    void newProject() { view.createNewProject(); }
    void open() { view.openProject(); }
    void exportCueList() { view.exportFormatBox.setSelectedId (5, juce::sendNotificationSync); }
    int exportId() const { return view.exportFormatBox.getSelectedId(); }
    bool drag() { return view.startDragToDaw(); }
    void openInCalculator (const CueId& id) { view.handleOpenInCalculator (id); }
    // As a click sends it: posted, so the field's posted focus loss would come only after it.
    void clickScheduleBarButton (const juce::String& name)
    {
        for (auto* button : { &view.workingDaysButton, &view.assignScheduleButton, &view.removeScheduleButton })
            if (button->getButtonText() == name)
                button->triggerClick();
    }
    void chooseScheduleBlock (int number) { view.scheduleBlockBox.setSelectedId (number, juce::sendNotificationSync); }
    void selectFirstCue()
    {
        view.selectedCueIndex = 0;
        view.refresh();
    }
};


namespace testing
{
    // The one cue that the typing tests type into.
    inline Cue openingCue()
    {
        Cue cue;
        cue.id = CueId::fromString ("cue-1");
        cue.cueName = "Opening";
        cue.cueNumber = "1M1";
        cue.durationSeconds = 30.0;
        return cue;
    }

    // A value of a saved project file as jq reads it.
    inline juce::String savedValue (const juce::String& filter, const juce::File& file)
    {
        juce::String output;
        EXPECT_EQ (runCommand ({ "jq", "-r", filter, file.getFullPathName() }, output), 0) << output;
        return output.trim();
    }
} // namespace testing

} // namespace quorvel
