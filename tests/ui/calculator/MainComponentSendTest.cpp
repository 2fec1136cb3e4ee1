/*
 * Sends segments from the calculator screen into the open project and checks what comes of it: the
 * dialogs a recording desktop collects, the cues and schedule blocks stored, and the name of the
 * undo step. Tests open a project on a screen, queue the answers a dialog will need, send, and
 * then read the results back through the document. An answer has to be queued before the send,
 * because sending also pumps the message loop. Where a question must stay open for a while, the
 * test sends without pumping and answers by hand later.
 */
#include "MainComponentTestAccess.h"

#include "PanelTestSupport.h"
#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>

namespace quorvel
{
namespace
{
    using Kind = testing::RecordingDesktopServices::Kind;
    using Request = testing::RecordingDesktopServices::Request;

    // Pads one-digit days, since the ISO form needs two digits: day (5) gives "2026-01-05" and day
    // (12) gives "2026-01-12".
    LocalDate day (int dayOfJanuary)
    {
        return LocalDate::fromIsoString ("2026-01-" + std::string (dayOfJanuary < 10 ? "0" : "") + std::to_string (dayOfJanuary));
    }

    // The values differ on purpose from those in segment() and from those a newly added cue gets.
    // A timecodeIn of 00:00:00:00 therefore means the cue was not updated, while complex,
    // completed and the notes show that an update left the project's own fields alone.
    Cue projectCue (const std::string& id, const std::string& number, const std::string& name, int reel = 1)
    {
        Cue cue;
        cue.id = CueId (id);
        cue.cueNumber = number;
        cue.cueName = name;
        cue.reelNumber = reel;
        cue.timecodeIn = "00:00:00:00";
        cue.timecodeOut = "00:00:05:00";
        cue.durationSeconds = 5.0;
        cue.difficulty = CueDifficulty::complex;
        cue.status = CueStatus::completed;
        cue.notes = "strings only";
        return cue;
    }

    // The order of the dates is not checked, so a test can build a broken block such as day 20 to
    // day 18.
    ScheduleAssignment block (const std::string& id, LocalDate start, LocalDate end)
    {
        return { CueId (id), start, end };
    }

    // Reels and cues over a calendar of January 2026 without non-working days.
    Project makeProject (int reels, std::vector<Cue> cues = {}, std::vector<ScheduleAssignment> blocks = {})
    {
        Project project;
        project.info.projectName = "Harbour";
        project.info.reels = reels;
        project.info.startDate = day (1);
        project.info.deadline = day (31);
        // The dates are held twice, in the project info and in the calendar. A test that moves the
        // start has to set both.
        project.calendar.setStartDate (day (1));
        project.calendar.setDeadline (day (31));
        project.cues = std::move (cues);
        project.scheduleAssignments = std::move (blocks);
        return project;
    }

    // The fields that decide which road a send takes: a source identifier points at a project cue,
    // otherwise reel and cue number are compared. An empty reel means none was entered.
    struct SegmentFields
    {
        juce::String cueNumber;
        std::optional<int> reel;
        juce::String source;
    };

    // Numbered apart from the calculator's own segments, which a send reads afresh.
    SegmentData segment (const SegmentFields& fields, int id = 101)
    {
        SegmentData s;
        s.id = id;
        s.cueName = "Chase";
        s.cueNumber = fields.cueNumber;
        // Without a reel the flag is false while reelNumber still reads 1, so code that looked at
        // the number alone would take a missing reel for reel 1.
        s.hasReelNumber = fields.reel.has_value();
        s.reelNumber = fields.reel.value_or (1);
        s.sourceProjectCueId = fields.source;
        s.tempo = 96.0;
        s.bars = 12;
        // The times agree with each other: from 10 to 40 seconds past the minute is the 30.0
        // seconds given as duration.
        s.effectiveStartTimecode = "01:00:10:00";
        s.effectiveEndTimecode = "01:00:40:00";
        s.effectiveDurationSeconds = 30.0;
        return s;
    }

    struct Screen
    {
        Screen() { testing::ensureHeadlessMonitor(); }

