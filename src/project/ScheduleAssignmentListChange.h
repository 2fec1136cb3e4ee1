#pragma once

#include "core/ScheduleAssignment.h"

#include <cstddef>
#include <vector>

namespace quorvel
{

// The difference between two schedule block lists as the blocks taken out of the first and the
// blocks put into the second, each with its position. An undo step that keeps this instead of both
// whole lists costs memory in proportion to what the edit changed, not to the size of the project.
class ScheduleAssignmentListChange
{
public:
    ScheduleAssignmentListChange() = default;
    ScheduleAssignmentListChange (const std::vector<ScheduleAssignment>& before,
                                  const std::vector<ScheduleAssignment>& after);

    // Whether a list can be the side the change starts from: the right length, and the changed
    // places hold the recorded blocks. The unchanged places are not compared.
    bool matchesBefore (const std::vector<ScheduleAssignment>& list) const;
    bool matchesAfter (const std::vector<ScheduleAssignment>& list) const;

    // Only meaningful for a list that matches the side the change starts from.
    std::vector<ScheduleAssignment> applyForwards (const std::vector<ScheduleAssignment>& before) const;
    std::vector<ScheduleAssignment> applyBackwards (const std::vector<ScheduleAssignment>& after) const;

    std::size_t getNumRecordedBlocks() const { return removed.size() + inserted.size(); }

    struct PlacedBlock
    {
        std::size_t position = 0;
        ScheduleAssignment block;
    };

private:
    std::size_t beforeSize = 0;
    std::size_t afterSize = 0;
    std::vector<PlacedBlock> removed;   // positions in the list before, ascending
    std::vector<PlacedBlock> inserted;  // positions in the list after, ascending
};

} // namespace quorvel
