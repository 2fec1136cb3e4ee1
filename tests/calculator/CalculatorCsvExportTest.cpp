/*
 * Checks the text that AppState::buildCsvExport returns for a list of segments. Tests build an
 * AppState, change segments by index through updateSegment, and then either compare the raw text
 * or pass it through a Python script whose JSON output becomes rows of cells. In those rows, index
 * 0 is the header, segment i sits at row i + 1 and the timeline total comes last. The raw
 * comparisons pin quoting and line ends, which a CSV reader would hide.
 */
#include <gtest/gtest.h>

#include "calculator/AppState.h"
#include "calculator/ExternalReader.h"

using namespace quorvel;

namespace
{
const char* const header = "segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,"
                           "time_signature,tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,"
                           "timeline_total_seconds";

// Rows as Python's csv module reads them, each row a list of cells.
std::vector<juce::StringArray> readWithPythonCsv (const juce::String& text)
{
    quorvel::testing::ScratchFolder scratch;
    const auto file = scratch.file ("export.csv");
    // The null line-ending argument makes JUCE write the text unchanged; its default would turn
    // line feeds into CR LF, and the reader would no longer see what the export produced.
    EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));

    const auto read = quorvel::testing::runReaderScript ("csv_dump.py", file);
    EXPECT_EQ (read.exitCode, 0) << read.output;

    const auto parsed = juce::JSON::parse (read.output);
    std::vector<juce::StringArray> rows;
    // Output that is not a JSON array gives no rows, so callers assert the row count before they
    // index.
    if (const auto* array = parsed.getArray())
        for (const auto& row : *array)
        {
            juce::StringArray cells;
            if (const auto* cellArray = row.getArray())
                for (const auto& cell : *cellArray)
                    cells.add (cell.toString());
            rows.push_back (cells);
        }
    return rows;
}

void setName (AppState& state, int index, const juce::String& name)
{
    state.updateSegment (index, [&] (SegmentData& s) { s.name = name; });
}
} // namespace

// Ten seconds at 120 BPM is 20 beats, which makes 5 bars of 4/4 in marker_note, while the bars
// column holds the segment's own stored value of 8. The text ends right after the total, with no
// closing line break.
TEST (CalculatorCsvExport, FreshCalculatorExportsThreeLines)
{
    AppState state;
    const auto text = state.buildCsvExport();

    EXPECT_EQ (text, juce::String (header) + "\n"
                         + "Segment 1,TRUE,Timecode,00:00:00:00,00:00:10:00,10.000,24,4/4,120.000,8,Bars / Beats,5 Bars,,\n"
                         + "TIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:00,10.000");
}

TEST (CalculatorCsvExport, EveryLineHasFourteenCellsForPythonsCsvReader)
{
    AppState state;
    for (int i = 0; i < 5; ++i)
        state.addSegment();

    const juce::String names[] = { "Intro, part 1", "Say \"when\"", "Two\r\nlines", "Lone\rreturn",
                                   juce::String::fromUTF8 ("R\xc3\xa9veil ; 007"), "" };
    for (int i = 0; i < 6; ++i)
        setName (state, i, names[i]);

    // Eight rows are the header, six segments and the total.
    const auto rows = readWithPythonCsv (state.buildCsvExport());
    ASSERT_EQ (rows.size(), 8u);
    for (const auto& row : rows)
        EXPECT_EQ (row.size(), 14) << row.joinIntoString ("|");

    EXPECT_EQ (rows[0].joinIntoString (","), header);
    // CR LF collapses to one line feed and a lone CR becomes one too. The empty name stays an
    // empty cell and gets no substitute.
    const juce::String expectedNames[] = { "Intro, part 1", "Say \"when\"", "Two\nlines", "Lone\nreturn",
                                           juce::String::fromUTF8 ("R\xc3\xa9veil ; 007"), "" };
    for (int i = 0; i < 6; ++i)
    {
        // Added segments start and end at the first one's end: zero length, nothing to count.
        const juce::StringArray expected { expectedNames[i], "TRUE", "Timecode", i == 0 ? "00:00:00:00" : "00:00:10:00",
                                           "00:00:10:00", i == 0 ? "10.000" : "0.000", "24", "4/4", "120.000", "8",
                                           "Bars / Beats", i == 0 ? "5 Bars" : "0 Bars", "", "" };
        EXPECT_EQ (rows[static_cast<std::size_t> (i + 1)], expected) << i;
    }

    EXPECT_EQ (rows[7][0], "TIMELINE TOTAL");
    EXPECT_EQ (rows[7][10], "Summary");
    EXPECT_EQ (rows[7][12], "00:00:10:00");
    EXPECT_EQ (rows[7][13], "10.000");
}

