/*
 * Holds the guide's wording and panel sizes as constant tables and hands them out by number. A
 * topic number is a row index: the overlay casts its Topic value to int, findTopic checks the
 * range, and the three topic getters read title, body or size from the same row. Sub-sections are
 * chosen by a switch over the same numbers, so rows and case labels must stay in step. The
 * workflows are built as a fresh list per call, which the overlay keeps and may alter as its own.
 */
#include "ui/calculator/GuideContent.h"

#include <array>

namespace quorvel::guide
{
namespace
{
    // One row per topic. The size belongs to the text beside it: nothing measures the words at run
    // time, so a longer body needs a larger height here, or the overlay has to fit it into too
    // little room.
    struct TopicText
    {
        // Both texts point at string literals, which live as long as the program, so nothing owns
        // or frees them. They become juce::String through its plain char constructor, which
        // expects 7-bit ASCII; other characters would need an explicit UTF-8 conversion.
        const char* title;
        const char* body;
        // Panel size in pixels, padding included. The overlay takes 24 px off each side and 18 px
        // off top and bottom before it draws text, so a 420 by 180 card has 372 by 144 left. It
        // also lowers the size when the window offers less room.
        int width;
        int height;
    };

    // The position in this table is the topic's number, so a row cannot be inserted or moved
    // without the overlay's Topic values following. Row 0 is the introduction, rows 1 to 16
    // explain the calculator and rows 17 to 33 the project view; "Drag to DAW" appears in both
    // groups, as 12 and 24, with different texts. The array length is fixed: a row too many does
    // not compile, while a row too few would leave null texts and a 0 by 0 size at the end.
    const std::array<TopicText, 34> topics { {
        { "Calculator", "Select any highlighted Calculator section to display its description.", 420, 180 },
        { "Input Mode", "Determines how Quorvel receives timing information.", 430, 360 },
        { "Time Inputs", "Defines the timing source and frame-rate context for the active cue.", 460, 430 },
        { "Calculation Mode", "Selects the musical result Quorvel solves for the current cue.", 520, 470 },
        { "Musical Parameters",
          "Defines meter, tempo, bar count and recommendation tolerance for musical calculations.", 560, 455 },
        { "Results",
          "Displays the current calculation result, musical interpretation and export-ready recommendations where "
          "available.",
          380, 205 },
        { "Segment List",
          "Stores Calculator segments and linked cue groups. The selected segment or linked group is the source for "
          "Send to Project and Drag to DAW.",
          400, 215 },
        { "Timeline Total",
          "Displays the accumulated duration of all Calculator segments. Updates automatically as segments are "
          "added, removed or modified.",
          360, 190 },
        { "Add Segment",
          "Creates a new Calculator segment. Each segment can have its own musical calculation. Multiple segments "
          "can later be linked into a single cue.",
          365, 180 },
        { "Remove Segment", "Removes the selected Calculator segment. Updates the timeline total automatically.", 365,
          180 },
        { "Edit Cue",
          "Opens Cue Details. Allows editing Cue Name, Cue Number, Reel, Difficulty, Status and Notes. This "
          "information becomes part of the cue metadata and is used throughout Project Mode and MIDI marker export.",
          440, 210 },
        { "Send to Project",
          "Creates or updates the selected cue inside Project Mode. Transfers the cue's musical structure and "
          "metadata. Existing Project cues are updated rather than duplicated.",
          440, 210 },
        { "Drag to DAW",
          "Creates a Standard MIDI File. Can be dragged directly into a DAW or onto the desktop. Export contents "
          "(Tempo Map, Meter Map and Markers) are configured in Settings. Available only when an export-ready "
          "solution exists.",
          440, 210 },
        { "Clear All", "Clears the current Calculator segment list and resets the Calculator workspace.", 360, 180 },
        { "Copy Result", "Copies the visible Calculator result and selected interpretation text to the clipboard.",
          360, 180 },
        { "Export CSV", "Exports the Calculator segment list as a CSV file.", 360, 180 },
        { "Musical Mode", "Switches result presentation between musical phrasing and technical numeric detail.", 360,
          180 },
        { "Project Info",
          "Defines the whole project: Project Name, Start Date, Deadline, FPS and Reels.\n\nThese settings affect "
          "scheduling, timeline range and project statistics.\n\nTip:\nSet these first so cue planning and workload "
          "values have the correct project context.",
          470, 265 },
        { "Cue List",
          "Selects the current cue for editing, scheduling and export.\n\nCue Order shows traditional scoring order. "
          "Schedule View works with the same cues on the calendar.\n\nSelecting a cue here keeps Cue Details and the "
          "Schedule View in sync.",
          440, 250 },
        { "Cue View Mode",
          "Chooses how the Cue List is organised.\n\nCue Order\nTraditional scoring order by Reel and Cue "
          "Number.\n\nSchedule\nDisplays cues according to assigned working dates. Unscheduled cues remain available "
          "after scheduled cues.",
          470, 300 },
        { "+ New Shell Cue",
          "Creates a new cue shell.\n\nA shell cue initially contains Cue Name, Cue Number and Reel only.\n\nMusical "
          "structure is intentionally created later in Calculator Mode.",
          420, 245 },
        { "Cue Details",
          "Edits project-owned cue metadata: Cue Name, Cue Number and Reel.\n\nMusical timing information such as "
          "tempo, bars, duration and calculations is edited in Calculator Mode.\n\nTip:\nProject owns organisation. "
          "Calculator owns musical structure.",
          500, 285 },
        { "Difficulty",
          "A personal estimate of how challenging a cue will be to compose.\n\nDifficulty is a planning aid for "
          "identifying cues that may require more scheduling time. It does not affect Quorvel "
          "calculations.\n\nStandard\nNormal scoring complexity.\n\nDifficult\nRequires extra attention or "
          "time.\n\nComplex\nHigh-effort cue, often involving dense writing, changes or detailed picture work.",
          485, 360 },
        { "Status",
          "Tracks cue progress.\n\nIn Progress\nThe cue is active or not yet completed.\n\nCompleted\nThe cue "
          "contributes to Completed Music and Completed Cues.\n\nProject Summary updates automatically as cue status "
          "changes.",
          440, 275 },
        { "Drag to DAW",
          "Exports the selected cue as a Standard MIDI File. This uses the same Drag to DAW behaviour as Calculator "
          "Mode.\n\nExport contents are controlled in Settings.\n\nTip:\nOnly cues containing a Musical Structure are "
          "ready for Drag to DAW export. Look for the Musical Structure icon displayed in both the Cue List and Cue "
          "Details.",
          500, 285 },
        { "Schedule Block",
          "A Schedule Block represents one planned working period for the selected cue.\n\nA cue may contain one or "
          "more Schedule Blocks, allowing work to be scheduled across multiple separate periods while remaining a "
          "single cue.\n\nTo create a new Schedule Block, right-click an existing block and select \"Add Schedule "
          "Block\".",
          455, 255 },
        { "Schedule Dates",
          "Schedule Start and Schedule End define the working period for the currently selected Schedule "
          "Block.\n\nSelecting a different Schedule Block automatically updates these dates.\n\nAfter choosing the "
          "desired dates, click \"Assign Schedule\" to apply them to the selected Schedule Block.",
          455, 230 },
        { "Working Days",
          "Defines working and non-working days used for scheduling and workload "
          "calculations.\n\nImportant:\nCues cannot be scheduled on days marked as non-working.\n\nSelect one or more "
          "date columns in the schedule, then choose Toggle Selected Day(s) to mark them as working or "
          "non-working.\n\nToggle Selected Day(s)\nMarks the selected calendar days as working or "
          "non-working.\n\nToggle Weekends\nQuickly enables or disables Saturdays and Sundays as working "
          "days.\n\nClear Non-working Days\nRestores every day to a normal working day.\n\nThe Working Day calendar "
          "directly affects Schedule assignment, Working Days Left, Average Output / Day and overall workload "
          "calculations.",
          540, 455 },
        { "Focus",
          "Changes only the calendar view.\n\nDay\nClose detail.\n\nWeek\nBalanced planning view.\n\nMonth\nLonger "
          "project overview.\n\nFocus does not modify schedules.",
          405, 300 },
        { "Project Summary",
          "Summarises project workload and progress.\n\nShows Total Music, Completed Music, Remaining Music, "
          "Completion %, Total Cues, Completed Cues and Remaining Cues.\n\nAll values update automatically as cues, "
          "schedules and statuses change.",
          500, 295 },
        { "Avg. Output / Day",
          "Displays the average amount of music that must be completed per working day in order to reach the "
          "project deadline.\n\nThis is a planning value, not a judgement.",
          430, 225 },
        { "Export",
          "Provides project export formats.\n\nCurrent format\nProject TXT\n\nAdditional formats may be added in "
          "future updates.",
          415, 230 },
        { "Working Days Left",
          "Calculated automatically from Start Date, Deadline and the Working Day Calendar.\n\nUpdates whenever "
          "project dates or working-day settings change.",
          440, 235 },
        { "Deadline",
          "The project's target completion date.\n\nScheduling statistics, workload estimates and average daily "
          "output are calculated relative to this deadline.",
          440, 235 },
    } };

