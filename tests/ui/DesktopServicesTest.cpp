/*
 * Checks the replaceable desktop services and the helpers that rest on them: the date, the folder
 * where dialogs start and the question before a file is replaced. Most tests put a
 * RecordingDesktopServices in force through ScopedDesktopServices, which records questions and
 * answers them from scriptedResults. Those answers arrive only when messages are pumped, so a test
 * has to script the answer before the call and pump before it looks at the result.
 */
#include "ui/DesktopServices.h"
#include "ui/RecordingDesktopServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvel
{
namespace
{
    using testing::RecordingDesktopServices;
    using testing::ScopedHome;
} // namespace

TEST (DesktopServices, ReplacementIsInForceForItsLifetimeOnly)
{
    // Taken before any replacement, so that the last check can compare addresses. The two fakes
    // are declared outside the scopes that use them and so outlive them.
    auto& real = desktopServices();
    RecordingDesktopServices outer, inner;

    {
        ScopedDesktopServices useOuter (outer);
        EXPECT_EQ (&desktopServices(), &outer);

        {
            ScopedDesktopServices useInner (inner);
            EXPECT_EQ (&desktopServices(), &inner);
        }

        EXPECT_EQ (&desktopServices(), &outer);
    }

    EXPECT_EQ (&desktopServices(), &real);
}

TEST (DesktopServices, TodayComesFromTheServicesClock)
{
    RecordingDesktopServices fake;
    ScopedDesktopServices use (fake);

    fake.setToday (2027, 2, 28);
    EXPECT_EQ (todayLocalDate(), (LocalDate { 2027, 2, 28 }));

    fake.setToday (2028, 12, 31);
    EXPECT_EQ (todayLocalDate(), (LocalDate { 2028, 12, 31 }));
}

TEST (DesktopServices, DialogsStartInDocumentsOrElseHome)
{
    testing::ScratchFolder scratch;
    // Declared after the scratch folder, so HOME is restored before the folder it points at is
    // removed.
    ScopedHome home (scratch.folder);

    // The new folder has no Documents in it yet, so the answer falls back to HOME itself.
    EXPECT_EQ (defaultDialogFolder(), scratch.folder);

    ASSERT_TRUE (scratch.file ("Documents").createDirectory());
    EXPECT_EQ (defaultDialogFolder(), scratch.file ("Documents"));
}

TEST (DesktopServices, ReplacingAnAdjustedFileAsksOnlyWhenAnotherExistingFileWouldGo)
{
    testing::ScratchFolder scratch;
    // Only a name: this file is never created, and Film.qvproj is the one that exists. Choosing
    // Film and having it adjusted to Film.qvproj would therefore replace a file the user did not
    // pick.
    const auto typed = scratch.file ("Film");
    const auto existing = scratch.file ("Film.qvproj");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    struct Case
    {
        const char* name;
        juce::File chosen;
        juce::File adjusted;
        // 1 stands for the first button, Replace, and 0 for Cancel.
        std::optional<int> answer; // the scripted answer when a question is expected
        bool expectedDecision;
    };

    const Case cases[] = {
        { "same file", existing, existing, std::nullopt, true },
        { "adjusted file missing", typed, scratch.file ("Film.csv"), std::nullopt, true },
        { "existing, Replace", typed, existing, 1, true },
        { "existing, Cancel", typed, existing, 0, false },
    };

    for (const auto& c : cases)
    {
        RecordingDesktopServices fake;
        ScopedDesktopServices use (fake);

        if (c.answer)
            fake.scriptedResults.push_back (*c.answer);

        // Left empty until the callback runs, so a callback that never came is told apart from one
        // that answered false.
        std::optional<bool> decision;
        confirmReplaceAdjustedFile (c.chosen, c.adjusted, nullptr, [&decision] (bool replace) { decision = replace; });
        // Cases without a question are pumped too, so the test does not depend on whether their
        // decision comes at once or later.
        RecordingDesktopServices::pumpMessages();

        ASSERT_TRUE (decision.has_value()) << c.name;
        EXPECT_EQ (*decision, c.expectedDecision) << c.name;

        const auto questions = fake.requestsOf (RecordingDesktopServices::Kind::okCancel);

        if (! c.answer)
        {
            EXPECT_TRUE (questions.empty()) << c.name;
            continue;
        }

        ASSERT_EQ (questions.size(), 1u) << c.name;
        EXPECT_EQ (questions[0]->icon, MessageIcon::warning);
        EXPECT_EQ (questions[0]->title, "File Already Exists");
        EXPECT_EQ (questions[0]->message, "A file named \"Film.qvproj\" already exists. Replace it?");
        EXPECT_EQ (questions[0]->buttons, (juce::StringArray { "Replace", "Cancel" }));
    }

    // The function only decides: even after the Replace answer the file keeps its content, and
    // writing is left to the caller.
    EXPECT_EQ (existing.loadFileAsString(), "old");
}

TEST (DesktopServices, ScriptedAnswersArriveAfterTheCallReturned)
{
    RecordingDesktopServices fake;
    ScopedDesktopServices use (fake);
    fake.scriptedResults.push_back (1);

    // Neither button gives -1, so finding it after the call proves that the callback has not run
    // yet.
    int answer = -1;
    desktopServices().askOkCancel (MessageIcon::question, "Title", "Message", "OK", "Cancel", nullptr,
                                   [&answer] (int result) { answer = result; });
    EXPECT_EQ (answer, -1);

    RecordingDesktopServices::pumpMessages();
    EXPECT_EQ (answer, 1);
}

} // namespace quorvel
