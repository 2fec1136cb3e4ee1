/*
 * Times the text cue list and the XLSX cue sheet exports for several project sizes and, where
 * libdeflate is available, compares compressors on the worksheet text. The export runs build their
 * project once through benchProject and then write the same target file on every pass, so file
 * output is part of the time. The compression runs take their input from a real exported package:
 * cueSheetWorksheetXml writes one, unzips a single entry and hands its text to both compressors.
 * Their byte counters let size be weighed against time.
 */
#include <benchmark/benchmark.h>

#include "export/ProjectCueListExporter.h"
#include "export/ProjectCueSheetXlsxExporter.h"
#include "project/ProjectStressTestGenerator.h"

#ifdef QUORVEL_HAVE_LIBDEFLATE
 #include <libdeflate.h>
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A project shaped like a real score: every cue scheduled, notes, and a two-segment tempo map.
quorvel::Project makeScheduledProject (int cueCount)
{
    quorvel::Project project;
    auto& info = project.getInfo();
    info.projectName = "Cue Sheet Benchmark";
    info.projectType = "Feature Film";
    // The escapes spell the accented letters as UTF-8 bytes. A hex escape takes in every hex digit
    // that follows it, so it matters that a space, an l or the end of the string comes next.
    info.composer = "Jos\xc3\xa9 M\xc3\xbcller";
    info.reels = 8;
    info.startDate = { 2026, 1, 5 };
    info.deadline = { 2026, 12, 18 };
    // The calendar receives the same two dates as the project info; change them together.
    project.getCalendar().setStartDate (info.startDate);
    project.getCalendar().setDeadline (info.deadline);

    for (int i = 0; i < cueCount; ++i)
    {
        quorvel::Cue cue;
        cue.id = quorvel::CueId ("cue-" + std::to_string (i));
        cue.reelNumber = 1 + i % 8;
        // The number after the M rises once all eight reels have had a cue: i = 9 is on reel 2 and
        // becomes "2M2".
        cue.cueNumber = std::to_string (cue.reelNumber) + "M" + std::to_string (i / 8 + 1);
        // The ampersand and angle brackets must be escaped in XML, so every name gives the
        // worksheet writer some escaping to do.
        cue.cueName = "Scene " + std::to_string (i) + " & <theme>";
        cue.timecodeIn = "01:00:00:00";
        cue.timecodeOut = "01:02:00:00";
        cue.durationSeconds = 30.0 + i % 150;
        cue.notes = "Strings and brass, hit at bar " + std::to_string (i % 32 + 1);

        quorvel::MusicalStructure structure;
        structure.segments.resize (2);
        structure.segments[0].bpm = 120.0;
        structure.segments[0].bars = 16;
        structure.segments[1].bpm = 96.5;
        structure.segments[1].bars = 8;
        cue.musicalStructure = structure;
        project.addCue (cue);

        // Months cycle from 1 to 11, so i = 12 gets a block from 2 to 6 February.
        const auto month = 1 + i % 11;
        project.addScheduleAssignment ({ cue.id, { 2026, month, 2 }, { 2026, month, 6 } });
    }

    return project;
}

// Argument 0 stands for the smoke run's generated 100-cue stress project.
quorvel::Project benchProject (std::int64_t cueCount)
{
    return cueCount == 0 ? quorvel::ProjectStressTestGenerator::create100CueProject()
                         : makeScheduledProject (static_cast<int> (cueCount));
}

void cueList (benchmark::State& state)
{
    const auto project = benchProject (state.range (0));
    // The temporary file is deleted when this object goes out of scope, so it has to outlive the
    // loop.
    const juce::TemporaryFile target (".txt");

    for (auto _ : state)
        if (const auto result = quorvel::ProjectCueListExporter().writeCueList (project, target.getFile()); ! result.succeeded())
            state.SkipWithError (result.message.c_str());
}

quorvel::ProjectReportDetails benchDetails()
{
    quorvel::ProjectReportDetails details;
    details.publisher = "Harbour Music Ltd";
    details.proSociety = "PRS";
    details.ipiCaeNumber = "00123456789";
    return details;
}

