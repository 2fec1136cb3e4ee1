/*
 * Times saving, loading and serializing project files, with jq reading the same files as a
 * yardstick. Generated projects are cached in memory by projectWith, and savedFile writes the ones
 * needed for reading to a folder under the temp directory. The load and jq runs take their path
 * from savedFile, so both read identical bytes, while the save run writes to a file of its own. A
 * flag carried through these helpers decides whether the cues hold calculator sessions.
 */
#include <benchmark/benchmark.h>

#include "core/JsonWriter.h"
#include "project/ProjectFileService.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace
{
using namespace quorvel;

juce::var makeObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    // The object is reference counted and the returned var takes hold of it, so it must not be
    // deleted by hand. A name given twice would keep only its last value.
    auto* object = new juce::DynamicObject();

    for (const auto& [key, value] : members)
        object->setProperty (key, value);

    return juce::var (object);
}

// A calculator session as the calculator stores it in a cue: two segments with every field and
// a chosen Cue Optimiser strategy, written indented (about 3 KB).
std::string makeSessionText (int cueIndex)
{
    juce::Array<juce::var> segments;

    for (int i = 0; i < 2; ++i)
    {
        juce::Array<juce::var> regions;

        // Both regions share one length and differ in bars (12 and 13) and in tempo by 1 BPM.
        for (int r = 0; r < 2; ++r)
            regions.add (makeObject ({ { "regionIndex", r }, { "regionName", "Region " + juce::String (r + 1) }, { "bars", 12 + r },
                                       { "bpm", 117.30392156862744 + r }, { "meterNumerator", 4 }, { "meterDenominator", 4 },
                                       { "durationSeconds", 24.551724137931036 } }));

        // Only the second segment is chained, and the cue index goes into names and ids so that
        // the text differs from cue to cue. Numbers such as 117.30392156862744 carry nearly all
        // the digits a double can hold, which makes parsing and writing them real work.
        segments.add (makeObject ({
            { "id", i + 1 }, { "name", "Segment " + juce::String (i + 1) }, { "cueName", "Cue " + juce::String (cueIndex) },
            { "cueNumber", "2M" + juce::String (cueIndex) }, { "sourceProjectCueId", "cue-" + juce::String (cueIndex) },
            { "reelNumber", 2 }, { "hasReelNumber", true }, { "startTimecode", "01:02:10:05" }, { "endTimecode", "01:03:25:17" },
            { "fpsLabel", "23.976" }, { "meterNumerator", 7 }, { "meterDenominator", 8 }, { "tempo", 117.30392156862744 },
            { "bars", 24 }, { "mode", "cueOptimiser" }, { "isDurationMode", false }, { "isTapTempoMode", false },
            { "isMusicalMode", true }, { "isChained", i > 0 }, { "cueOptimiserToleranceBpm", 2.5 },
            { "cueOptimiserTransitionOriginalBars", 8 }, { "cueOptimiserTransitionReversed", false },
            { "durationSeconds", 75.53086419753086 }, { "effectiveStartTimecode", "01:02:10:05" },
            { "effectiveEndTimecode", "01:03:25:17" }, { "effectiveDurationSeconds", 75.53086419753086 },
            { "selectedCueOptimiserStrategy",
              makeObject ({ { "strategyName", "Split at the hit" }, { "recommendationName", "Two regions" }, { "regions", regions },
                            { "bars", 24 }, { "bpm", 117.30392156862744 }, { "meterNumerator", 4 }, { "meterDenominator", 4 },
                            { "totalDurationSeconds", 75.53086419753086 }, { "startTimeSeconds", 0.0 },
                            { "endTimeSeconds", 75.53086419753086 }, { "transitionPointSeconds", 37.76543209876543 },
                            { "transitionPercent", 50.0 }, { "notes", "Ends on a barline." }, { "label", "Export-ready" },
                            { "sourceBpm", 118.0 }, { "sourceMeterNumerator", 4 }, { "sourceMeterDenominator", 4 },
                            { "isExportReady", true }, { "completeMusicalStructure", true } }) } }));
    }

    const auto document = makeObject ({ { "format", "com.ostrell.quorvel.calculatorSession" }, { "formatVersion", 1 },
                                         { "segments", segments } });
    // The cue holds this as plain text, so its quotes and line breaks have to be escaped once the
    // text sits inside the project's own JSON.
    return JsonWriter::toUtf8 (document, JsonWriter::Layout::indented);
}

