/*
 * Times a full frame of the project view, from refresh to painted image, for two kinds of load: a
 * growing number of cues, and a calendar of extreme length with many listed days. Both go through
 * the same runner, which loads the project into a document and builds the view once before timing
 * starts.
 */
#include <benchmark/benchmark.h>

#include "../StressProjectCopies.h"

#include "project/ProjectStressTestGenerator.h"
#include "project/ScheduleEngine.h"
#include "project/TimelineDocument.h"
#include "ui/project/ProjectModeComponent.h"

#include <string>

using namespace quorvel;

namespace
{
    // A calendar from year 1 to 9999 with 50,000 listed non-working days, on the stress cues.
    Project wholeCalendarProject()
    {
        auto project = ProjectStressTestGenerator::create100CueProject();
        // This is a copy, so the changes below reach the project only through setCalendar.
        auto calendar = project.getCalendar();
        calendar.setStartDate ({ 1, 1, 1 });
        calendar.setDeadline ({ 9999, 12, 31 });

        std::vector<LocalDate> listed;
        const auto firstDay = LocalDate { 1, 1, 1 }.toDayNumber();

        // A step of 73 days spreads the list over nearly the whole range: the last entry lies 73 *
        // 49,999 = 3,649,927 days after the first, still before the deadline, about 3,652,058 days
        // after it. A step of 74 would run past the end.
        for (int k = 0; k < 50000; ++k)
            listed.push_back (LocalDate::fromDayNumber (firstDay + 73 * k));

        calendar.setNonWorkingDays (listed);
        project.setCalendar (calendar);
        // The project info holds its own start and deadline, which are set here to agree with the
        // calendar.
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
    runRefreshLayoutPaint (state, bench::stressProjectWithCues (static_cast<int> (state.range (0))));
}
BENCHMARK (BM_ProjectViewRefreshLayoutPaint)->Arg (100)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);

static void BM_ProjectViewRefreshLayoutPaintWholeCalendar (benchmark::State& state)
{
    // This benchmark is registered without an argument, so it must not read state.range (0).
    runRefreshLayoutPaint (state, wholeCalendarProject());
}
BENCHMARK (BM_ProjectViewRefreshLayoutPaintWholeCalendar)->Unit (benchmark::kMillisecond);
