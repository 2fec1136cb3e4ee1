/*
 * Times writing the PDF project report for 100 and 1,000 cues. makeProject fills a project with
 * deterministic cues and calendar dates before the loop, and each pass then builds a new exporter
 * and writes the complete report to the same temporary file.
 */
#include <benchmark/benchmark.h>

#include "export/ProjectReportPdfExporter.h"

#include <string>

namespace
{

quorvel::Project makeProject (int cueCount)
{
    quorvel::Project project;
    auto& info = project.getInfo();
    info.projectName = "Benchmark Feature";
    info.fps.label = "23.976";
    info.reels = 6;
    info.startDate = { 2026, 1, 5 };
    info.deadline = { 2026, 6, 26 };

    auto& calendar = project.getCalendar();
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);
    calendar.setNonWorkingDays ({ { 2026, 4, 3 }, { 2026, 4, 6 }, { 2026, 5, 25 } });

    for (int i = 0; i < cueCount; ++i)
    {
        quorvel::Cue cue;
        cue.id = quorvel::CueId::fromString ("cue-" + std::to_string (i));
        // The number keeps counting across reels: i = 7 lies on reel 2 and becomes "2M8".
        cue.cueNumber = std::to_string (i % 6 + 1) + "M" + std::to_string (i + 1);
        cue.cueName = "Cue " + std::to_string (i + 1);
        cue.reelNumber = i % 6 + 1;
        // Lengths range from 15 to 194 s in a scattered order; i = 5 gives 15 + 185 % 180 = 20 s.
        cue.durationSeconds = 15.0 + (i * 37) % 180;
        // The cast relies on CueDifficulty having enumerators for the values 0, 1 and 2.
        cue.difficulty = static_cast<quorvel::CueDifficulty> (i % 3);
        cue.status = i % 4 == 0 ? quorvel::CueStatus::completed : quorvel::CueStatus::inProgress;
        project.addCue (cue);
    }

    return project;
}

void pdfReport (benchmark::State& state)
{
    const auto project = makeProject ((int) state.range (0));
    quorvel::ProjectReportDetails details;
    details.composer = "Composer";
    details.director = "Director";
    details.producer = "Producer";
    const juce::TemporaryFile target (".pdf");

    for (auto _ : state)
    {
        const auto result = quorvel::ProjectReportPdfExporter().writeReport (project, details, target.getFile());
        if (! result.succeeded())
            state.SkipWithError (result.message.c_str());
    }
}

} // namespace

BENCHMARK (pdfReport)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