Project makeProject (int cueCount, bool withSessions)
{
    Project project;
    auto& info = project.getInfo();
    info.projectName = "Benchmark Feature";
    info.projectType = "Feature Film";
    info.director = "Ada Brill";
    info.composer = "Jos\xc3\xa9 Marr";
    info.fps = FrameRateSetting { "23.976", 24000.0 / 1001.0, false };
    info.reels = 8;
    info.startDate = LocalDate { 2026, 1, 5 };
    info.deadline = LocalDate { 2030, 12, 20 };

    ScheduleCalendar calendar;
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);
    std::vector<LocalDate> holidays;

    // Marks the first of every month as non-working, 60 days in all over the five years.
    for (int year = 2026; year <= 2030; ++year)
        for (int month = 1; month <= 12; ++month)
            holidays.push_back (LocalDate { year, month, 1 });

    calendar.setNonWorkingDays (holidays);
    project.setCalendar (calendar);

    for (int i = 0; i < cueCount; ++i)
    {
        Cue cue;
        // Ids are random, so two generated projects of the same size differ in content, but the
        // ids keep the same length and do not change the file size.
        cue.id = CueId::fromString ("cue-" + juce::Uuid().toDashedString().toStdString());
        // Every third cue gets a letter suffix: i = 3 gives "R4 C4A", i = 4 gives "R5 C5".
        cue.cueNumber = "R" + std::to_string (i % 8 + 1) + " C" + std::to_string (i + 1) + (i % 3 == 0 ? "A" : "");
        cue.cueName = "Cue number " + std::to_string (i + 1);
        cue.reelNumber = i % 8 + 1;
        cue.timecodeIn = "01:02:10:05";
        cue.timecodeOut = "01:03:25:17";
        // The extra millisecond per cue makes each duration a different number to write.
        cue.durationSeconds = 75.53086419753086 + i * 0.001;
        cue.difficulty = static_cast<CueDifficulty> (i % 3);
        cue.status = i % 4 == 0 ? CueStatus::completed : CueStatus::inProgress;
        cue.notes = "Strings and low brass; hit at 01:02:48:12.";

        MusicalStructure structure;
        structure.timecodeIn = cue.timecodeIn;
        structure.timecodeOut = cue.timecodeOut;
        structure.durationSeconds = cue.durationSeconds;

        for (int s = 0; s < 3; ++s)
            structure.segments.push_back (MusicalSegment { s + 1, "Region " + std::to_string (s + 1), "01:02:10:05", "01:02:35:05",
                                                           117.30392156862744, 7, 8, 12, 2.6470588235294117, 58.64705882352941,
                                                           25.17695473251029 });

        cue.musicalStructure = structure;
        if (withSessions)
            cue.calculatorSession = makeSessionText (i + 1);
        project.addCue (cue);

        // Days run from 2 to 28, so the date exists in every month and never falls on the first,
        // which is non-working here. For i = 30 it is 5 July 2026.
        const LocalDate day { 2026 + i % 5, i % 12 + 1, i % 27 + 2 };
        project.addScheduleAssignment ({ cue.id, day, day });
    }

    return project;
}

const Project& projectWith (int cueCount, bool withSessions = true)
{
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so each project is built once and kept until the program ends. A map leaves its
    // entries in place when others are added, which keeps references handed out earlier valid.
    static std::map<std::pair<int, bool>, Project> projects;
    const auto key = std::make_pair (cueCount, withSessions);
    auto found = projects.find (key);

    if (found == projects.end())
        found = projects.emplace (key, makeProject (cueCount, withSessions)).first;

    return found->second;
}