        // The order of these members matters. The recorder must exist before the scope that refers
        // to it, and the screen comes after both, so it is built and destroyed while the recorder
        // stands in for the desktop.
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        TimelineDocument& document() { return access.document(); }
        const std::vector<Cue>& cues() { return document().getProject().getCues(); }
        const std::vector<ScheduleAssignment>& blocks() { return document().getProject().getScheduleAssignments(); }
        juce::String undoName() { return document().getUndoManager().getUndoDescription(); }

        void open (Project project) { document().newProject (std::move (project)); }

        // Pumps the message loop after the send, so the checks that follow see the answers given
        // and the dialogs they led to. Tests that need the question still unanswered call
        // access.send directly.
        void send (const std::vector<SegmentData>& segments)
        {
            access.send (segments);
            testing::RecordingDesktopServices::pumpMessages();
        }

        // For tests that expect exactly one dialog. EXPECT_EQ is used because the ASSERT macros
        // cannot be used in a function that returns a value. At least one request must exist, as
        // back() needs an element.
        Request& only()
        {
            EXPECT_EQ (desktop.requests.size(), 1u);
            return *desktop.requests.back();
        }
    };

    // Lists the texts in child order, which lets a test check the order of the buttons as well as
    // their wording. Children that are not text buttons are skipped.
    juce::StringArray buttonTextsOf (juce::AlertWindow& window)
    {
        juce::StringArray texts;

        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                texts.add (button->getButtonText());

        return texts;
    }

    // Compares the whole text, case included, and gives back the first match, or null if no button
    // carries it.
    juce::TextButton* buttonOf (juce::AlertWindow& window, const juce::String& text)
    {
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;

        return nullptr;
    }