TEST (CalculatorCsvExport, QuotingDoublesQuotesAndTurnsReturnsIntoLineFeeds)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    setName (state, 0, "Intro, part 1");
    setName (state, 1, "Say \"when\"");
    setName (state, 2, "Two\r\nlines");

    // Passing the quote character keeps JUCE from splitting at the line feed inside the third
    // name, so the count is header, three segments and total.
    const auto lines = juce::StringArray::fromTokens (state.buildCsvExport(), "\n", "\"");
    ASSERT_EQ (lines.size(), 5);
    EXPECT_TRUE (lines[1].startsWith ("\"Intro, part 1\",TRUE,"));
    EXPECT_TRUE (lines[2].startsWith ("\"Say \"\"when\"\"\",TRUE,"));
    EXPECT_TRUE (lines[3].startsWith ("\"Two\nlines\",TRUE,"));
    EXPECT_FALSE (state.buildCsvExport().containsChar ('\r'));
}

// At 24 fps, 00:00:02:12 is 2.5 seconds, so a start of 5 seconds gives -2.500. The row is still
// written, but the total stays at 10.000 and does not drop to 7.500.
TEST (CalculatorCsvExport, ReversedSegmentIsFalseNegativeAndLeftOutOfTheTotal)
{
    AppState state;
    state.addSegment();
    state.updateSegment (1, [] (SegmentData& s)
    {
        s.startTimecode = "00:00:05:00";
        s.endTimecode = "00:00:02:12";
    });

    const auto rows = readWithPythonCsv (state.buildCsvExport());
    ASSERT_EQ (rows.size(), 4u);
    EXPECT_EQ (rows[2][1], "FALSE");
    EXPECT_EQ (rows[2][5], "-2.500");
    EXPECT_EQ (rows[3][13], "10.000");
}

TEST (CalculatorCsvExport, ModeColumnsAndMarkerNotes)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    // The mode column follows isDurationMode and result_type follows CalcMode, so this segment
    // reads "Duration" in one and "Tempo" in the other. Its length comes from durationSeconds, not
    // from its timecodes, and 93.3333 is cut to three decimals.
    state.updateSegment (0, [] (SegmentData& s)
    {
        s.isDurationMode = true;
        s.isTapTempoMode = true;
        s.durationSeconds = 3.0;
        s.mode = CalcMode::tempo;
        s.timeSignature = { 6, 8 };
        s.tempo = 93.3333;
    });
    state.updateSegment (1, [] (SegmentData& s) { s.mode = CalcMode::perfectFit; });
    state.updateSegment (2, [] (SegmentData& s) { s.mode = CalcMode::cueOptimiser; });

    const auto rows = readWithPythonCsv (state.buildCsvExport());
    ASSERT_EQ (rows.size(), 5u);

    EXPECT_EQ (rows[1][2], "Duration");
    EXPECT_EQ (rows[1][5], "3.000");
    EXPECT_EQ (rows[1][7], "6/8");
    EXPECT_EQ (rows[1][8], "93.333");
    EXPECT_EQ (rows[1][10], "Tempo");
    EXPECT_EQ (rows[2][2], "Timecode");
    EXPECT_EQ (rows[2][10], "Perfect Fit");
    EXPECT_EQ (rows[3][10], "Cue Optimiser");

    // A recommendation result is summed up by its first card's value, else its headline.
    const CalculationEngine engine;
    for (std::size_t i = 1; i < 3; ++i)
    {
        const auto result = engine.calculate (state.getSegments()[i]);
        // The expected text below holds for recommendation results only, so the test stops if the
        // engine returns another kind.
        ASSERT_TRUE (result.recommendationView);
        const auto expected = (! result.sections.empty() && result.sections.front().value.isNotEmpty())
                                  ? result.sections.front().value
                                  : result.headline;
        EXPECT_EQ (rows[i + 1][11], expected) << i;
    }
}

TEST (CalculatorCsvExport, TotalIsWrittenAtTheActiveSegmentsFrameRate)
{
    AppState state;
    state.addSegment();
    state.updateSegment (1, [] (SegmentData& s)
    {
        s.fpsLabel = "30";
        s.startTimecode = "00:00:00:00";
        s.endTimecode = "00:00:00:15";
    });

    // The added segment is the active one here, so the half second beyond ten is 15 frames at 30
    // fps. Once the first segment is active, the same 10.500 seconds end in 12 frames at 24 fps.
    EXPECT_TRUE (state.buildCsvExport().endsWith ("\nTIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:15,10.500"));
    state.setActiveIndex (0);
    EXPECT_TRUE (state.buildCsvExport().endsWith ("\nTIMELINE TOTAL,,,,,,,,,,Summary,,00:00:10:12,10.500"));
}

TEST (CalculatorCsvExport, ModeDisplayNames)
{
    EXPECT_EQ (modeToDisplayString (CalcMode::barsBeats), "Bars / Beats");
    EXPECT_EQ (modeToDisplayString (CalcMode::tempo), "Tempo");
    EXPECT_EQ (modeToDisplayString (CalcMode::duration), "Duration");
    EXPECT_EQ (modeToDisplayString (CalcMode::perfectFit), "Perfect Fit");
    EXPECT_EQ (modeToDisplayString (CalcMode::cueOptimiser), "Cue Optimiser");
    // The value 9 matches none of the modes above and gives an empty string, not a fallback name.
    EXPECT_EQ (modeToDisplayString (static_cast<CalcMode> (9)), "");
}
