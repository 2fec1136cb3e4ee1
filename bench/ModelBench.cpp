/*
 * Times two model operations that grow with project size: sorting cues into cue order, and
 * checking schedules against a five-year calendar. The inputs come from two generators that build
 * the same data on every run, outside the timed loops. One schedule benchmark checks a project
 * with 200 short blocks, the other a single block as long as the calendar together with a
 * working-day count over the same range.
 */
#include <benchmark/benchmark.h>

#include "core/CueOrder.h"
#include "project/ScheduleEngine.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace quorvel;

namespace
{
    // Cue numbers in the shapes editors use, shuffled with a fixed seed so each run sorts the same input.
    std::vector<Cue> makeShuffledCues (int count)
    {
        // The seed fixes the generator's numbers, but std::shuffle may turn them into a different
        // order under another standard library, so compare timings within one toolchain.
        std::mt19937 random (20261214);
        std::vector<Cue> cues;
        cues.reserve (static_cast<std::size_t> (count));

        for (int i = 0; i < count; ++i)
        {
            Cue cue;
            cue.id = CueId ("cue-" + std::to_string (i));
            cue.reelNumber = 1 + i % 6;
            // Six cues in a row share a number, one on each reel, and the numbers start over after
            // 2,400 cues. Cues 5 and 2405 therefore both become "6M1", which leaves the comparison
            // ties to settle by other means.
            const auto number = std::to_string (1 + (i / 6) % 400);

            // The four shapes alternate: i = 7 gives "2M2.1 alt", i = 8 "R3 C2A", i = 9 "4M2" and
            // i = 10 a bare "2".
            switch (i % 4)
            {
                case 0: cue.cueNumber = "R" + std::to_string (cue.reelNumber) + " C" + number + "A"; break;
                case 1: cue.cueNumber = std::to_string (cue.reelNumber) + "M" + number; break;
                case 2: cue.cueNumber = number; break;
                default: cue.cueNumber = std::to_string (cue.reelNumber) + "M" + number + ".1 alt"; break;
            }

            // Names that share a number can differ in letter case alone.
            cue.cueName = (i % 2 == 0 ? "Main Title " : "main title ") + std::to_string (i % 17);
            cues.push_back (std::move (cue));
        }

        std::shuffle (cues.begin(), cues.end(), random);
        return cues;
    }

    // Five years of work with weekends and a few holidays listed, and a year of blocks for 200 cues.
    Project makeFiveYearProject()
    {
        Project project;
        ScheduleCalendar calendar;
        calendar.setStartDate ({ 2026, 1, 1 });
        calendar.setDeadline ({ 2030, 12, 31 });

        std::vector<LocalDate> nonWorking;

        for (const auto& day : ScheduleEngine::enumerateDates (calendar.getStartDate(), calendar.getDeadline()))
        {
            // The comparison takes in saturday and whatever weekday is ordered after it, so it
            // depends on the enumerator order. The second part adds the eight days from 24
            // December each year.
            if (day.weekday() >= Weekday::saturday || (day.month == 12 && day.day >= 24))
                nonWorking.push_back (day);
        }

        calendar.setNonWorkingDays (nonWorking);
        project.setCalendar (calendar);

        for (int i = 0; i < 200; ++i)
        {
            Cue cue;
            cue.id = CueId ("cue-" + std::to_string (i));
            project.addCue (cue);

            // Starts are 9 days apart while a block covers 13 days, counting both ends, so
            // neighbours overlap: the first runs from 1 to 13 January and the second from 10 to 22
            // January. The last one ends in December 2030, before the deadline.
            const auto start = ScheduleEngine::addDays (calendar.getStartDate(), i * 9);
            project.addScheduleAssignment ({ cue.id, start, ScheduleEngine::addDays (start, 12) });
        }

        return project;
    }
} // namespace

static void stableSortTenThousandCuesInCueOrder (benchmark::State& state)
{
    const auto shuffled = makeShuffledCues (10000);

    for (auto _ : state)
    {
        // Each pass needs a fresh copy, or all but the first would sort a list already in order.
        // The copying is part of the measured time.
        auto cues = shuffled;
        std::stable_sort (cues.begin(), cues.end(), cueComesBeforeInCueOrder);
        benchmark::DoNotOptimize (cues.data());
    }
}
BENCHMARK (stableSortTenThousandCuesInCueOrder)->Unit (benchmark::kMillisecond);

static void validateScheduleOnFiveYearCalendar (benchmark::State& state)
{
    const auto project = makeFiveYearProject();
    const ScheduleEngine engine;

    for (auto _ : state)
        benchmark::DoNotOptimize (engine.validateProjectSchedule (project));
}
BENCHMARK (validateScheduleOnFiveYearCalendar)->Unit (benchmark::kMicrosecond);

static void validateFiveYearBlockOnFiveYearCalendar (benchmark::State& state)
{
    auto project = makeFiveYearProject();
    const auto& calendar = project.getCalendar();
    // The block spans the whole calendar and is not added to the project, so it is checked as a
    // candidate next to the 200 existing ones.
    const ScheduleAssignment block { project.getCues().front().id, calendar.getStartDate(), calendar.getDeadline() };
    const ScheduleEngine engine;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (engine.validateAssignment (project, block));
        benchmark::DoNotOptimize (ScheduleEngine::countWorkingDays (project, calendar.getStartDate(), calendar.getDeadline()));
    }
}
BENCHMARK (validateFiveYearBlockOnFiveYearCalendar)->Unit (benchmark::kMicrosecond);