    const char* const requiredMessage = "Cue Number and Reel Number are required before sending a cue to Project.";
} // namespace

// Each row sends one segment to a project that holds just cue 1M1 on reel 1. A refusal leaves that
// one cue and no undo step, a success appends a second cue as one "Add Cue" step, and either way a
// single message is shown.
TEST (MainComponentSend, RoadsWithoutASourceCueEndInTheirOneDialog)
{
    struct Case
    {
        const char* name;
        int reels;
        SegmentFields fields;
        const char* title;
        juce::String message;
        size_t cuesAfter;
    };

    // The count comes in as finished text because its wording changes between "1 reel" and "2
    // reels". The number is the reel the segment asked for.
    const auto reelMessage = [] (const char* count, int reel)
    {
        return juce::String ("This project currently contains ") + count + ".\n\nThe Calculator cue is assigned to Reel "
               + juce::String (reel)
               + ".\n\nPlease select a valid reel or update the Project Information before importing this cue.";
    };

    // Three blanks count as no cue number. A project with 0 reels is treated as having one, so
    // reel 2 is refused there with "1 reel". Source identifiers are compared with case, so
    // "CUE-KEEP" does not find "cue-keep", and as 2M1 matches no cue either, a new one is added.
    // Number 1m1 on reel 2 is no match for 1M1 on reel 1, because the reel is part of the
    // identity.
    const Case cases[] = {
        { "blank cue number", 2, { "   ", 1, {} }, "Send To Project", requiredMessage, 1 },
        { "no reel entered", 2, { "2M1", std::nullopt, {} }, "Send To Project", requiredMessage, 1 },
        { "reel 3 of 2", 2, { "2M1", 3, {} }, "Invalid Reel Number", reelMessage ("2 reels", 3), 1 },
        { "no reels counts as one", 0, { "2M1", 2, {} }, "Invalid Reel Number", reelMessage ("1 reel", 2), 1 },
        { "source cue gone", 2, { "2M1", 1, "cue-gone" }, "Send To Project", "Cue added to the current project.", 2 },
        { "source id in other case", 2, { "2M1", 1, "CUE-KEEP" }, "Send To Project", "Cue added to the current project.", 2 },
        { "same number on another reel", 2, { "1m1", 2, {} }, "Send To Project", "Cue added to the current project.", 2 },
    };

    for (const auto& c : cases)
    {
        Screen s;
        s.open (makeProject (c.reels, { projectCue ("cue-keep", "1M1", "Opening") }));

        s.send ({ segment (c.fields) });

        auto& box = s.only();
        EXPECT_EQ (box.kind, Kind::message) << c.name;
        EXPECT_EQ (box.title, c.title) << c.name;
        EXPECT_EQ (box.message, c.message) << c.name;
        // These messages belong to no component, unlike the update question, which names the
        // screen.
        EXPECT_EQ (box.associatedComponent, nullptr) << c.name;
        ASSERT_EQ (s.cues().size(), c.cuesAfter) << c.name;
        EXPECT_EQ (s.cues().front().cueName, "Opening") << c.name;

        // The expected cue count also tells success from refusal: 2 means the segment was added, 1
        // that it was turned away.
        if (c.cuesAfter == 2)
        {
            EXPECT_EQ (box.icon, MessageIcon::information) << c.name;
            EXPECT_EQ (s.undoName(), "Add Cue") << c.name;
            EXPECT_EQ (s.cues().back().cueName, "Chase") << c.name;
        }
        else
        {
            EXPECT_EQ (box.icon, MessageIcon::warning) << c.name;
            EXPECT_TRUE (s.undoName().isEmpty()) << c.name;
        }
    }
}

// Cue number and reel are valid here, so the send passes those checks and fails in the conversion.
// The cue name is a single space, which shows that a name of blanks counts as none.
TEST (MainComponentSend, AFailedConversionShowsTheConvertersMessage)
{
    Screen s;
    s.open (makeProject (1));
    auto nameless = segment ({ "1M1", 1, {} });
    nameless.cueName = " ";
    nameless.name = "";

    s.send ({ nameless });

    EXPECT_EQ (s.only().title, "Send To Project");
    EXPECT_EQ (s.only().message, "Calculator segment must have a cue name before it can be added to a project.");
    EXPECT_TRUE (s.cues().empty());
}

TEST (MainComponentSend, ANewCueGetsAFreshIdentifierAndTheCalculatorStaysAsItWas)
{
    Screen s;
    s.open (makeProject (2, { projectCue ("cue-a", "1M1", "Opening") }));
    auto& state = s.access.state();
    // Edits the calculator's own active segment instead of building one, since this test also
    // checks that a send leaves the calculator's state alone.
    state.updateActiveSegment ([] (SegmentData& active)
                               {
                                   active.cueNumber = "2M4";
                                   active.hasReelNumber = true;
                                   active.reelNumber = 2;
                                   active.cueName = "Storm";
                               });
    testing::RecordingDesktopServices::pumpMessages();
    // Taken after the pump, when the edit above has been delivered, so a later difference could
    // only come from the sends.
    const auto before = state.getSegments();

    s.send (state.getActiveCueSegments());
    s.send (state.getActiveCueSegments()); // now matches the cue just added: asked, not added twice

    ASSERT_EQ (s.cues().size(), 2u);
    const auto id = s.cues().back().id.toString();
    // The identifier is "cue-" followed by exactly 32 lowercase hexadecimal digits. It is matched
    // by shape because its value is new for every cue.
    EXPECT_TRUE (std::regex_match (id, std::regex ("cue-[0-9a-f]{32}"))) << id;
    EXPECT_EQ (s.cues().back().cueNumber, "2M4");
    EXPECT_EQ (s.cues().back().reelNumber, 2);
    // A new cue starts as standard and in progress; the complex and completed of the existing cue
    // are not carried over.
    EXPECT_EQ (s.cues().back().difficulty, CueDifficulty::standard);
    EXPECT_EQ (s.cues().back().status, CueStatus::inProgress);
    EXPECT_TRUE (s.cues().back().hasCalculatorSession());
    EXPECT_EQ (s.desktop.requests.back()->kind, Kind::okCancel);

    ASSERT_EQ (state.getSegments().size(), before.size());
    // Because the segments get no source identifier from the first send, the second one has to
    // find the cue by reel 2 and number 2M4, and that road asks first.
    EXPECT_TRUE (state.getSegments().front().sourceProjectCueId.isEmpty()) << "segments are not stamped";
    EXPECT_EQ (state.getSegments().front().cueNumber, "2M4");
    EXPECT_EQ (s.access.viewMode(), MainComponent::AppViewMode::calculator);
    EXPECT_TRUE (s.access.segmentList().isVisible());
}

// A segment that names its source cue updates it with no question. Timing and musical structure
// come from the calculator, while number, name, reel, difficulty, status and notes stay as the
// project has them.
TEST (MainComponentSend, ASourceCueIsUpdatedWithoutAskingKeepingItsProjectFields)
{
    Screen s;
    s.open (makeProject (2, { projectCue ("cue-other", "1M1", "Opening"), projectCue ("cue-src", "2M2", "Night", 2) }));

    // Empty cue number, no reel entered and a padded identifier: the project cue decides.
    auto first = segment ({ "", std::nullopt, "  cue-src\t" }, 101);
    // The second segment has no source of its own and goes into the same cue as the first. It
    // starts where the first one ends, at 01:00:40:00, and lasts 20 seconds.
    auto second = segment ({ "", std::nullopt, {} }, 102);
    second.effectiveStartTimecode = "01:00:40:00";
    second.effectiveEndTimecode = "01:01:00:00";
    second.effectiveDurationSeconds = 20.0;
    s.send ({ first, second });

    auto& box = s.only();
    EXPECT_EQ (box.icon, MessageIcon::information);
    EXPECT_EQ (box.title, "Send To Project");
    EXPECT_EQ (box.message, "Project cue updated.");
    EXPECT_EQ (s.undoName(), "Edit Cue");

    ASSERT_EQ (s.cues().size(), 2u);
    const auto& cue = s.cues()[1];
    EXPECT_EQ (cue.id.toString(), "cue-src");
    EXPECT_EQ (cue.cueNumber, "2M2");
    EXPECT_EQ (cue.cueName, "Night");
    EXPECT_EQ (cue.reelNumber, 2);
    EXPECT_EQ (cue.difficulty, CueDifficulty::complex);
    EXPECT_EQ (cue.status, CueStatus::completed);
    EXPECT_EQ (cue.notes, "strings only");
    // The cue spans both segments: it starts with the first at 01:00:10:00, ends with the second
    // at 01:01:00:00, and its length is 30 + 20 = 50 seconds.
    EXPECT_EQ (cue.timecodeIn, "01:00:10:00");
    EXPECT_EQ (cue.timecodeOut, "01:01:00:00");
    EXPECT_DOUBLE_EQ (cue.durationSeconds, 50.0);
    // Must be an ASSERT, since the next line reads through musicalStructure.
    ASSERT_TRUE (cue.hasMusicalStructure());
    EXPECT_EQ (cue.musicalStructure->segments.size(), 2u);
    EXPECT_TRUE (cue.hasCalculatorSession());
    EXPECT_EQ (s.cues()[0].cueName, "Opening") << "the other cue is untouched";

    // The same segments again store nothing new and record no step, yet say so.
    s.send ({ first, second });
    EXPECT_EQ (s.desktop.requests.back()->message, "Project cue updated.");
    EXPECT_TRUE (s.document().undo());
    // Had the repeated send recorded a step as well, one undo would leave another behind and the
    // timecode below would not be back at its first value.
    EXPECT_FALSE (s.document().getUndoManager().canUndo()) << "one Edit Cue step only";
    EXPECT_EQ (s.cues()[1].timecodeIn, "00:00:00:00");
}

// The segment's own reel 1 would be valid in this one-reel project. The refusal comes from the
// stored cue, which sits on reel 2, and it leaves that cue unchanged.
TEST (MainComponentSend, TheUpdateRoadChecksTheProjectCuesReel)
{
    Screen s;
    s.open (makeProject (1, { projectCue ("cue-src", "2M2", "Night", 2) }));

    s.send ({ segment ({ "9M9", 1, "cue-src" }) });

    EXPECT_EQ (s.only().title, "Invalid Reel Number");
    EXPECT_TRUE (s.only().message.contains ("contains 1 reel.\n\nThe Calculator cue is assigned to Reel 2."));
    EXPECT_EQ (s.cues().front().timecodeIn, "00:00:00:00");
}

// Without a source identifier the match goes by reel and cue number, ignoring case and outer
// blanks, so " 1m1 " on reel 1 finds "1M1". The cue on reel 2 is passed over although it comes
// first in the list, and the later copy "1m1" is not touched.
TEST (MainComponentSend, AnIdentityMatchIsUpdatedOnlyAfterUpdate)
{
    // 1 stands for the Update button and 0 for Cancel.
    for (const auto answer : { 1, 0 })
    {
        Screen s;
        // Two cues with the same reel and number: the first in the list is meant.
        s.open (makeProject (2, { projectCue ("cue-b", "1M1", "Other reel", 2), projectCue ("cue-first", "1M1", "Opening"),
                                  projectCue ("cue-second", "1m1", "Copy") }));
        s.desktop.scriptedResults.push_back (answer);

        s.send ({ segment ({ " 1m1 ", 1, {} }) });

        // The question is the first request; after Update a second one follows with the result.
        auto& question = *s.desktop.requests.front();
        EXPECT_EQ (question.kind, Kind::okCancel);
        EXPECT_EQ (question.icon, MessageIcon::question);
        EXPECT_EQ (question.title, "Send To Project");
        EXPECT_EQ (question.message, "A project cue already exists with Reel 1 / Cue 1M1: Opening.\n\nUpdate this cue?");
        EXPECT_EQ (question.buttons, juce::StringArray ({ "Update", "Cancel" }));
        EXPECT_EQ (question.associatedComponent, &s.screen);
        ASSERT_EQ (s.cues().size(), 3u) << "never added";

        if (answer == 1)
        {
            EXPECT_EQ (s.desktop.requests.back()->message, "Project cue updated.");
            EXPECT_EQ (s.cues()[1].timecodeIn, "01:00:10:00");
            // The cue keeps its own spelling of the number, not the " 1m1 " that was sent.
            EXPECT_EQ (s.cues()[1].cueNumber, "1M1");
            EXPECT_EQ (s.cues()[2].timecodeIn, "00:00:00:00");
            EXPECT_EQ (s.cues()[0].timecodeIn, "00:00:00:00");
        }
        else
        {
            EXPECT_EQ (s.desktop.requests.size(), 1u);
            EXPECT_EQ (s.cues()[1].timecodeIn, "00:00:00:00");
            EXPECT_TRUE (s.undoName().isEmpty());
        }
    }
}

// The recorder is declared outside the block, not inside a Screen, because it has to outlive the
// screen to deliver the late answer.
TEST (MainComponentSend, AQuestionAnsweredAfterTheScreenIsGoneDoesNothing)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices scoped { desktop };

