#include <benchmark/benchmark.h>

#include "ui/project/CalendarScheduleComponent.h"

#include <fstream>
#include <string>

using namespace quorvel;

namespace
{
    enum CalendarLength
    {
        oneYear = 0,
        hundredYears = 1,
        wholeRange = 2  // year 1 to 9999
    };

    // Cues with a block every few days, completed and difficult ones mixed, and a listed
    // non-working day every week of the range.
    Project calendarProject (CalendarLength length, int cueCount)
    {
        const LocalDate start = length == wholeRange ? LocalDate { 1, 1, 1 } : LocalDate { 2026, 1, 1 };
        const LocalDate deadline = length == oneYear    ? LocalDate { 2026, 12, 31 }
                                   : length == hundredYears ? LocalDate { 2125, 12, 31 }
                                                        : LocalDate { 9999, 12, 31 };
        Project project;
        project.info.projectName = "Bench";
        project.info.startDate = start;
        project.info.deadline = deadline;

        ScheduleCalendar calendar;
        calendar.setStartDate (start);
        calendar.setDeadline (deadline);
        std::vector<LocalDate> nonWorking;

        for (int k = 0; k < 50000; ++k)
        {
            const auto day = start.plusDays (7 * k + 5);

            if (day > deadline)
                break;

            nonWorking.push_back (day);
        }

        calendar.setNonWorkingDays (nonWorking);
        project.setCalendar (calendar);

        for (int i = 0; i < cueCount; ++i)
        {
            Cue cue;
            cue.id = CueId::fromString ("cue-" + std::to_string (i));
            cue.cueNumber = std::to_string (i / 10 + 1) + "M" + std::to_string (i % 10 + 1);
            cue.cueName = "Cue " + std::to_string (i);
            cue.reelNumber = 1 + i % 6;
            cue.durationSeconds = 30.0 + i % 90;
            cue.difficulty = static_cast<CueDifficulty> (i % 3);
            cue.status = i % 5 == 0 ? CueStatus::completed : CueStatus::inProgress;
            project.addCue (cue);

            const auto first = start.plusDays ((i * 3) % 300);
            project.addScheduleAssignment ({ cue.id, first, first.plusDays (2) });
        }

        // Cue 0 also has a block in the range's last fortnight, clear of the non-working days.
        auto offset = deadline.toDayNumber() - start.toDayNumber() - 12;

        while (offset % 7 != 6)
            --offset;

        if (cueCount > 0)
            project.addScheduleAssignment ({ project.getCues().front().id, start.plusDays (offset), start.plusDays (offset + 2) });

        return project;
    }

    // Days from the range's start to cue 0's block at its end.
    std::int64_t lastBlockOffset (const Project& project)
    {
        return project.getScheduleAssignments().back().startDate.toDayNumber() - project.getCalendar().getStartDate().toDayNumber();
    }

    juce::Viewport& timelineViewportOf (juce::Component& calendar)
    {
        juce::Viewport* last = nullptr;

        for (auto* child : calendar.getChildren())
            if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                last = viewport;

        return *last;
    }

    // Scrolls to the deadline as a drag of the day grid's scroll bar to its right end would.
    void scrollToEnd (juce::Component& calendar)
    {
        auto& viewport = timelineViewportOf (calendar);

        for (auto* child : viewport.getChildren())
            if (auto* bar = dynamic_cast<juce::ScrollBar*> (child))
                if (! bar->isVertical() && bar != &viewport.getHorizontalScrollBar())
                    bar->setCurrentRangeStart (bar->getMaximumRangeLimit(), juce::sendNotificationSync);
    }

    // The calendar as the Project view embeds it (header hidden), with a 1208 x 446 day grid.
    struct CalendarFrame
    {
        explicit CalendarFrame (const Project& project)
        {
            document.newProject (project);
            calendar = std::make_unique<CalendarScheduleComponent> (document);
            calendar->setHeaderVisible (false);
            calendar->setSize (1208 + CalendarScheduleComponent::cueColumnWidth + 1 + 6, 446 + 4);
        }