    // Turns a number into a row, or nullptr outside 0 to 33: -1 and 34 both give nullptr. The test
    // against 0 comes before the cast to size_t, which would turn a negative number into a huge
    // index. The returned pointer stays valid, since the table is constant and lives as long as
    // the program.
    const TopicText* findTopic (int topic)
    {
        return topic >= 0 && topic < static_cast<int> (topics.size()) ? &topics[static_cast<size_t> (topic)] : nullptr;
    }

    using Step = GuideOverlayComponent::WorkflowStep;
} // namespace

// Copies the row's title into a new string. A number without a row gives an empty string, so a
// caller can draw the result without testing it first.
juce::String topicTitle (int topic)
{
    const auto* text = findTopic (topic);
    return text != nullptr ? juce::String (text->title) : juce::String();
}

// Works as topicTitle does, on the description. Line breaks inside the text are part of it and
// separate the paragraphs of the project topics.
juce::String topicBody (int topic)
{
    const auto* text = findTopic (topic);
    return text != nullptr ? juce::String (text->body) : juce::String();
}

// Carries a size only: the rectangle's position is 0, 0, and the overlay works out where the panel
// goes. An unknown number gets 360 by 220 and not an empty size, so that a panel would still have
// room to appear.
juce::Rectangle<int> topicCardSize (int topic)
{
    const auto* text = findTopic (topic);
    return text != nullptr ? juce::Rectangle<int> (text->width, text->height) : juce::Rectangle<int> (360, 220);
}

// The titled paragraphs that the overlay draws under a topic's description, in the order listed.
// The third value is the height reserved for the body; the overlay adds 3 px of gap and a 21 px
// title row, so a body of 52 takes 76 px in all. The vector is new on each call, but its text
// pointers refer to literals and outlive it.
std::vector<SectionText> topicSections (int topic)
{
    switch (topic)
    {
        // The labels are row numbers of the topics table: 1 is "Input Mode". Moving that row means
        // changing this label too, as the compiler cannot notice the mismatch.
        case 1:
            return { { "Timecode", "Calculates from a start and end timecode. Typically used when scoring to picture or "
                                   "working with fixed timeline positions.", 52 },
                     { "Duration", "Calculates from a specified cue duration. Suitable when only the overall cue length "
                                   "is known.", 52 },
                     { "Tap Tempo", "Live input by tapping. Calculates musical timing from a performed pulse rather "
                                    "than predefined time values.", 52 } };
        // Row 2, "Time Inputs". The last entry explains the choice between the two ways of
        // entering time, so it reserves 52 px where the one-line field descriptions take 32 or 36.
        case 2:
            return { { "Start Timecode", "The cue start position in timecode.", 32 },
                     { "End Timecode", "The cue end position in timecode.", 32 },
                     { "Duration", "The total cue length in seconds.", 32 },
                     { "FPS", "The frame rate used for timecode calculations.", 36 },
                     { "Timing Mode", "Timecode mode calculates duration from Start and End Timecode. Duration mode "
                                      "allows direct duration entry.", 52 } };
        // Row 3, "Calculation Mode". With six entries this is the longest list here, and the
        // overlay reserves 42 px in place of 58 for this topic's description to win back 16 px for
        // them.
        case 3:
            return { { "Bars / Beats", "Calculates musical length from tempo, meter and duration.", 32 },
                     { "Tempo", "Calculates the required quarter-note BPM for a chosen number of bars.", 36 },
                     { "Time Length", "Calculates duration from meter, tempo and bar count.", 32 },
                     { "Perfect Fit", "Finds complete-bar solutions that fit the cue duration musically.", 36 },
                     { "Cue Optimiser", "Creates musically coherent alternatives by allowing tempo or structural "
                                        "changes across the cue.", 46 },
                     { "Export-ready Results", "Perfect Fit and Cue Optimiser can create export-ready solutions for "
                                               "Drag to DAW.", 40 } };
        // Row 4, "Musical Parameters". The heights are tied to the card's 455 px, of which 419
        // remain inside the padding. Title, gap and description take 34 + 5 + 58 = 97; the four
        // entries take 4 x 24 for gaps and titles plus 32 + 52 + 32 + 104 for bodies, 316
        // together. That makes 413 and leaves 6 px, so a taller body needs a taller card.
        case 4:
            return { { "Meter", "Sets the time signature used for calculations.", 32 },
                     { "Tempo (BPM)", "Sets the tempo in quarter-note BPM. All calculations are based on quarter notes "
                                      "regardless of the selected meter.", 52 },
                     { "Bars", "Sets the number of complete bars used in the calculation.", 32 },
                     { "Tempo Tolerance", "Used only by Cue Optimiser. Expands or narrows the tempo range searched for "
                                          "alternative solutions. Higher values can produce more results but should be "
                                          "used carefully. Large tolerance values may drift too far from the original "
                                          "tempo, changing the expected cue tempo or the resulting number of bars.", 104 } };
        // The remaining topics have a description and nothing below it; the empty list makes the
        // overlay's drawing loop do no work.
        default:
            return {};
    }
}

// The example workflows in the order in which the overlay pages through them. Their positions
// matter: setTapTempoMarkerKeyLabel rewrites the title of step 3 in workflow 4, both counted from
// 0, which is "Press M While Tapping" in "Tap Tempo Goodness". Putting a workflow before that one,
// or a step before that step, would make it rename the wrong text.
std::vector<GuideOverlayComponent::WorkflowDefinition> builtInWorkflows()
{
    // Each entry gives five texts and then its steps, filled in by position, so swapping two texts
    // still compiles and shows them in each other's place. A step is a title and a second text,
    // left empty where there is nothing to add.
    return {
        { "In and Out, Quickly", "A 16-bar, 30-second cue.",
          "A fast tempo calculation from a fixed duration and bar count.", "1 minute",
          "16 Bars\n120 BPM\nCue ready for composition.",
          { Step { "Open Calculator Mode", {} }, Step { "Choose Input Mode", "Duration" },
            Step { "Enter Duration", "30 seconds" }, Step { "Choose Calculation Mode", "Tempo" },
            Step { "Set Time Signature", "4/4" }, Step { "Enter Bars", "16" } } },
        { "From Timecodes to DAW in 2 Minutes", "Create an export-ready cue directly from picture timings.",
          "Build a DAW-ready MIDI tempo map from fixed start and end timecodes.", "2 minutes",
          "Export-ready cue\nTempo Map / Meter / Marker export according to Settings.",
          { Step { "Open Calculator Mode", {} }, Step { "Choose Input Mode", "Timecode" },
            Step { "Enter Start & End Timecodes", {} }, Step { "Select Project FPS", {} },
            Step { "Choose Perfect Fit", "Flexible BPM/Bars" }, Step { "Select Preferred Solution", {} },
            Step { "Drag to DAW", {} } } },
        { "Hitpoints? No Problem", "Build a multi-segment cue around picture hitpoints.",
          "Use segment timing and export-ready interpretations to shape a cue around hitpoints.", "3 minutes",
          "Multi-segment export-ready cue.",
          { Step { "Open Calculator Mode", {} }, Step { "Choose Input Mode", "Timecode" },
            Step { "Enter Start and End Timecodes", "Segment 1" }, Step { "Choose Perfect Fit", {} },
            Step { "Enter Time Signature and Tempo", {} }, Step { "Select Preferred Solution", {} },
            Step { "Add Segment", {} }, Step { "Enter Next Timecodes", "or Duration" },
            Step { "Cue Perfect Fit", {} }, Step { "Enter Time Signature and Tempo", {} },
            Step { "Select Preferred Solution", {} }, Step { "Link Segments", "Green chain = same cue" },
            Step { "Edit Cue", "Optional" }, Step { "Drag to DAW", {} } } },
        { "Can I Actually Finish This On Time?", "Plan a realistic writing schedule.",
          "Use Project Mode to compare cue workload against available working days.", "2 minutes",
          "Minutes per day required to reach deadline.",
          { Step { "Open Project Mode", {} }, Step { "Complete Project Info", {} },
            Step { "Set Project Date Range", {} }, Step { "Create New Shell Cue", {} },
            Step { "Set Schedule Start / End", {} }, Step { "Set Schedule Dates", "Click \"Assign Schedule\"" },
            Step { "Assign Difficulty", "Optional" }, Step { "Repeat for Remaining Cues", {} },
            Step { "Review Project Summary",
                   "Shows how many minutes of music must be completed each day to reach the deadline." } } },
        { "Tap Tempo Goodness", "Capture a cue directly from live tapping.",
          "Capture performed timing, mark segments while tapping and store the cue in Project.", "2-3 minutes",
          "Multi-segment cue stored in Project.\nReady for scheduling or Drag to DAW.",
          { Step { "Open Calculator Mode", {} }, Step { "Choose Input Mode", "Tap Tempo" },
            Step { "Tap", "Mouse, Spacebar or MIDI" }, Step { "Press M While Tapping", "Add Segment" },
            Step { "Configure Each Segment", "Time Signature, Tempo, Bars" }, Step { "Link Segments", "if required" },
            Step { "Edit Cue", {} }, Step { "Send to Project", {} } } },
        { "From Project to DAW", "Turn a scheduled cue into an export-ready cue.",
          "Take a shell cue from Project, solve its musical structure and export it.", "2-3 minutes",
          "Project cue updated with musical structure.",
          { Step { "Open Project Mode", {} }, Step { "Complete Project Info", {} },
            Step { "Create New Shell Cue(s)", {} }, Step { "Schedule Cue(s)", {} },
            Step { "Open in Calculator", "Right-click cue" }, Step { "Create Musical Structure", {} },
            Step { "Choose Perfect Fit or Cue Optimiser", "if whole-bar ending required" },
            Step { "Send to Project", "or Drag to DAW" } } },
        { "The Full Project Schedule", "Track an entire scoring project from start to finish.",
          "Combine cue creation, working days, schedules and progress tracking.", "5 minutes",
          "Project progress automatically tracked until deadline.",
          { Step { "Open Project Mode", {} }, Step { "Complete Project Info", {} },
            Step { "Add New Shell Cues", "or import cues from Calculator using \"Send to Project\"" },
            Step { "Select Calendar Days", {} }, Step { "Set Working Days", "Toggle Selected Days" },
            Step { "Schedule Cues", "Cues cannot be scheduled on non-working days." },
            Step { "Assign Difficulty & Notes", "Optional" }, Step { "Mark Completed Cues", {} },
            Step { "Review Project Summary", "Automatically updates as cue completion changes." } } },
    };
}

} // namespace quorvel::guide
