/*
 * Measures how long a TimelineDocument takes to edit, undo and redo, and how much heap its undo
 * history holds. runEdits serves all four edit kinds: every round makes one edit, undoes it and
 * redoes it, adds up the three times separately and reports their averages as counters. The memory
 * run makes a thousand edits without undoing them and compares heap readings taken before and
 * after. Both use toggleBlockEnd for schedule edits, which needs an untouched copy of the original
 * blocks to know which way to toggle.
 */
#include <benchmark/benchmark.h>

#include "StressProjectCopies.h"

#include "project/ProjectStressTestGenerator.h"
#include "project/ScheduleEngine.h"
#include "project/TimelineDocument.h"

#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <string>

using namespace quorvel;

namespace
{
    Project makeProject (int cueCount)
    {
        return bench::stressProjectWithCues (cueCount);
    }

    using Clock = std::chrono::steady_clock;

    // A steady clock never jumps back, so an interval cannot come out negative; the double keeps
    // fractions of a microsecond.
    double microsecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::micro> (Clock::now() - start).count();
    }

    // Blocks longer than a day can lose their last day and get it back without breaking a rule.
    std::vector<std::size_t> shrinkableBlocks (const Project& project)
    {
        std::vector<std::size_t> indexes;

        for (std::size_t i = 0; i < project.scheduleAssignments.size(); ++i)
            if (project.scheduleAssignments[i].startDate < project.scheduleAssignments[i].endDate)
                indexes.push_back (i);

        return indexes;
    }

    // Edit n toggles the last day of one block: a project-wide schedule edit touching one block,
    // as a calendar drag does.
    ProjectDocumentResult toggleBlockEnd (TimelineDocument& document, const std::vector<std::size_t>& shrinkable,
                                          const std::vector<ScheduleAssignment>& original, std::size_t n)
    {
        // The list must hold at least one block, as the remainder by zero is undefined. Edits walk
        // through it in turn: with three blocks, n = 0 to 2 shorten them and n = 3 to 5 restore
        // them.
        const auto index = shrinkable[n % shrinkable.size()];
        // The document is given the whole list before and after the edit, so making both copies
        // counts towards the measured edit time.
        auto previous = document.getProject().scheduleAssignments;
        auto next = previous;
        next[index].endDate = next[index].endDate == original[index].endDate
                                  ? ScheduleEngine::addDays (original[index].endDate, -1)
                                  : original[index].endDate;
        return document.replaceProjectScheduleAssignments (std::move (previous), std::move (next), "Resize Block");
    }

    enum class Edit { updateCue, assignCue, projectSchedule, deleteCue };

    void runEdits (benchmark::State& state, Edit kind)
    {
        TimelineDocument document;
        document.newProject (makeProject (static_cast<int> (state.range (0))));
        // This has to be a copy, since the document's own list changes with each edit and could
        // not tell a shortened block from a full one.
        const auto original = document.getProject().scheduleAssignments;
        const auto shrinkable = shrinkableBlocks (document.getProject());
        const auto cueCount = document.getProject().cues.size();
        std::vector<LocalDate> workingDays;

        // Collects the first two working days from the calendar's start. The loop ends only once
        // it has both, so the calendar must contain them.
        for (auto day = document.getProject().calendar.getStartDate(); workingDays.size() < 2; day = ScheduleEngine::addDays (day, 1))
            if (! document.getProject().calendar.isNonWorkingDay (day))
                workingDays.push_back (day);

        double editTime = 0.0, undoTime = 0.0, redoTime = 0.0;
        std::size_t n = 0;

        for (auto _ : state)
        {
            // Stepping by 37 spreads the edits over the project. With 100 cues, n = 3 picks index
            // 111 % 100 = 11, and as 37 and 100 share no factor, each cue is visited before one
            // comes up again.
            const auto& cue = document.getProject().cues[(n * 37) % cueCount];
            auto start = Clock::now();
            ProjectDocumentResult result;

            switch (kind)
            {
                case Edit::updateCue:
                {
                    // The cue is a reference into the document, so the change is made on a copy
                    // and handed in. Putting n in the notes makes each update differ from the
                    // last.
                    auto edited = cue;
                    edited.notes = "Take " + std::to_string (n);
                    result = document.updateCue (edited);
                    break;
                }
                case Edit::assignCue:
                {
                    // Whichever of two working days is not already the cue's only block, so that
                    // every round is a real step.
                    const auto& blocks = document.getProject().scheduleAssignments;
                    // If the cue already has a block starting on the first working day, the second
                    // day is used, so repeated visits to a cue alternate between the two.
                    const auto onFirst = std::count_if (blocks.begin(), blocks.end(), [&cue, &workingDays] (const auto& b)
                                                        { return b.cueId == cue.id && b.startDate == workingDays[0]; });
                    const auto day = workingDays[onFirst > 0 ? 1 : 0];
                    result = document.assignCueToRange (cue.id, day, day);
                    break;
                }
                case Edit::projectSchedule: result = toggleBlockEnd (document, shrinkable, original, n); break;
                case Edit::deleteCue: result = document.removeCue (cue.id); break;
            }

            editTime += microsecondsSince (start);

            // A refused edit must stop the round before undo, which would otherwise take back an
            // earlier step. The explicit break is needed because SkipWithError does not end a
            // range-based loop by itself.
            if (! result.succeeded())
            {
                state.SkipWithError (result.message.c_str());
                break;
            }

            start = Clock::now();
            document.undo();
            undoTime += microsecondsSince (start);

            start = Clock::now();
            document.redo();
            redoTime += microsecondsSince (start);

            // After the redo the cue is gone again. This extra undo is left out of the three
            // counters but is part of the benchmark's own iteration time.
            if (kind == Edit::deleteCue)
                document.undo();  // keep the project's size for the next round

            ++n;
        }

        // The minimum of one avoids dividing by zero when the very first edit fails.
        const auto rounds = static_cast<double> (std::max<std::size_t> (n, 1));
        state.counters["edit_us"] = editTime / rounds;
        state.counters["undo_us"] = undoTime / rounds;
        state.counters["redo_us"] = redoTime / rounds;
    }

    std::size_t heapBytesInUse()
    {
        // glibc counts large blocks that it maps separately in hblkhd and the rest in uordblks. A
        // long block list may land in either, so both are added.
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    // The heap that 1,000 project-wide schedule edits leave held by the undo history, against the
    // size of one copy of the block list (what an undo step holding both whole lists would double).
    void undoHistoryMemory (benchmark::State& state)
    {
        for (auto _ : state)
        {
            TimelineDocument document;
            document.newProject (makeProject (static_cast<int> (state.range (0))));
            const auto original = document.getProject().scheduleAssignments;
            const auto shrinkable = shrinkableBlocks (document.getProject());

            auto heapBefore = heapBytesInUse();
            // Copying the list between two heap readings gives its real cost, allocator overhead
            // included. The DoNotOptimize call at the end keeps the copy from being optimised
            // away.
            const auto listCopy = original;
            const auto listBytes = heapBytesInUse() - heapBefore;

            // A new baseline is taken after the copy, so the list is not counted as history.
            heapBefore = heapBytesInUse();

            for (std::size_t n = 0; n < 1000; ++n)
                if (! toggleBlockEnd (document, shrinkable, original, n).succeeded())
                    state.SkipWithError ("edit refused");

            // Both readings become doubles before the subtraction, so a heap that shrank shows as
            // a negative number instead of wrapping round.
            const auto historyBytes = static_cast<double> (heapBytesInUse()) - static_cast<double> (heapBefore);
            state.counters["blocks"] = static_cast<double> (original.size());
            state.counters["history_bytes"] = historyBytes;
            state.counters["bytes_per_edit"] = historyBytes / 1000.0;
            state.counters["one_list_bytes"] = static_cast<double> (listBytes);
            state.counters["undo_steps"] = document.getUndoManager().getUndoDescriptions().size();
            benchmark::DoNotOptimize (listCopy.data());
        }
    }
} // namespace

static void DocumentUpdateCue (benchmark::State& state) { runEdits (state, Edit::updateCue); }
static void DocumentAssignCue (benchmark::State& state) { runEdits (state, Edit::assignCue); }
static void DocumentProjectSchedule (benchmark::State& state) { runEdits (state, Edit::projectSchedule); }
static void DocumentDeleteCue (benchmark::State& state) { runEdits (state, Edit::deleteCue); }

BENCHMARK (DocumentUpdateCue)->Arg (100)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (DocumentAssignCue)->Arg (100)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (DocumentProjectSchedule)->Arg (100)->Arg (10000)->Unit (benchmark::kMicrosecond);
BENCHMARK (DocumentDeleteCue)->Arg (100)->Arg (10000)->Unit (benchmark::kMicrosecond);
// One iteration is enough, as the body builds its own document and makes all thousand edits; a
// further pass would only overwrite the counters.
BENCHMARK (undoHistoryMemory)->Arg (100)->Arg (10000)->Iterations (1)->Unit (benchmark::kMillisecond);