    {
        MainComponent screen;
        MainComponentTestAccess access (screen);
        access.document().newProject (makeProject (1, { projectCue ("cue-a", "1M1", "Opening") }));
        access.send ({ segment ({ "1M1", 1, {} }) });
    }

    // The answer is Update, yet its target is gone. An answer that was still acted on would add a
    // message, so the count staying at 1 shows that nothing more happened.
    desktop.answer (1);
    EXPECT_EQ (desktop.requests.size(), 1u);
}

// When a cue has several valid blocks the user must choose what happens to them. The original is
// the block with the earliest start, and on equal starts the shorter one: day 5 to 6 wins over day
// 5 to 9, although it is last in the list.
TEST (MainComponentSend, SplitScheduleChoices)
{
    // Two valid blocks starting the same day (the shorter is the original) and one a file left broken.
    const std::vector<ScheduleAssignment> stored = { block ("cue-src", day (12), day (14)),
                                                     block ("cue-src", day (5), day (9)),
                                                     block ("cue-src", day (20), day (18)),
                                                     block ("cue-src", day (5), day (6)) };

    struct Case
    {
        const char* name;
        // The dialog's results are 1 for keeping the split, 2 for keeping the original block and 0
        // for cancel.
        int answer;
        std::vector<ScheduleAssignment> blocksAfter;
        const char* undoName;
        bool updated;
    };

    // Both keep choices update the cue. Keeping the original removes the other three blocks, the
    // reversed one included, and leaves its own step on top of the undo list. Cancel changes
    // neither cue nor blocks and records no step.
    const Case cases[] = {
        { "keep the split schedule", 1, stored, "Edit Cue", true },
        { "keep only the original", 2, { block ("cue-src", day (5), day (6)) }, "Keep Original Schedule Block", true },
        { "cancel", 0, stored, "", false },
    };

    for (const auto& c : cases)
    {
        Screen s;
        s.open (makeProject (1, { projectCue ("cue-src", "1M1", "Opening") }, stored));
        s.desktop.scriptedResults.push_back (c.answer);

        s.send ({ segment ({ "1M1", 1, "cue-src" }) });

        auto& dialog = *s.desktop.requests.front();
        ASSERT_EQ (dialog.kind, Kind::dialog) << c.name;
        // The button checks below read through this pointer, so the test stops here if there is no
        // window.
        ASSERT_NE (dialog.window, nullptr);
        EXPECT_EQ (dialog.title, "This cue has a split schedule.");
        EXPECT_EQ (buttonTextsOf (*dialog.window),
                   juce::StringArray ({ "Keep existing split schedule", "Keep only original schedule block", "Cancel" }));
        // Return takes the choice that removes no blocks, and Escape cancels.
        EXPECT_TRUE (buttonOf (*dialog.window, "Keep existing split schedule")
                         ->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (buttonOf (*dialog.window, "Cancel")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

        ASSERT_EQ (s.blocks().size(), c.blocksAfter.size()) << c.name;

        for (size_t i = 0; i < c.blocksAfter.size(); ++i)
        {
            EXPECT_EQ (s.blocks()[i].startDate, c.blocksAfter[i].startDate) << c.name << " block " << i;
            EXPECT_EQ (s.blocks()[i].endDate, c.blocksAfter[i].endDate) << c.name << " block " << i;
        }

        EXPECT_EQ (s.undoName(), c.undoName) << c.name;
        EXPECT_EQ (s.cues().front().timecodeIn, c.updated ? "01:00:10:00" : "00:00:00:00") << c.name;
        // After a cancel the dialog is the sole request; otherwise a message with the result
        // follows it.
        EXPECT_EQ (s.desktop.requests.size(), c.updated ? 2u : 1u) << c.name;

        if (c.answer == 2)
        {
            // Undo brings every stored block back, the broken one included, where it stood.
            ASSERT_TRUE (s.document().undo());
            ASSERT_EQ (s.blocks().size(), stored.size());

            for (size_t i = 0; i < stored.size(); ++i)
                EXPECT_EQ (s.blocks()[i].startDate, stored[i].startDate) << "block " << i;
        }
    }
}

// A block whose start is a default LocalDate is not valid, so just one counts and no choice is
// offered. The broken block is not tidied away by the update: both are still stored afterwards.
TEST (MainComponentSend, OneValidBlockPlusABrokenOneIsNoSplitSchedule)
{
    Screen s;
    s.open (makeProject (1, { projectCue ("cue-src", "1M1", "Opening") },
                        { block ("cue-src", day (5), day (9)), block ("cue-src", LocalDate(), day (3)) }));

    s.send ({ segment ({ "1M1", 1, "cue-src" }) });

    EXPECT_EQ (s.only().message, "Project cue updated.");
    EXPECT_EQ (s.blocks().size(), 2u);
}

TEST (MainComponentSend, KeepingTheOriginalBlockRefusedKeepsTheCueUpdate)
{
    Screen s;
    // The original block lies before the project's start since the dates were changed.
    auto project = makeProject (1, { projectCue ("cue-src", "1M1", "Opening") },
                                { block ("cue-src", day (3), day (4)), block ("cue-src", day (10), day (12)) });
    // With the start moved to day 8, the block of days 3 to 4 is still the earliest and so the
    // original, but it now lies outside the project's range.
    project.calendar.setStartDate (day (8));
    project.info.startDate = day (8);
    s.open (project);
    // 2 asks to keep just the original block, which the document then refuses.
    s.desktop.scriptedResults.push_back (2);

    s.send ({ segment ({ "1M1", 1, "cue-src" }) });

    ASSERT_EQ (s.desktop.requests.size(), 2u);
    auto& warning = *s.desktop.requests.back();
    EXPECT_EQ (warning.icon, MessageIcon::warning);
    EXPECT_EQ (warning.title, "Send To Project");
    EXPECT_EQ (warning.message, "Schedule assignment is outside the project date range.");
    // Updating the cue is a step of its own, so the refusal leaves it in place and both blocks
    // stay stored. The warning takes the place of the success message.
    EXPECT_EQ (s.undoName(), "Edit Cue");
    EXPECT_EQ (s.cues().front().timecodeIn, "01:00:10:00");
    EXPECT_EQ (s.blocks().size(), 2u);
}

TEST (MainComponentSend, TheDocumentsRefusalIsShownExceptWhereItSpeaksOfCueIds)
{
    struct Case
    {
        const char* name;
        bool removeBeforeAnswer;
        std::string projectCueName;
        const char* message;
    };

    // The first row expects a general sentence in place of the document's own text. The second
    // shows the document's text as it is: the update keeps the project's blank name and does not
    // fall back on the segment's "Chase", so the document refuses it.
    const Case cases[] = {
        { "cue gone before Update", true, "Opening", "Cue could not be updated in the project." },
        { "project cue without a name", false, "  ", "Cue name is required." },
    };

    for (const auto& c : cases)
    {
        Screen s;
        s.open (makeProject (1, { projectCue ("cue-src", "1M1", c.projectCueName) }));

        if (c.removeBeforeAnswer)
        {
            // Sent without pumping, so the question is still open when the cue is removed and
            // Update then arrives for a cue that no longer exists.
            s.access.send ({ segment ({ "1M1", 1, {} }) });
            ASSERT_EQ (s.desktop.requests.size(), 1u);
            s.document().removeCue (CueId ("cue-src"));
            s.desktop.answer (1);
        }
        else
        {
            s.send ({ segment ({ "1M1", 1, "cue-src" }) });
        }

        // The warning is the latest request; in the first case the question stands before it.
        auto& warning = *s.desktop.requests.back();
        EXPECT_EQ (warning.icon, MessageIcon::warning) << c.name;
        EXPECT_EQ (warning.title, "Send To Project") << c.name;
        EXPECT_EQ (warning.message, c.message) << c.name;
    }
}

// Segments 101 and 103 come from cue-a and 102 from cue-b. Update puts all three into cue-a, the
// source of the first segment, and cue-b stays as it was, so the question has to name both cues.
TEST (MainComponentSend, SegmentsFromTwoProjectCuesAskBeforeMergingIntoTheFirst)
{
    for (const auto answer : { 1, 0 })
    {
        Screen s;
        s.open (makeProject (2, { projectCue ("cue-a", "1M1", "Opening"), projectCue ("cue-b", "2M3", "Chase", 2) }));
        s.desktop.scriptedResults.push_back (answer);

        s.send ({ segment ({ "1M1", 1, "cue-a" }, 101), segment ({ "2M3", 2, "cue-b" }, 102),
                  segment ({ "", std::nullopt, "cue-a" }, 103) });

        auto& question = *s.desktop.requests.front();
        EXPECT_EQ (question.kind, Kind::okCancel);
        EXPECT_EQ (question.title, "Send To Project");
        EXPECT_EQ (question.buttons, juce::StringArray ({ "Update", "Cancel" }));
        EXPECT_TRUE (question.message.contains ("Reel 1 / Cue 1M1: Opening")) << question.message;
        EXPECT_TRUE (question.message.contains ("Reel 2 / Cue 2M3: Chase")) << question.message;
        EXPECT_TRUE (question.message.endsWith ("Update this cue?"));

        const auto& first = s.cues()[0];
        // One comparison covers both answers: after Update the structure holds 3 segments, after
        // Cancel the cue has no structure and the left side is false. Testing hasMusicalStructure
        // first keeps the pointer from being read when it is empty.
        EXPECT_EQ (first.hasMusicalStructure() && first.musicalStructure->segments.size() == 3, answer == 1);
        EXPECT_EQ (s.cues()[1].timecodeIn, "00:00:00:00") << "the other cue never changes";
        EXPECT_EQ (s.desktop.requests.size(), answer == 1 ? 2u : 1u);
    }

    // One stamped cue with unstamped segments is an ordinary update.
    Screen s;
    s.open (makeProject (1, { projectCue ("cue-a", "1M1", "Opening") }));
    s.send ({ segment ({ "1M1", 1, "cue-a" }, 101), segment ({ "", std::nullopt, {} }, 102) });
    EXPECT_EQ (s.only().message, "Project cue updated.");
}

TEST (MainComponentSend, WithNoOpenProjectADefaultOneIsMadeFirst)
{
    Screen s;
    s.document().closeProject();
    // Makes sure the send really starts with no project, as the check after it would otherwise
    // prove nothing.
    ASSERT_FALSE (s.document().hasOpenProject());

    s.send ({ segment ({ "1M1", 1, {} }) });

    EXPECT_TRUE (s.document().hasOpenProject());
    EXPECT_EQ (s.only().message, "Cue added to the current project.");
    // The project made for the send accepts reel 1 and starts without cues, so the sent one is
    // alone in it.
    EXPECT_EQ (s.cues().size(), 1u);
}

} // namespace quorvel
