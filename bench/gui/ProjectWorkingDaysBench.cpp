#include <benchmark/benchmark.h>

#include "project/TimelineDocument.h"
#include "ui/project/ProjectModeComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel
{

// The benchmarks drive the view's private operations the way its menu and panel do.
struct ProjectCueDetailsTestAccess
{
    ProjectModeComponent& view;

    void toggleWeekends() { view.toggleWeekendWorkingDays(); }
    void clearNonWorkingDays() { view.clearNonWorkingDays(); }
    void refreshCueDetails() { view.refreshCueDetails(); }
    void selectCue (int index)
    {
        view.selectedCueIndex = index;
        view.refresh();
    }
};

} // namespace quorvel

using namespace quorvel;

namespace
{
    Cue benchCue (const std::string& id)
    {
        Cue cue;
        cue.id = CueId::fromString (id);
        cue.cueName = "Cue " + id;
        cue.cueNumber = id;
        cue.durationSeconds = 60.0;
        return cue;
    }

    Project projectSpanning (LocalDate start, LocalDate deadline, std::vector<ScheduleAssignment> blocks = {})
    {
        Project project;
        project.info.projectName = "Bench";
        project.info.startDate = start;
        project.info.deadline = deadline;
        ScheduleCalendar calendar;
        calendar.setStartDate (start);
        calendar.setDeadline (deadline);
        project.setCalendar (calendar);
        project.setCues ({ benchCue ("a"), benchCue ("b") });
        project.setScheduleAssignments (std::move (blocks));
        return project;
    }

    Project projectOfYears (int years)
    {
        return years > 0 ? projectSpanning ({ 2026, 1, 1 }, { 2025 + years, 12, 31 })
                         : projectSpanning ({ 1, 1, 1 }, { 9999, 12, 31 });
    }

    // Range 0: 1 year, 10 years, or 0 for the whole calendar from year 1 to 9999.
    void applyRangeArgs (benchmark::internal::Benchmark* bench)
    {
        bench->Arg (1)->Arg (10)->Arg (0)->Unit (benchmark::kMillisecond);
    }

    struct ViewOnDocument
    {
        explicit ViewOnDocument (const Project& project)
        {
            document.newProject (project);
            view = std::make_unique<ProjectModeComponent> (document);
            view->setSize (1224, 732);
        }

        TimelineDocument document;
        std::unique_ptr<ProjectModeComponent> view;
    };
} // namespace

// Every weekend day of the range marked non-working, then working again: each iteration is one
// menu choice with its document step and the view's refresh.
static void BM_ToggleWeekends (benchmark::State& state)
{
    ViewOnDocument bench (projectOfYears (static_cast<int> (state.range (0))));
    ProjectCueDetailsTestAccess access { *bench.view };

    for (auto _ : state)
    {
        access.toggleWeekends();

        // Each step holds two copies of the calendar; the history is not what is measured.
        state.PauseTiming();
        bench.document.getUndoManager().clearUndoHistory();
        state.ResumeTiming();
    }

    state.counters["listed"] = static_cast<double> (bench.document.getProject().getCalendar().getNonWorkingDays().size());
}
BENCHMARK (BM_ToggleWeekends)->Apply (applyRangeArgs);

// Clearing a range whose weekends are all listed.
static void BM_ClearNonWorkingDays (benchmark::State& state)
{
    ViewOnDocument bench (projectOfYears (static_cast<int> (state.range (0))));
    ProjectCueDetailsTestAccess access { *bench.view };
    access.toggleWeekends();
    const auto withWeekends = bench.document.getProject().getCalendar();

    for (auto _ : state)
    {
        state.PauseTiming();
        bench.document.getProject().setCalendar (withWeekends);
        bench.document.getUndoManager().clearUndoHistory();
        state.ResumeTiming();

        access.clearNonWorkingDays();
    }
}
BENCHMARK (BM_ClearNonWorkingDays)->Apply (applyRangeArgs);

// The cue details of a cue with 1,000 blocks, stored latest first.
static void BM_RefreshCueDetailsThousandBlocks (benchmark::State& state)
{
    std::vector<ScheduleAssignment> blocks;

    for (int k = 999; k >= 0; --k)
    {
        const auto first = LocalDate { 2026, 1, 1 }.plusDays (3 * k);
        blocks.push_back ({ CueId::fromString ("a"), first, first.plusDays (1) });
    }

    ViewOnDocument bench (projectSpanning ({ 2026, 1, 1 }, { 2035, 12, 31 }, blocks));
    ProjectCueDetailsTestAccess access { *bench.view };
    access.selectCue (0);

    for (auto _ : state)
    {
        access.refreshCueDetails();
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_RefreshCueDetailsThousandBlocks)->Unit (benchmark::kMicrosecond);