void cueSheet (benchmark::State& state)
{
    const auto project = benchProject (state.range (0));
    const auto details = benchDetails();
    // The argument is part of the name, so each project size leaves its own workbook instead of
    // overwriting another's.
    const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quorvel-bench-cue-sheet-" + juce::String (state.range (0)) + ".xlsx");

    for (auto _ : state)
        if (const auto result = quorvel::ProjectCueSheetXlsxExporter().writeCueSheet (project, details, target); ! result.succeeded())
            state.SkipWithError (result.message.c_str());

    // Left in place so that bench/openpyxl_cue_sheet.py can time openpyxl writing the same cells.
}

#ifdef QUORVEL_HAVE_LIBDEFLATE

// The 1,000-cue worksheet as the exporter writes it.
std::string cueSheetWorksheetXml()
{
    // Declaration order matters here: locals are destroyed in reverse, so the entry stream closes
    // before the zip, and the file is deleted last.
    const juce::TemporaryFile target (".xlsx");
    quorvel::ProjectCueSheetXlsxExporter().writeCueSheet (makeScheduledProject (1000), benchDetails(), target.getFile());
    juce::ZipFile zip (target.getFile());
    // The worksheet is found by its position in the package, so this index must follow any change
    // in the order in which the exporter adds entries. A position outside the package gives a null
    // stream, and the function then returns an empty string.
    const std::unique_ptr<juce::InputStream> sheet (zip.createStreamForEntry (5));
    juce::MemoryBlock bytes;

    if (sheet != nullptr)
        sheet->readIntoMemoryBlock (bytes);

    return bytes.toString().toStdString();
}

// Time and size of every libdeflate level on that worksheet, to choose the package's level by.
void worksheetDeflateLevel (benchmark::State& state)
{
    const auto xml = cueSheetWorksheetXml();
    auto* const compressor = libdeflate_alloc_compressor (static_cast<int> (state.range (0)));
    // The bound is the largest output this compressor can produce for the input, so the buffer
    // always suffices; libdeflate would report a result that does not fit as size 0.
    std::vector<char> deflated (libdeflate_deflate_compress_bound (compressor, xml.size()));
    size_t size = 0;

    for (auto _ : state)
        benchmark::DoNotOptimize (size = libdeflate_deflate_compress (compressor, xml.data(), xml.size(),
                                                                      deflated.data(), deflated.size()));

    // The compressor is a C handle without a destructor. It is made once per run, so its
    // allocation is not timed.
    libdeflate_free_compressor (compressor);
    state.counters["bytes"] = static_cast<double> (size);
    state.counters["textBytes"] = static_cast<double> (xml.size());
}

// The same worksheet through zlib at its default level 6, as JUCE's zip writer deflated it.
void worksheetDeflateZlib (benchmark::State& state)
{
    const auto xml = cueSheetWorksheetXml();
    size_t size = 0;

    for (auto _ : state)
    {
        juce::MemoryOutputStream bytes;
        {
            // The inner scope ends the compressor before the size is read, because its destructor
            // flushes the last compressed bytes into the stream. Raw window bits leave out the
            // zlib header and checksum, which matches the bare deflate data of the libdeflate run.
            juce::GZIPCompressorOutputStream compressor (bytes, static_cast<int> (state.range (0)),
                                                         juce::GZIPCompressorOutputStream::windowBitsRaw);
            compressor.write (xml.data(), xml.size());
        }
        size = bytes.getDataSize();
    }

    state.counters["bytes"] = static_cast<double> (size);
}

#endif

} // namespace

#ifdef QUORVEL_HAVE_LIBDEFLATE
// DenseRange includes both ends, so levels 1 to 12 each get a run.
BENCHMARK (worksheetDeflateLevel)->DenseRange (1, 12)->Unit (benchmark::kMillisecond);
BENCHMARK (worksheetDeflateZlib)->Arg (6)->Unit (benchmark::kMillisecond);
#endif

BENCHMARK (cueList)->Arg (0)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (cueSheet)->Arg (0)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
