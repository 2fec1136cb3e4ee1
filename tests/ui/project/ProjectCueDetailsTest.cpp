/*
 * Checks how the cue-details panel and the New Shell Cue dialog read from and write to the
 * document. Tests put a small project into a Project view, select a cue, drive the view's widgets
 * through the access object, and then compare the stored cues, the undo names, the dirty flag and
 * the recorded message boxes. The first group covers what the panel shows and commits, the second
 * what happens to typed text when the selection moves, the third the creation of new cues.
 * Handlers are called directly, so the order of the calls in a test is the order in which the view
 * sees the events.
 */
#include "ui/project/ProjectCueDetailsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

namespace quorvel
{

namespace
{
    using testing::block;
    using testing::date;
    using testing::makeCue;
    using testing::makeProject;
    using testing::ProjectViewHarness;
    using testing::RecordingDesktopServices;

    // The timecodes lie 90 seconds apart, in step with the duration. The empty number and the
    // blanks around the notes are deliberate: they show up if the panel invents a number or trims
    // the notes.
    Cue detailedCue()
    {
        auto cue = makeCue ("a", "", "Opening", 1, CueDifficulty::complex, CueStatus::completed);
        cue.timecodeIn = "01:00:10:00";
        cue.timecodeOut = "01:01:40:00";
        cue.durationSeconds = 90.0;
        cue.notes = "  strings only\n";
        return cue;
    }
} // namespace

//==============================================================================
TEST (ProjectCueDetails, WithoutACueEverythingIsEmptyAndDisabled)
{
    ProjectViewHarness h (makeProject ({ detailedCue() }));
    auto a = h.access();
    // -1 stands for no selection. The project does hold a cue, so the empty fields come from the
    // selection and not from an empty project.
    h.selectCue (-1);

    for (auto* editor : std::initializer_list<juce::TextEditor*> { &a.cueName(), &a.cueNumber(), &a.reel(),
                                                                   &a.timecodeIn(), &a.timecodeOut(), &a.duration(),
                                                                   &a.notes(), &a.scheduleStart(), &a.scheduleEnd() })
        EXPECT_EQ (editor->getTotalNumChars(), 0);

    for (auto* control : std::initializer_list<juce::Component*> { &a.cueName(), &a.cueNumber(), &a.reel(), &a.notes(),
                                                                   &a.difficulty(), &a.status(), &a.blockBox(),
                                                                   &a.scheduleStart(), &a.scheduleEnd(),
                                                                   &a.assignButton(), &a.removeButton() })
        EXPECT_FALSE (control->isEnabled()) << control->getName();

    EXPECT_EQ (a.identity().getText(), "");
    EXPECT_EQ (a.difficulty().getSelectedItemIndex(), 0);
    EXPECT_EQ (a.status().getSelectedItemIndex(), 0);
    // Even without a cue the block box keeps one entry, so it has a text to show.
    EXPECT_EQ (a.blockBox().getNumItems(), 1);
    EXPECT_EQ (a.blockBox().getText(), "Block 1");
    // 0.35 * 255 is 89.25, kept as 89, which reads back as about 0.349. One step is 1/255, about
    // 0.0039, so the tolerance allows for the rounding and little more.
    EXPECT_NEAR (a.assignButton().getAlpha(), 0.35f, 0.004f); // stored in 8 bits
    EXPECT_NEAR (a.removeButton().getAlpha(), 0.35f, 0.004f); // stored in 8 bits
}

TEST (ProjectCueDetails, ShowsTheSelectedCue)
{
    ProjectViewHarness h (makeProject ({ detailedCue() }));
    auto a = h.access();
    h.selectCue (0);

    EXPECT_EQ (a.cueName().getText(), "Opening");
    // The label joins reel and number, and a dash takes the place of the empty number.
    EXPECT_EQ (a.identity().getText(), "R1 C-");
    EXPECT_EQ (a.cueNumber().getText(), "");
    EXPECT_EQ (a.reel().getText(), "1");
    EXPECT_EQ (a.timecodeIn().getText(), "01:00:10:00");
    EXPECT_EQ (a.timecodeOut().getText(), "01:01:40:00");
    EXPECT_EQ (a.duration().getText(), "90.000 s");
    EXPECT_EQ (a.notes().getText(), "  strings only\n");
    EXPECT_EQ (a.difficulty().getText(), "Complex");
    EXPECT_EQ (a.status().getText(), "Completed");
    EXPECT_TRUE (a.cueName().isEnabled());
    EXPECT_TRUE (a.assignButton().isEnabled());
    EXPECT_NEAR (a.assignButton().getAlpha(), 0.95f, 0.004f); // stored in 8 bits
    // No block: the calendar's start date in both fields, nothing to remove.
    EXPECT_EQ (a.scheduleStart().getText(), "01-07-2026");
    EXPECT_EQ (a.scheduleEnd().getText(), "01-07-2026");
    EXPECT_FALSE (a.removeButton().isEnabled());
    EXPECT_NEAR (a.removeButton().getAlpha(), 0.35f, 0.004f); // stored in 8 bits
}

TEST (ProjectCueDetails, TheShownBlockFollowsTheIndexAndAnIndexPastTheEndShowsTheLast)
{
    // Stored out of order: the panel counts blocks by their dates.
    ProjectViewHarness h (makeProject ({ makeCue ("a", "1", "A") },
                                       { block ("a", date (2026, 7, 20), date (2026, 7, 22)),
                                         block ("a", date (2026, 7, 6), date (2026, 7, 8)) }));
    auto a = h.access();
    // Block index 0 now means the block of 6 July, although it is stored second.
    h.selectCue (0);

    EXPECT_EQ (a.blockBox().getNumItems(), 2);
    EXPECT_EQ (a.scheduleStart().getText(), "06-07-2026");
    EXPECT_TRUE (a.removeButton().isEnabled());
    EXPECT_NEAR (a.removeButton().getAlpha(), 0.95f, 0.004f); // stored in 8 bits

    // Item ids start at 1 and block indices at 0, so id 2 selects index 1.
    a.blockBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (a.selectedBlockIndex(), 1);
    EXPECT_EQ (a.scheduleStart().getText(), "20-07-2026");
    EXPECT_EQ (a.scheduleEnd().getText(), "22-07-2026");

    // Writes straight into the view's index, as if blocks had vanished since it was set. With two
    // blocks, 7 is brought down to 1, and the corrected value is stored back in the view rather
    // than just used for display.
    a.selectedBlockIndex() = 7;
    a.refreshCueDetails();
    EXPECT_EQ (a.selectedBlockIndex(), 1);
    EXPECT_EQ (a.blockBox().getText(), "Block 2");
    EXPECT_EQ (a.scheduleEnd().getText(), "22-07-2026");
}

TEST (ProjectCueDetails, WithAnInvalidCalendarStartTheDefaultDateIsToday)
{
    auto project = makeProject ({ makeCue ("a", "1", "A") });
    auto calendar = project.getCalendar();
    // Only the calendar's start date is emptied; the project info still says 1 July 2026. The
    // expected dates below therefore also show that the info is not used as a fallback.
    calendar.setStartDate ({});
    project.setCalendar (calendar);
    ProjectViewHarness h (project);
    h.selectCue (0);

    EXPECT_EQ (h.access().scheduleStart().getText(), "15-01-2026");
    EXPECT_EQ (h.access().scheduleEnd().getText(), "15-01-2026");
}

// Each case starts from the same stored cue, number 7 on reel 3, types into four fields and
// commits once. Name and number lose their outer blanks, while the notes are kept exactly as
// typed.
TEST (ProjectCueDetails, CommitReadsEveryFieldByItsRule)
{
    struct Case
    {
        const char* name;
        const char* number;
        const char* reel;
        const char* notes;
        std::string expectedName;
        std::string expectedNumber;
        int expectedReel;
        const char* refusal; // the "Cue Details" box, or nullptr
    };

    const auto intMax = std::numeric_limits<int>::max();
    // The reel is taken from the leading digits and raised to at least 1: "2x" gives 2, while
    // "abc", "0" and "-4" give 1. Digits too large for an int stop at its maximum. The last case
    // has a usable number and reel next to a blank name, to show that the refusal drops the whole
    // edit and not just the name.
    const Case cases[] = {
        { "  Night Drive \t", " 2M3 ", "4", "  keep\n both ends  ", "Night Drive", "2M3", 4, nullptr },
        { "A", "1", "", "", "A", "1", 3, nullptr },       // empty REEL keeps the stored reel
        { "A", "1", " 0 ", "", "A", "1", 1, nullptr },
        { "A", "1", "-4", "", "A", "1", 1, nullptr },
        { "A", "1", "abc", "", "A", "1", 1, nullptr },
        { "A", "1", "2x", "", "A", "1", 2, nullptr },
        { "A", "1", "99999999999999999999999", "", "A", "1", intMax, nullptr },
        { " \t\r\n", "9", "5", "x", "Cue", "7", 3, "Cue Details: Cue name is required." },
    };

    for (const auto& c : cases)
    {
        ProjectViewHarness h (makeProject ({ makeCue ("a", "7", "Cue", 3) }));
        auto a = h.access();
        h.selectCue (0);

        // Passing false sends no change message, so the texts wait in the editors until commit
        // reads them.
        a.cueName().setText (c.name, false);
        a.cueNumber().setText (c.number, false);
        a.reel().setText (c.reel, false);
        a.notes().setText (c.notes, false);
        a.commit();

        // Fetched only after the commit, so the reference cannot point to a cue that the edit has
        // replaced.
        const auto& stored = h.cue (0);
        EXPECT_EQ (stored.cueName, c.expectedName) << c.name;
        EXPECT_EQ (stored.cueNumber, c.expectedNumber) << c.name;
        EXPECT_EQ (stored.reelNumber, c.expectedReel) << c.reel;

        if (c.refusal != nullptr)
        {
            EXPECT_EQ (h.messages(), juce::StringArray (c.refusal));
            EXPECT_EQ (h.desktop.lastOf (RecordingDesktopServices::Kind::message)->icon, MessageIcon::warning);
            EXPECT_EQ (stored.notes, "");
            EXPECT_FALSE (h.document.isDirty());
            // The stored values are back in the panel.
            EXPECT_EQ (a.cueName().getText(), "Cue");
            EXPECT_EQ (a.reel().getText(), "3");
        }
        else
        {
            EXPECT_TRUE (h.messages().isEmpty()) << h.messages().joinIntoString ("|");
            EXPECT_EQ (stored.notes, c.notes);
            // Several fields changed, but one commit makes one undo step.
            EXPECT_EQ (h.undoNames(), juce::StringArray ("Edit Cue"));
            EXPECT_EQ (a.cueName().getText(), juce::String (c.expectedName));
        }
    }
}

TEST (ProjectCueDetails, LeavingAFieldUnchangedAddsNoStepAndKeepsTheDocumentClean)
{
    ProjectViewHarness h (makeProject ({ detailedCue() }));
    auto a = h.access();
    h.selectCue (0);

    // Each handler commits the panel as it stands. The notes have blanks at both ends, so a commit
    // that trimmed them would differ from the stored cue and add a step.
    a.cueName().onFocusLost();
    a.notes().onFocusLost();
    a.reel().onReturnKey();

    EXPECT_TRUE (h.undoNames().isEmpty());
    EXPECT_FALSE (h.document.isDirty());
    // NOTES starts a new line on Return instead of committing.
    EXPECT_TRUE (a.notes().getReturnKeyStartsNewLine());
    // An empty handler compares equal to nullptr, so Return in the notes has nothing to call.
    EXPECT_EQ (a.notes().onReturnKey, nullptr);
}

TEST (ProjectCueDetails, ChoosingABoxItemCommitsAtOnce)
{
    ProjectViewHarness h (makeProject ({ makeCue ("a", "1", "A"), makeCue ("b", "2", "B") }));
    auto a = h.access();
    // The second cue is selected so that a change written to the wrong cue would show up on the
    // first.
    h.selectCue (1);
    EXPECT_EQ (a.completedCues().getText(), "0");

    a.status().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (h.cue (1).status, CueStatus::completed);
    EXPECT_EQ (a.completedCues().getText(), "1");

    a.difficulty().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (h.cue (1).difficulty, CueDifficulty::difficult);
    a.difficulty().setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (h.cue (1).difficulty, CueDifficulty::complex);
    // Each choice is a step of its own; even the two changes in a row to the difficulty are not
    // merged.
    EXPECT_EQ (h.undoNames(), juce::StringArray ({ "Edit Cue", "Edit Cue", "Edit Cue" }));
    EXPECT_EQ (h.cue (0).status, CueStatus::inProgress);
}

//==============================================================================
// Typing, then a click in the calendar: the panel is refilled for the new cue at once, and the
// editor's focus-lost commit only arrives afterwards.
TEST (ProjectCueDetailsSelectionChange, TypingGoesToTheCueItWasTypedForBeforeTheCalendarSelectsAnother)
{
    ProjectViewHarness h (makeProject ({ makeCue ("a", "1", "A"), makeCue ("b", "2", "B") }));
    auto a = h.access();
    h.selectCue (0);

    a.cueName().setText ("Renamed A", false);
    a.notes().setText ("typed", false);
    // Stands in for a click on b's block. The view has to write the typed text to a before it
    // moves its index, because afterwards the same editors belong to b.
    a.calendar().onCueBlockSelected (CueId::fromString ("b"), 0);

    EXPECT_EQ (h.cue (0).cueName, "Renamed A");
    EXPECT_EQ (h.cue (0).notes, "typed");
    EXPECT_EQ (h.cue (1).cueName, "B");
    EXPECT_EQ (h.cue (1).notes, "");
    EXPECT_EQ (a.selectedCueIndex(), 1);
    EXPECT_EQ (a.calendar().getSelectedCueId().toString(), "b");
    EXPECT_EQ (a.cueName().getText(), "B");
    // Name and notes were both pending and went in with one commit.
    EXPECT_EQ (h.undoNames(), juce::StringArray ("Edit Cue"));

    // The late focus-lost commit now reads B's own values: nothing changes.
    a.cueName().onFocusLost();
    a.notes().onFocusLost();
    EXPECT_EQ (h.cue (1).cueName, "B");
    EXPECT_EQ (h.undoNames(), juce::StringArray ("Edit Cue"));
}

TEST (ProjectCueDetailsSelectionChange, ChoosingAnotherListRowCommitsFirstAndKeepsTheNewRow)
{
    ProjectViewHarness h (makeProject ({ makeCue ("a", "1", "A"), makeCue ("b", "2", "B"), makeCue ("c", "3", "C") }));
    auto a = h.access();
    h.selectCue (0);

    a.cueNumber().setText ("1A", false);
    // The list already has row 2 selected when it reports the change, so the commit of cue a that
    // follows must not pull the selection back to row 0.
    a.cueList().selectRow (2);

    EXPECT_EQ (h.cue (0).cueNumber, "1A");
    EXPECT_EQ (a.selectedCueIndex(), 2);
    EXPECT_EQ (a.cueList().getSelectedRow(), 2);
    EXPECT_EQ (a.cueNumber().getText(), "3");
    EXPECT_EQ (a.calendar().getSelectedCueId().toString(), "c");
}

TEST (ProjectCueDetailsSelectionChange, WithoutTypingOrWithARefusedNameNothingIsWritten)
{
    // A stored name with blanks around it would change if merely read back: untouched, it stays.
    auto untouched = makeCue ("a", "1", " Padded ", 0);
    ProjectViewHarness h (makeProject ({ untouched, makeCue ("b", "2", "B") }));
    auto a = h.access();
    h.selectCue (0);

    // Leaving the cue must not commit values nobody typed: the padded name would be trimmed and
    // the stored reel 0 would be raised to 1.
    a.calendar().onCueBlockSelected (CueId::fromString ("b"), 0);
    EXPECT_TRUE (h.undoNames().isEmpty());
    EXPECT_EQ (h.cue (0).cueName, " Padded ");

    // Now b is selected, and its name is blanked out. The refusal shows the message and drops the
    // text, but does not hold the user on b: the selection still moves to a.
    a.cueName().setText ("  ", false);
    a.calendar().onCueBlockSelected (CueId::fromString ("a"), 0);
    EXPECT_EQ (h.messages(), juce::StringArray ("Cue Details: Cue name is required."));
    EXPECT_EQ (h.cue (1).cueName, "B");
    EXPECT_EQ (a.selectedCueIndex(), 0);
    EXPECT_EQ (a.cueName().getText(), " Padded ");
    EXPECT_TRUE (h.undoNames().isEmpty());
}

//==============================================================================
TEST (ProjectNewShellCue, TheDialogProposesTheDefaultReelAndItsNextNumber)
{
    // A selected value of -1 means no cue. The expected item count is the number of reels the
    // dialog offers, which can be lower than the project's reel count.
    struct Case
    {
        const char* name;
        std::vector<Cue> cues;
        int reels;
        int selected;
        int expectedReel;
        const char* expectedNumber;
        int expectedItems;
    };

    // The reel is the selected cue's, else the last cue's, else 1, and is limited to the reel
    // count: reel 5 of 3 becomes 3. The number is one more than the highest on that reel, with all
    // the digits of a cue number read as one: "2M7" counts as 27 and gives 28, and "1M1", "1M2"
    // and "101" give 102. Cue numbers without digits do not count, and with none left the proposal
    // is 1. A run too long for 64 bits stops at the maximum, without adding one.
    const Case cases[] = {
        { "empty project", {}, 1, -1, 1, "1", 1 },
        { "digits anywhere", { makeCue ("a", "1M1", "A"), makeCue ("b", "1M2", "B"), makeCue ("c", "101", "C") }, 2, -1,
          1, "102", 2 },
        { "letters", { makeCue ("a", "3A", "A"), makeCue ("b", "M", "B") }, 1, 0, 1, "4", 1 },
        { "other reels ignored", { makeCue ("a", "40", "A", 2), makeCue ("b", "5", "B", 1) }, 3, 1, 1, "6", 3 },
        { "last cue's reel", { makeCue ("a", "40", "A", 1), makeCue ("b", "2M7", "B", 2) }, 3, -1, 2, "28", 3 },
        { "selected reel beyond the count", { makeCue ("a", "1", "A", 5) }, 3, 0, 3, "1", 3 },
        { "digit run saturates", { makeCue ("a", "99999999999999999999999", "A") }, 1, 0, 1, "9223372036854775807", 1 },
        { "hostile reel count", {}, 2000000000, -1, 1, "1", 999 },
    };

    for (const auto& c : cases)
    {
        auto project = makeProject (c.cues);
        project.info.reels = c.reels;
        ProjectViewHarness h (project);
        h.selectCue (c.selected);
        h.access().newShellCueButton().onClick();

        // The fake keeps the dialog's window instead of showing it, so its fields can be read here
        // and no answer is needed.
        auto* request = h.desktop.lastOf (RecordingDesktopServices::Kind::dialog);
        ASSERT_NE (request, nullptr) << c.name;
        auto& window = *request->window;
        EXPECT_EQ (window.getName(), "New Shell Cue");
        EXPECT_EQ (window.getTextEditorContents ("cueName"), "New Cue");
        EXPECT_EQ (window.getTextEditorContents ("cueNumber"), c.expectedNumber) << c.name;
        EXPECT_EQ (window.getTextEditorContents ("approximateDuration"), "1:30");
        EXPECT_EQ (window.getNumButtons(), 2);
        EXPECT_NE (testing::findButton (window, "Create"), nullptr);
        EXPECT_NE (testing::findButton (window, "Cancel"), nullptr);

        auto* reelBox = window.getComboBoxComponent ("reelNumber");
        ASSERT_NE (reelBox, nullptr);
        EXPECT_EQ (reelBox->getNumItems(), c.expectedItems) << c.name;
        // Items are numbered from 1 and the id equals the reel number, so the last item's text and
        // id both equal the count. The selected id can then be compared with a reel directly.
        EXPECT_EQ (reelBox->getItemText (reelBox->getNumItems() - 1), juce::String (c.expectedItems));
        EXPECT_EQ (reelBox->getItemId (reelBox->getNumItems() - 1), c.expectedItems);
        EXPECT_EQ (reelBox->getSelectedId(), c.expectedReel) << c.name;
    }
}

TEST (ProjectNewShellCue, CreateAddsASelectedShellCueThatOneUndoRemoves)
{
    auto project = makeProject ({ makeCue ("a", "1", "A") });
    project.info.reels = 3;
    ProjectViewHarness h (project);
    auto a = h.access();
    h.selectCue (0);

    a.newShellCueButton().onClick();
    auto* request = h.desktop.lastOf (RecordingDesktopServices::Kind::dialog);
    request->window->getTextEditor ("cueName")->setText ("  Main Title  ");
    request->window->getComboBoxComponent ("reelNumber")->setSelectedId (3);
    request->window->getTextEditor ("cueNumber")->setText (" 3M1 ");
    request->window->getTextEditor ("approximateDuration")->setText ("2:15");
    // 1 is the result of Create and 0 that of Cancel. The fields have to be filled in before this
    // call, because the view reads them when the answer arrives.
    h.desktop.answer (1);

    ASSERT_EQ (h.document.getProject().getCues().size(), 2u);
    // New cues go to the end of the list, so the shell follows the existing cue.
    const auto& shell = h.cue (1);
    EXPECT_TRUE (std::regex_match (shell.id.toString(), std::regex ("cue-[0-9a-f]{32}"))) << shell.id.toString();
    EXPECT_EQ (shell.cueName, "Main Title");
    EXPECT_EQ (shell.cueNumber, "3M1");
    EXPECT_EQ (shell.reelNumber, 3);
    // 2:15 is 2 * 60 + 15 = 135 seconds. The timecodes stay at zero, as the duration was typed and
    // not derived from them.
    EXPECT_DOUBLE_EQ (shell.durationSeconds, 135.0);
    EXPECT_EQ (shell.timecodeIn, "00:00:00:00");
    EXPECT_EQ (shell.timecodeOut, "00:00:00:00");
    EXPECT_EQ (shell.difficulty, CueDifficulty::standard);
    EXPECT_EQ (shell.status, CueStatus::inProgress);
    EXPECT_EQ (shell.notes, "");
    EXPECT_FALSE (shell.musicalStructure.has_value());
    EXPECT_FALSE (shell.calculatorSession.has_value());

    EXPECT_EQ (a.selectedCueIndex(), 1);
    EXPECT_EQ (a.calendar().getSelectedCueId(), shell.id);
    EXPECT_EQ (a.cueName().getText(), "Main Title");
    EXPECT_EQ (h.undoNames(), juce::StringArray ("Add Cue"));

    // Skips the dialog and hands over its texts. Adding a cue can move the stored cues in memory,
    // so from here on the first shell is fetched again with cue (1) and the shell reference is no
    // longer used.
    a.createShellCue ("Second", 1, "2", "30");
    ASSERT_EQ (h.document.getProject().getCues().size(), 3u);
    EXPECT_NE (h.cue (2).id, h.cue (1).id);
    EXPECT_TRUE (std::regex_match (h.cue (2).id.toString(), std::regex ("cue-[0-9a-f]{32}")));

    // One undo for each added cue brings the project back to the single cue it started with.
    EXPECT_TRUE (h.document.undo());
    EXPECT_TRUE (h.document.undo());
    EXPECT_EQ (h.document.getProject().getCues().size(), 1u);
    EXPECT_TRUE (h.messages().isEmpty());
}

TEST (ProjectNewShellCue, CancelOrAGoneViewDoesNothing)
{
    {
        // The inner scope ends this harness, and with it its fake desktop, before another fake is
        // installed below.
        ProjectViewHarness h (makeProject ({}));
        h.access().newShellCueButton().onClick();
        h.desktop.answer (0);
        EXPECT_TRUE (h.document.getProject().getCues().empty());
    }

    RecordingDesktopServices desktop;
    ScopedDesktopServices scoped (desktop);
    TimelineDocument document;
    document.newProject (makeProject ({}));
    auto view = std::make_unique<ProjectModeComponent> (document);
    ProjectCueDetailsTestAccess { *view }.newShellCueButton().onClick();
    // The view goes while its dialog is still open. The answer that follows is Create, and it must
    // find out that the view is gone and leave the document, which is still alive, as it is.
    view.reset();
    desktop.answer (1);
    EXPECT_TRUE (document.getProject().getCues().empty());
}

TEST (ProjectNewShellCue, ApproximateDurations)
{
    struct Case
    {
        const char* text;
        double seconds; // 0: refused
    };

    // Up to three parts are read from the right as seconds, minutes and hours: 1:02:03 is 3600 +
    // 120 + 3 = 3723. Parts may exceed 59, so 1:75 is 60 + 75 = 135. Blanks around parts and a
    // final s in either case are accepted. A fraction works in 12.5 but not before a colon, and an
    // empty part, a fourth part, a negative value or a total of zero is refused. An enormous
    // minute count is capped at 9.0e18 seconds.
    const Case cases[] = {
        { "1:30", 90.0 },    { "90", 90.0 },        { "90s", 90.0 },      { "90 S", 90.0 },   { "1:30s", 90.0 },
        { "12.5", 12.5 },    { "2:00:00", 7200.0 }, { "1:75", 135.0 },    { "0:90", 90.0 },   { "1:02:03", 3723.0 },
        { " 1 : 30 ", 90.0 }, { "99999999999999999999999999:00", 9.0e18 }, { "1e400", 0.0 },
        { "0:00", 0.0 },     { "0", 0.0 },          { "-5", 0.0 },        { "1:", 0.0 },      { ":30", 0.0 },
        { "1:2:3:4", 0.0 },  { "1.5:30", 0.0 },     { "abc", 0.0 },       { "", 0.0 },        { "s", 0.0 },
        { ".", 0.0 },
    };

    for (const auto& c : cases)
    {
        ProjectViewHarness h (makeProject ({}));
        h.access().createShellCue ("Cue", 1, "1", c.text);

        if (c.seconds > 0.0)
        {
            // Has to be an ASSERT: without a cue, the cue (0) below would throw.
            ASSERT_EQ (h.document.getProject().getCues().size(), 1u) << c.text;
            EXPECT_DOUBLE_EQ (h.cue (0).durationSeconds, c.seconds) << c.text;
            EXPECT_TRUE (h.messages().isEmpty()) << c.text;
        }
        else
        {
            EXPECT_TRUE (h.document.getProject().getCues().empty()) << c.text;
            // Empty, malformed and zero durations share one message, and none of them adds a cue.
            EXPECT_EQ (h.messages(), juce::StringArray ("New Shell Cue: Please enter an approximate duration.")) << c.text;
        }
    }
}

TEST (ProjectNewShellCue, NameAndNumberAreRequiredAndTheReelIsAtLeastOne)
{
    const char* missing[][2] = { { " ", "1" }, { "Cue", "\t" }, { "", "" } };

    for (const auto& texts : missing)
    {
        ProjectViewHarness h (makeProject ({}));
        // The duration is invalid as well, yet just the message about name and number appears:
        // that check comes first and ends the attempt.
        h.access().createShellCue (texts[0], 1, texts[1], "nonsense");
        EXPECT_TRUE (h.document.getProject().getCues().empty());
        EXPECT_EQ (h.messages(), juce::StringArray ("New Shell Cue: Cue Name and Cue Number are required."));
        EXPECT_EQ (h.desktop.lastOf (RecordingDesktopServices::Kind::message)->icon, MessageIcon::warning);
    }

    ProjectViewHarness h (makeProject ({}));
    // A reel below 1 is raised to 1 without a message, unlike a missing name or number.
    h.access().createShellCue ("Cue", -3, "1", "10");
    ASSERT_EQ (h.document.getProject().getCues().size(), 1u);
    EXPECT_EQ (h.cue (0).reelNumber, 1);
}

} // namespace quorvel
