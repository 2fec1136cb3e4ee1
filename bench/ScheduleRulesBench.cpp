#include <benchmark/benchmark.h>

#include "project/ScheduleRules.h"

#include <algorithm>
#include <cstdint>

using namespace quorvel;

namespace
{
    enum CalendarLength
    {
        oneYear = 0,
        tenYears = 1,
        wholeRange = 2  // year 1 to 9999
    };

    // One cue and a calendar whose every weekend is off: the drag's search has runs to jump.
    Project weekendsOffProject (CalendarLength length)
    {
        const LocalDate start = length == wholeRange ? LocalDate { 1, 1, 1 } : LocalDate { 2026, 1, 1 };
        const LocalDate deadline = length == oneYear    ? LocalDate { 2026, 12, 31 }
                                   : length == tenYears ? LocalDate { 2035, 12, 31 }
                                                        : LocalDate { 9999, 12, 31 };
        Project project;
        Cue cue;
        cue.id = CueId::fromString ("cue-0");
        project.addCue (cue);

        ScheduleCalendar calendar;
        calendar.setStartDate (start);
        calendar.setDeadline (deadline);
        calendar.setNonWorkingDays (weekendDatesBetween (start, deadline));
        project.setCalendar (calendar);
        return project;
    }
} // namespace

// The rule behind one move step of a drag: a block of the given length wanted on a weekend, with
// the search as wide as the calendar lays out.
static void BM_NearestValidPlacement (benchmark::State& state)
{
    const auto length = static_cast<CalendarLength> (state.range (0));
    const auto days = static_cast<int> (state.range (1));
    const auto project = weekendsOffProject (length);
    const auto& calendar = project.getCalendar();
    const auto laidOut = static_cast<int> (
        std::min<std::int64_t> (36525, calendar.getDeadline().toDayNumber() - calendar.getStartDate().toDayNumber() + 1));
    const auto firstSaturday = calendar.getNonWorkingDays().front();
    const auto cueId = CueId::fromString ("cue-0");
    int step = 0;

    for (auto _ : state)
    {
        const auto wanted = firstSaturday.plusDays (7 * (++step % 40));
        auto found = findNearestValidPlacement (project, cueId, wanted, days, laidOut);
        benchmark::DoNotOptimize (found);
    }
}

// The weekend toggle's list of dates.
static void BM_WeekendDatesBetween (benchmark::State& state)
{
    const auto project = weekendsOffProject (static_cast<CalendarLength> (state.range (0)));
    const auto& calendar = project.getCalendar();

    for (auto _ : state)
    {
        auto weekends = weekendDatesBetween (calendar.getStartDate(), calendar.getDeadline());
        benchmark::DoNotOptimize (weekends.data());
    }
}

BENCHMARK (BM_NearestValidPlacement)
    ->ArgNames ({ "range", "days" })
    ->Args ({ oneYear, 3 })
    ->Args ({ oneYear, 6 })
    ->Args ({ tenYears, 3 })
    ->Args ({ wholeRange, 3 })
    ->Args ({ wholeRange, 6 })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (BM_WeekendDatesBetween)
    ->ArgNames ({ "range" })
    ->Args ({ oneYear })
    ->Args ({ tenYears })
    ->Args ({ wholeRange })
    ->Unit (benchmark::kMillisecond);