juce::File benchmarkFolder()
{
    // The lambda runs on the first call only, so the folder is created once per process.
    static const auto folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quorvel-persistence-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

juce::File savedFile (int cueCount, bool withSessions = true)
{
    // The suffix keeps the two variants apart, as in "bench-10000-no-sessions.qvproj".
    const auto file = benchmarkFolder().getChildFile ("bench-" + juce::String (cueCount) + (withSessions ? "" : "-no-sessions")
                                                      + ".qvproj");

    // An existing file is reused, even one left by an earlier run. After a change to makeProject
    // or the file format, delete the folder, or the benchmarks go on reading the old data.
    if (! file.existsAsFile())
        ProjectFileService().saveProject (projectWith (cueCount, withSessions), file);

    return file;
}

void loadSavedProject (benchmark::State& state, bool withSessions)
{
    // The file is prepared before the loop, so generating and saving the project is not counted as
    // loading.
    const auto file = savedFile ((int) state.range (0), withSessions);
    const ProjectFileService service;

    for (auto _ : state)
        if (! service.loadProject (file).succeeded())
            state.SkipWithError ("load failed");

    state.counters["bytes"] = (double) file.getSize();
}

void jqReads (benchmark::State& state, bool withSessions)
{
    const auto file = savedFile ((int) state.range (0), withSessions);
    // The single quotes keep a path with spaces in one piece for the shell. Output is discarded,
    // yet jq still has to format it.
    const auto command = "jq . '" + file.getFullPathName().toStdString() + "' > /dev/null";

    for (auto _ : state)
        if (std::system (command.c_str()) != 0)
            state.SkipWithError ("jq failed");
}
} // namespace

static void saveProject (benchmark::State& state)
{
    const auto& project = projectWith ((int) state.range (0));
    // The "save-" prefix keeps these writes away from the "bench-" files that the load and jq runs
    // read. Each pass after the first replaces an existing file.
    const auto file = benchmarkFolder().getChildFile ("save-" + juce::String (state.range (0)) + ".qvproj");
    const ProjectFileService service;

    for (auto _ : state)
        if (! service.saveProject (project, file).succeeded())
            state.SkipWithError ("save failed");

    state.counters["bytes"] = (double) file.getSize();
}
// Wall-clock time is used because waiting for the disk does not show up in CPU time.
BENCHMARK (saveProject)->Arg (100)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();

// Every cue with a calculator session, a text of about 3 KB full of escapes, as the calculator
// stores it; and the same cues without.
static void loadProject (benchmark::State& state)
{
    loadSavedProject (state, true);
}
BENCHMARK (loadProject)->Arg (100)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();

static void loadProjectWithoutSessions (benchmark::State& state)
{
    loadSavedProject (state, false);
}
BENCHMARK (loadProjectWithoutSessions)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();

// The serializer alone, without the disk and the read-back.
static void serializeProject (benchmark::State& state)
{
    // The project comes from the shared cache, so at this size it is the same object that the save
    // run uses.
    const auto& project = projectWith ((int) state.range (0));
    const ProjectSerializer serializer;

    for (auto _ : state)
        benchmark::DoNotOptimize (serializer.serializeToJson (project));
}
BENCHMARK (serializeProject)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();

// The reference a load must not be slower than: jq reading and pretty-printing the same file.
static void jqReadsTheSameFile (benchmark::State& state)
{
    jqReads (state, true);
}
// Real time is essential here: jq works in a child process, whose CPU time is not charged to the
// benchmark.
BENCHMARK (jqReadsTheSameFile)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();

static void jqReadsTheSameFileWithoutSessions (benchmark::State& state)
{
    jqReads (state, false);
}
BENCHMARK (jqReadsTheSameFileWithoutSessions)->Arg (10000)->Unit (benchmark::kMillisecond)->UseRealTime();
