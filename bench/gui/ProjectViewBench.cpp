#include <benchmark/benchmark.h>

#include "project/ProjectStressTestGenerator.h"
#include "project/ScheduleEngine.h"
#include "project/TimelineDocument.h"
#include "ui/project/ProjectModeComponent.h"

#include <string>

using namespace quorvel;

namespace
{
    // The stress project's cues and blocks copied under new ids until the project holds `cueCount`
    // cues.
    Project projectWithCues (int cueCount)
    {
        const auto stress = ProjectStressTestGenerator::create100CueProject();
        Project project = stress;
        project.cues.clear();
        project.scheduleAssignments.clear();

        for (int copy = 0; static_cast<int> (project.cues.size()) < cueCount; ++copy)
        {
            const auto suffix = "-" + std::to_string (copy);

            for (const auto& cue : stress.cues)
            {
                auto copied = cue;
                copied.id = CueId::fromString (cue.id.toString() + suffix);
                project.cues.push_back (std::move (copied));
            }

            for (const auto& block : stress.scheduleAssignments)
                project.scheduleAssignments.push_back ({ CueId::fromString (block.cueId.toString() + suffix),
                                                         block.startDate, block.endDate });
        }

        return project;
    }

    // A calendar from year 1 to 9999 with 50,000 listed non-working days, on the stress cues.
    Project wholeCalendarProject()
    {
        auto project = ProjectStressTestGenerator::create100CueProject();
        auto calendar = project.getCalendar();
        calendar.setStartDate ({ 1, 1, 1 });
        calendar.setDeadline ({ 9999, 12, 31 });

        std::vector<LocalDate> listed;
        const auto firstDay = ScheduleEngine::daysFromCivil (1, 1, 1);

        for (int k = 0; k < 50000; ++k)
            listed.push_back (ScheduleEngine::civilFromDays (firstDay + 73 * k));

        calendar.setNonWorkingDays (listed);
        project.setCalendar (calendar);
        project.getInfo().startDate = calendar.getStartDate();
        project.getInfo().deadline = calendar.getDeadline();
        return project;
    }

    // One frame of the Project view after an edit: refresh, a layout pass and a full paint of the
    // view with its children, in the main window's size.
    void runRefreshLayoutPaint (benchmark::State& state, const Project& project)
    {
        TimelineDocument document;
        document.newProject (project);
        ProjectModeComponent view (document);
        view.setSize (1224, 732);
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);

        for (auto _ : state)
        {
            view.refresh();
            view.setSize (1224, state.iterations() % 2 == 0 ? 732 : 731);
            juce::Graphics g (image);
            view.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }
} // namespace

static void BM_ProjectViewRefreshLayoutPaint (benchmark::State& state)
{
    runRefreshLayoutPaint (state, projectWithCues (static_cast<int> (state.range (0))));
}
BENCHMARK (BM_ProjectViewRefreshLayoutPaint)->Arg (100)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);

static void BM_ProjectViewRefreshLayoutPaintWholeCalendar (benchmark::State& state)
{
    runRefreshLayoutPaint (state, wholeCalendarProject());
}
BENCHMARK (BM_ProjectViewRefreshLayoutPaintWholeCalendar)->Unit (benchmark::kMillisecond);