        void paintVisible()
        {
            auto& viewport = timelineViewportOf (*calendar);
            const auto area = viewport.getViewArea();
            {
                juce::Graphics g (timelineImage);
                g.setOrigin (-area.getPosition());
                g.reduceClipRegion (area);
                viewport.getViewedComponent()->paintEntireComponent (g, false);
            }
            {
                juce::Graphics g (columnImage);
                calendar->paintEntireComponent (g, true);
            }
        }

        TimelineDocument document;
        std::unique_ptr<CalendarScheduleComponent> calendar;
        juce::Image timelineImage { juce::Image::ARGB, 1208, 446, true };
        juce::Image columnImage { juce::Image::ARGB, 1485, 450, true };
    };

    double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return static_cast<double> (resident) * 4096.0 / (1024.0 * 1024.0);
    }

    juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, juce::Point<float> press, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, now, press, now, 1, dragged);
    }
} // namespace

// One frame after an edit elsewhere: the owner's refresh, then a paint of what the viewport shows,
// scrolled to the deadline.
static void BM_CalendarRefreshAndPaint (benchmark::State& state)
{
    const auto project = calendarProject (static_cast<CalendarLength> (state.range (0)), static_cast<int> (state.range (1)));
    const auto before = residentMegabytes();
    CalendarFrame frame (project);
    scrollToEnd (*frame.calendar);

    for (auto _ : state)
    {
        frame.calendar->refresh();
        frame.paintVisible();
        benchmark::ClobberMemory();
    }

    state.counters["laidOutDays"] = frame.calendar->getLaidOutDayCount();
    state.counters["calendarMB"] = residentMegabytes() - before;
}

// One accepted drag step of a block in the range's last fortnight: the in-place write, the rebuilt
// model and the repaint.
static void BM_CalendarDragStep (benchmark::State& state)
{
    const auto project = calendarProject (static_cast<CalendarLength> (state.range (0)), static_cast<int> (state.range (1)));
    CalendarFrame frame (project);
    scrollToEnd (*frame.calendar);
    auto& viewport = timelineViewportOf (*frame.calendar);
    auto& timeline = *viewport.getViewedComponent();

    // Press in the middle day of cue 0's last block and move it one day and back, alternately. At
    // the grid's end the view's right edge is the deadline's.
    const auto width = frame.calendar->getDayWidth();
    const auto daysAfterMiddle = frame.calendar->getLaidOutDayCount() - 1 - (lastBlockOffset (project) + 1);
    const juce::Point<float> press (static_cast<float> (viewport.getViewArea().getRight())
                                        - (static_cast<float> (daysAfterMiddle) + 0.5f) * width,
                                    42.0f + 19.0f);
    timeline.mouseDown (mouseAt (timeline, press, press, false));
    int step = 0;

    for (auto _ : state)
    {
        const auto target = press.translated ((++step % 2 == 0 ? 0.0f : 1.0f) * width, 0.0f);
        timeline.mouseDrag (mouseAt (timeline, target, press, true));
        frame.paintVisible();
        benchmark::ClobberMemory();
    }

    state.counters["blockMoved"] = frame.document.isDirty() ? 1 : 0;
    timeline.mouseUp (mouseAt (timeline, press, press, true));
}

BENCHMARK (BM_CalendarRefreshAndPaint)
    ->ArgNames ({ "range", "cues" })
    ->Args ({ oneYear, 100 })
    ->Args ({ oneYear, 10000 })
    ->Args ({ hundredYears, 100 })
    ->Args ({ hundredYears, 10000 })
    ->Args ({ wholeRange, 100 })
    ->Args ({ wholeRange, 10000 })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_CalendarDragStep)
    ->ArgNames ({ "range", "cues" })
    ->Args ({ oneYear, 100 })
    ->Args ({ oneYear, 10000 })
    ->Args ({ hundredYears, 100 })
    ->Args ({ hundredYears, 10000 })
    ->Args ({ wholeRange, 100 })
    ->Args ({ wholeRange, 10000 })
    ->Unit (benchmark::kMillisecond);
