#pragma once

#include "export/ExportText.h"
#include "ui/project/CalendarScheduleComponent.h"

#include <cstdint>
#include <string>

// What several of the calendar's source files share. Private to them: no other file includes it.
namespace quorvel::calendar_detail
{
    inline constexpr int rowHeight = 38;
    inline constexpr int headerHeight = CalendarScheduleComponent::dateHeaderHeight;

    // The first and last display rows that the clip touches; none when last < first.
    struct RowSpan
    {
        int first;
        int last;
    };

    inline RowSpan rowsInClip (juce::Rectangle<int> clip, int rows)
    {
        return { juce::jmax (0, (clip.getY() - headerHeight) / rowHeight),
                 juce::jmin (rows - 1, (clip.getBottom() - headerHeight) / rowHeight) };
    }

    inline std::int64_t dayNumberOf (LocalDate date)
    {
        return date.toDayNumber();
    }

    inline juce::String fromModel (const std::string& text)
    {
        return fromModelText (text);
    }

    inline juce::String formatDisplayDate (LocalDate date)
    {
        return dayMonthYearText (date, {});
    }

    inline bool comesBeforeInBlockOrder (const ScheduleAssignment& a, const ScheduleAssignment& b)
    {
        if (a.startDate != b.startDate)
            return a.startDate < b.startDate;

        return a.endDate < b.endDate;
    }
} // namespace quorvel::calendar_detail
