#include "ui/project/ProjectModeComponent.h"

#include "project/ProjectEquality.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/ProjectViewOnScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

// Opens what is no project through the Project view's Open button and JUCE's own file dialog, on a
// display: on_screen.sh runs these under Xvfb and sets QUORVEL_ON_SCREEN_TESTS; xdotool clicks,
// types and presses keys as a user would.
namespace quorvel
{
namespace
{
    using testing::pumpUntil;
    using testing::projectview::makeCue;
    using testing::projectview::makeProject;
    using testing::projectview::modalComponent;
    using testing::projectview::onScreen;
    using testing::projectview::xdotool;

    juce::AlertWindow* openBox (const juce::String& title)
    {
        auto* box = dynamic_cast<juce::AlertWindow*> (modalComponent());
        return box != nullptr && box->getName() == title ? box : nullptr;
    }

    // This process's resident memory in kilobytes, as the kernel counts it.
    long long residentKilobytes()
    {
        std::ifstream status ("/proc/self/status");

        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::atoll (line.c_str() + 6);

        return -1;
    }

    // Ends the process when Open holds the message thread or reads without end, as it did on a
    // named pipe and on /dev/zero: the test then fails with the reason instead of hanging until the
    // test runner's limit, or filling the machine's memory.
    class Watchdog
    {
    public:
        Watchdog()
            : startKilobytes (residentKilobytes()),
              thread ([this] { watch(); })
        {
        }

        ~Watchdog()
        {
            finished = true;
            thread.join();
        }

    private:
        void watch()
        {
            const auto start = std::chrono::steady_clock::now();

            while (! finished)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (50));

                const auto seconds = std::chrono::steady_clock::now() - start;
                const auto grown = residentKilobytes() - startKilobytes;

                if (seconds > std::chrono::seconds (120) || grown > 1024 * 1024)
                {
                    std::fprintf (stderr, "FAILED: opening a file held the message thread or took %lld MB\n", grown / 1024);
                    std::fflush (stderr);
                    std::_Exit (1);
                }
            }
        }

        const long long startKilobytes;
        std::atomic<bool> finished { false };
        std::thread thread;
    };

    struct OpenOnScreen : public testing::projectview::ProjectViewOnScreen
    {
        // A real click: the press and release go through the X server.
        static bool click (juce::Component& component)
        {
            const auto centre = component.getScreenBounds().getCentre();
            return xdotool ({ "mousemove", juce::String (centre.x), juce::String (centre.y), "click", "1" });
        }

        // Open with unsaved changes: the question comes first and "Don't Save" goes on to the dialog,
        // where the path is typed.
        bool chooseThroughOpen (const juce::File& file)
        {
            auto* openButton = testing::findButton (view, "Open");

            if (openButton == nullptr || ! click (*openButton))
                return false;

            if (! pumpUntil ([] { return openBox ("Unsaved Changes") != nullptr; }, 10000))
                return false;

            auto* question = openBox ("Unsaved Changes");

            if (! pumpUntil ([question] { return question->hasKeyboardFocus (true); }, 5000)
                || ! xdotool ({ "key", "ctrl+d" }))
                return false;

            return typeIntoFileDialog (file, [this] { lastReturnMs = juce::Time::getMillisecondCounterHiRes(); });
        }

        double lastReturnMs = 0.0; // when the key that chose the file went
    };
} // namespace

TEST (ProjectOpenOnScreen, WhatIsNoProjectGivesAWarningAtOnceAndLeavesTheOpenProjectAsItWas)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    const Watchdog watchdog;
    OpenOnScreen s;
    ASSERT_TRUE (s.waitUntilShowing());

    const auto source = s.scratch.file ("source.qvproj");
    {
        TimelineDocument other;
        other.newProject (makeProject ("Harbour", { makeCue ("1M1", "Opening"), makeCue ("1M2", "Chase") }));
        ASSERT_TRUE (other.saveProjectAs (source).succeeded());
    }

    ASSERT_TRUE (s.document.openProject (source).succeeded());
    auto info = s.document.getProject().getInfo();
    info.projectName = "Harbour Lights";
    ASSERT_TRUE (s.document.updateProjectInfo (info).succeeded());
    s.view.refresh();

    const auto held = s.document.getProject();
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };

    const auto pipe = s.scratch.file ("pipe.qvproj");
    ASSERT_EQ (::mkfifo (path (pipe).c_str(), 0644), 0);
    const auto zero = s.scratch.file ("zero.qvproj");
    ASSERT_EQ (::symlink ("/dev/zero", path (zero).c_str()), 0);
    const auto twice = s.scratch.file ("twice.qvproj");
    const auto text = source.loadFileAsString();
    ASSERT_TRUE (twice.replaceWithText (text + "\n" + text, false, false, "\n"));

    struct Case
    {
        juce::File file;
        juce::String message;
    };

    const Case cases[] = {
        { pipe, "Project file could not be read or is empty.\n\n" + pipe.getFullPathName() + " is not a regular file." },
        { zero, "Project file could not be read or is empty.\n\n" + zero.getFullPathName() + " is not a regular file." },
        { twice, "Project file could not be loaded.\n\nMore text follows the JSON document at offset "
                     + juce::String (text.getNumBytesAsUTF8() + 1) + "." },
    };

    const auto memoryBefore = residentKilobytes();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        ASSERT_TRUE (s.chooseThroughOpen (c.file));

        ASSERT_TRUE (pumpUntil ([] { return openBox ("Open Project") != nullptr; }, 10000));
        std::printf ("%s: the warning came %.0f ms after the key that chose the file\n", c.file.getFileName().toRawUTF8(),
                     juce::Time::getMillisecondCounterHiRes() - s.lastReturnMs);

        auto* warning = openBox ("Open Project");
        EXPECT_EQ (warning->getDescription(), "Open Project. " + c.message);

        EXPECT_TRUE (testing::sameProject (s.document.getProject(), held));
        EXPECT_EQ (s.document.getFile(), source);
        EXPECT_TRUE (s.document.isDirty());
        EXPECT_TRUE (s.document.getUndoManager().canUndo());

        ASSERT_TRUE (pumpUntil ([warning] { return warning->hasKeyboardFocus (true); }, 5000));
        xdotool ({ "key", "Return" });
        ASSERT_TRUE (pumpUntil ([] { return modalComponent() == nullptr; }, 10000));
    }

    // Reading /dev/zero without end took gigabytes within seconds.
    EXPECT_LT (residentKilobytes() - memoryBefore, 100 * 1024);
    EXPECT_TRUE (testing::sameProject (s.document.getProject(), held));
    EXPECT_EQ (s.document.getProject().getInfo().projectName, "Harbour Lights");
}

} // namespace quorvel
