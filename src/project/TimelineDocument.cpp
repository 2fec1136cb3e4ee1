/*
 * Holds one project with its file, its flags and its undo history, and carries out the edits made
 * to it. An undoable edit checks its input and hands an action bound to this document to
 * performEdit; several return early, leaving no step, when nothing would change. The methods
 * ending in Direct change the project themselves, add nothing to the history and mark the document
 * dirty. Of these, the restore ones check less than the update and replace ones, so that earlier
 * states can come back. A failure noted during undo or redo ends up in lastUndoRedoResult.
 */
#include "project/TimelineDocument.h"

#include "project/AddCueUndoableAction.h"
#include "project/ProjectValueComparison.h"
#include "project/RemoveCueUndoableAction.h"
#include "project/ReplaceCueScheduleUndoableAction.h"
#include "project/ReplaceProjectScheduleUndoableAction.h"
#include "project/ScheduleEngine.h"
#include "project/UpdateCueUndoableAction.h"
#include "project/UpdateProjectInfoUndoableAction.h"
#include "project/UpdateScheduleCalendarUndoableAction.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_set>

namespace quorvel
{

namespace
{
    using Blocks = std::vector<ScheduleAssignment>;

    // Refusals made here share one error code, so only the message and details tell them apart.
    ProjectDocumentResult invalid (std::string message, std::vector<std::string> details = {})
    {
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData, std::move (message),
                                               std::move (details));
    }

    bool hasVisibleText (const std::string& text)
    {
        // A text of only spaces, tabs and line breaks counts as blank, like an empty one.
        return text.find_first_not_of (" \t\r\n") != std::string::npos;
    }

    // Blocks with an invalid range are taken too, so the list used as the earlier state matches
    // what the project held.
    Blocks blocksOfCue (const Project& project, const CueId& cueId)
    {
        Blocks blocks;

        for (const auto& block : project.scheduleAssignments)
            if (block.cueId == cueId)
                blocks.push_back (block);

        return blocks;
    }

    // The iterator is good only until the cue list next changes; end() means the id isn't there.
    std::vector<Cue>::iterator findCue (Project& project, const CueId& cueId)
    {
        return std::find_if (project.cues.begin(), project.cues.end(),
                             [&cueId] (const Cue& cue) { return cue.id == cueId; });
    }

    // The other cues' blocks keep their order, which the recorded positions used by the restore
    // methods depend on. cueId must not refer to an id inside this list, since its elements move
    // while the comparison runs.
    void removeBlocksOfCue (Project& project, const CueId& cueId)
    {
        auto& blocks = project.scheduleAssignments;
        blocks.erase (std::remove_if (blocks.begin(), blocks.end(),
                                      [&cueId] (const ScheduleAssignment& block) { return block.cueId == cueId; }),
                      blocks.end());
    }

    // Whether two blocks of one cue share a date; every block must already have a valid range.
    // Sorting by cue and start and carrying each cue's latest end finds any overlap in n log n
    // instead of comparing every pair.
    bool haveOverlap (const Blocks& blocks)
    {
        // Positions are sorted instead of blocks, so the caller's list keeps its order.
        std::vector<std::size_t> order (blocks.size());
        std::iota (order.begin(), order.end(), std::size_t { 0 });
        std::sort (order.begin(), order.end(), [&blocks] (std::size_t a, std::size_t b)
        {
            if (blocks[a].cueId != blocks[b].cueId)
                return blocks[a].cueId < blocks[b].cueId;

            return blocks[a].startDate < blocks[b].startDate;
        });

        LocalDate latestEnd;

        for (std::size_t i = 0; i < order.size(); ++i)
        {
            const auto& block = blocks[order[i]];

            if (i > 0 && block.cueId == blocks[order[i - 1]].cueId)
            {
                // A shared day is an overlap and the next day is not: after a block from 1 to 3, a
                // start on 3 is caught and a start on 4 passes.
                if (block.startDate <= latestEnd)
                    return true;

                latestEnd = std::max (latestEnd, block.endDate);
            }
            else
            {
                // The first block of another cue starts afresh, so blocks of different cues may
                // share days.
                latestEnd = block.endDate;
            }
        }

        return false;
    }

    // Views of the project's own id texts: valid while the cue list is not changed.
    std::unordered_set<std::string_view> cueIdsOf (const Project& project)
    {
        std::unordered_set<std::string_view> ids;
        ids.reserve (project.cues.size());

        for (const auto& cue : project.cues)
            ids.insert (cue.id.toString());

        return ids;
    }

    // The cue at `cueIndex` with its blocks and where each of them stands in the block list.
    void takeSnapshot (const Project& project, std::size_t cueIndex, TimelineDocument::RemovedCueSnapshot& snapshot)
    {
        const auto& cueId = project.cues[cueIndex].id;
        snapshot.cue = project.cues[cueIndex];
        snapshot.cueIndex = cueIndex;
        // Cleared first, so a snapshot used before doesn't keep its old blocks.
        snapshot.assignments.clear();
        snapshot.assignmentIndexes.clear();

        // Going forward through the list leaves the indexes in ascending order, which
        // restoreRemovedCueDirect needs.
        for (std::size_t i = 0; i < project.scheduleAssignments.size(); ++i)
        {
            if (project.scheduleAssignments[i].cueId == cueId)
            {
                snapshot.assignments.push_back (project.scheduleAssignments[i]);
                snapshot.assignmentIndexes.push_back (i);
            }
        }
    }

    const char* const overlapMessage = "Schedule blocks for the same cue cannot overlap.";
} // namespace

//==============================================================================
TimelineDocument::TimelineDocument() = default;

TimelineDocument::TimelineDocument (ProjectFileService service) : fileService (std::move (service)) {}

// Counted anew from the project at each call, so edits have no totals to keep up to date here.
ScheduleStats TimelineDocument::calculateScheduleStats() const
{
    return ScheduleEngine().calculateStats (project);
}

// Called once a change has gone through, so a refused edit leaves the flags alone. It also opens a
// document that had no project open.
void TimelineDocument::markOpenAndDirty()
{
    projectOpen = true;
    dirty = true;
}

//==============================================================================
ProjectDocumentResult TimelineDocument::newProject (Project newProject)
{
    // The recorded steps belong to the previous project, so they are dropped before it is
    // replaced.
    undoManager.clearUndoHistory();
    project = std::move (newProject);
    file = juce::File();
    // Not dirty although nothing has been written yet; neverSaved records that separately.
    dirty = false;
    loadedFromFile = false;
    neverSaved = true;
    projectOpen = true;
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::openProject (const juce::File& fileToOpen)
{
    // Loading into a local first means that a failed load leaves the current project, its file and
    // its history as they were.
    auto loaded = fileService.loadProject (fileToOpen);

    if (! loaded.succeeded())
        return loaded.result;

    undoManager.clearUndoHistory();
    project = std::move (loaded.project);
    file = fileToOpen;
    dirty = false;
    loadedFromFile = true;
    neverSaved = false;
    projectOpen = true;
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::saveProject()
{
    if (! hasFilePath())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::missingFilePath,
                                               "Project has not been saved to a file yet.", {});

    return saveProjectAs (file);
}

ProjectDocumentResult TimelineDocument::saveProjectAs (const juce::File& target)
{
    // The file and flags change only after the write succeeds, so a failed save under a new name
    // keeps the old file and the dirty state. The undo history is kept either way.
    auto saved = fileService.saveProject (project, target);

    if (! saved.succeeded())
        return saved;

    file = target;
    dirty = false;
    loadedFromFile = true;
    neverSaved = false;
    projectOpen = true;
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::closeProject()
{
    // The dirty flag isn't consulted: unsaved changes are gone after this, so the caller has to
    // deal with them first.
    undoManager.clearUndoHistory();
    project = Project();
    file = juce::File();
    dirty = false;
    loadedFromFile = false;
    neverSaved = true;
    projectOpen = false;
    return ProjectDocumentResult::success();
}

void TimelineDocument::setProject (Project newProject)
{
    // Unlike newProject, this keeps the file, the neverSaved flag and the undo history, and the
    // new content counts as an unsaved change.
    project = std::move (newProject);
    markOpenAndDirty();
}

//==============================================================================
bool TimelineDocument::undo()
{
    return replayStep (true);
}

bool TimelineDocument::redo()
{
    return replayStep (false);
}

// Keeps a failure until replayStep or performEdit clears it, so a later success within the same
// step can't hide it.
bool TimelineDocument::noteReplayResult (const ProjectDocumentResult& result)
{
    if (! result.succeeded())
        replayFailure = result;

    return result.succeeded();
}

bool TimelineDocument::replayStep (bool backwards)
{
    // With nothing to undo or redo, the call returns false while this stays a success; a step that
    // failed returns false with a failure here. Callers need both to tell the two apart.
    lastUndoRedoResult = ProjectDocumentResult::success();

    if (backwards ? ! undoManager.canUndo() : ! undoManager.canRedo())
        return false;

    // Read before the replay, because afterwards the undo manager's description belongs to another
    // step.
    auto stepName = (backwards ? undoManager.getUndoDescription() : undoManager.getRedoDescription()).toStdString();
    // Drops any older note, so that a failure found below comes from this step.
    replayFailure.reset();

    if (backwards)
        undoManager.undo();
    else
        undoManager.redo();

    if (replayFailure.has_value())
    {
        // The undo manager reports a step whose replay failed as done and drops the whole history.
        // The project is untouched (every direct operation checks before it changes anything), so
        // the caller hears of a failure instead, with the reason as details.
        std::vector<std::string> details { replayFailure->message };
        // The reason's own message comes first and its details follow, so the general message
        // below loses nothing.
        details.insert (details.end(), replayFailure->details.begin(), replayFailure->details.end());
        replayFailure.reset();

        if (stepName.empty())
            stepName = "The last change";

        // Undoing a step named Add Cue would give "Add Cue could not be undone."
        lastUndoRedoResult = invalid (stepName + (backwards ? " could not be undone." : " could not be redone."),
                                      std::move (details));
        return false;
    }

    // An undo that leads back to the saved content still makes the document dirty, as the content
    // isn't compared with the file.
    markOpenAndDirty();
    return true;
}

//==============================================================================
ProjectDocumentResult TimelineDocument::validateProjectInfo (const ProjectInfo& info)
{
    if (! hasVisibleText (info.projectName))
        return invalid ("Project name is required.");

    if (info.reels < 1)
        return invalid ("Number of reels must be at least 1.");

    // NaN and infinity are turned away along with zero and negative rates.
    if (info.fps.label.empty() || ! std::isfinite (info.fps.framesPerSecond) || ! (info.fps.framesPerSecond > 0.0))
        return invalid ("FPS selection is invalid.");

    if (! info.startDate.isValid())
        return invalid ("Start date must use DD-MM-YYYY format.");

    if (! info.deadline.isValid())
        return invalid ("Deadline must use DD-MM-YYYY format.");

    // Compared only once both dates are known to be valid. A project of a single day, with both
    // dates equal, passes.
    if (info.deadline < info.startDate)
        return invalid ("Deadline must be on or after the start date.");

    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::validateCueForDocument (const Cue& cue, bool allowExistingId) const
{
    if (! cue.id.isValid())
        return invalid ("Cue ID is required.");

    if (! hasVisibleText (cue.cueName))
        return invalid ("Cue name is required.");

    // Zero is accepted; NaN and infinity are not.
    if (! std::isfinite (cue.durationSeconds) || cue.durationSeconds < 0.0)
        return invalid ("Cue duration must be a valid non-negative value.");

    // An edited cue finds itself once, which is allowed; a second cue with that id is not. Finding
    // no match passes here too, so the methods that edit a cue look it up themselves.
    const auto sameId = std::count_if (project.cues.begin(), project.cues.end(),
                                       [&cue] (const Cue& other) { return other.id == cue.id; });

    if (sameId > (allowExistingId ? 1 : 0))
        return invalid ("Cue ID duplicates an existing project cue.", { cue.id.toString() });

    return ProjectDocumentResult::success();
}

// An empty list passes when the id is valid, which lets a schedule be cleared. Checking stops at
// the first block that is refused.
ProjectDocumentResult TimelineDocument::validateCueScheduleAssignments (const CueId& cueId, const Blocks& blocks) const
{
    if (! cueId.isValid())
        return invalid ("Cue ID is required before a schedule can be updated.");

    const ScheduleEngine engine;

    for (const auto& block : blocks)
    {
        if (block.cueId != cueId)
            return invalid ("Schedule blocks must belong to the selected cue.");

        const auto checked = engine.validateAssignment (project, block);

        if (! checked.succeeded())
            return toDocumentResult (checked);
    }

    // Comes after the loop because haveOverlap counts on each block having a valid range.
    if (haveOverlap (blocks))
        return invalid (overlapMessage);

    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::validateScheduleAssignments (const Blocks& blocks) const
{
    // The schedule rules look at the project only for its calendar and for whether the block's cue
    // exists. Checking each block against a stand-in project that holds the calendar and, when the
    // cue exists, one cue of that id gives the same messages while every cue is looked up once in a
    // set, so a list of thousands of blocks is not checked against thousands of cues each.
    const auto cueIds = cueIdsOf (project);

    Project withCue;
    withCue.calendar = project.calendar;
    // One cue has to exist here, since its id is overwritten for each block below; withoutCue
    // keeps an empty cue list, so the engine itself reports the unknown cue.
    withCue.cues.resize (1);
    Project withoutCue;
    withoutCue.calendar = project.calendar;
    const ScheduleEngine engine;

    for (const auto& block : blocks)
    {
        const auto cueExists = cueIds.count (block.cueId.toString()) > 0;

        if (cueExists)
            withCue.cues.front().id = block.cueId;

        const auto checked = engine.validateAssignment (cueExists ? withCue : withoutCue, block);

        if (! checked.succeeded())
            return toDocumentResult (checked);
    }

    if (haveOverlap (blocks))
        return invalid (overlapMessage);

    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::toDocumentResult (const ScheduleResult& scheduleResult)
{
    if (scheduleResult.succeeded())
        return ProjectDocumentResult::success();

    std::vector<std::string> details;

    for (const auto& error : scheduleResult.errors)
        details.push_back (error.message);

    // The first error becomes the message and is also the first detail, so two errors give two
    // details. A failed result has to hold at least one error, as front() on an empty list is
    // undefined.
    return invalid (scheduleResult.errors.front().message, std::move (details));
}

//==============================================================================
ProjectDocumentResult TimelineDocument::performEdit (const juce::String& transactionName, juce::UndoableAction* action,
                                                     const char* failureMessage)
{
    // A transaction of its own makes each edit one undo step.
    undoManager.beginNewTransaction (transactionName);
    // The undo manager takes ownership of action and deletes it if it fails, so the pointer must
    // not be used after this call.
    const auto performed = undoManager.perform (action);
    // A failure noted while the action ran is dropped here; the caller gets failureMessage
    // instead.
    replayFailure.reset();

    if (! performed)
        return invalid (failureMessage);

    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::updateProjectInfo (const ProjectInfo& info)
{
    auto checked = validateProjectInfo (info);

    if (! checked.succeeded())
        return checked;

    const auto& calendar = project.calendar;

    // The start date and deadline are held by both the info and the calendar, so equal info alone
    // doesn't prove that there is nothing to do.
    if (sameProjectInfo (project.info, info) && calendar.getStartDate() == info.startDate
        && calendar.getDeadline() == info.deadline)
    {
        // An unchanged edit opens the document but adds no undo step and doesn't make it dirty.
        projectOpen = true;
        return ProjectDocumentResult::success();
    }

    // The calendar's own dates go in beside the old info because the two may differ, and the
    // earlier state consists of both.
    return performEdit ("Update Project Info",
                        new UpdateProjectInfoUndoableAction (*this, project.info, info, calendar.getStartDate(),
                                                             calendar.getDeadline()),
                        "Project info could not be updated.");
}

ProjectDocumentResult TimelineDocument::updateScheduleCalendar (const ScheduleCalendar& calendar)
{
    if (! calendar.hasValidDateRange())
        return invalid ("Project schedule calendar has an invalid date range.");

    if (sameScheduleCalendar (project.calendar, calendar))
    {
        projectOpen = true;
        return ProjectDocumentResult::success();
    }

    // The mirror of updateProjectInfo: the info's dates go in beside the old calendar, since a
    // calendar change writes to them as well.
    return performEdit ("Update Working Days",
                        new UpdateScheduleCalendarUndoableAction (*this, project.calendar, calendar,
                                                                  project.info.startDate, project.info.deadline),
                        "Project working days could not be updated.");
}

ProjectDocumentResult TimelineDocument::addCue (Cue cue)
{
    // Checked before an action is made, so the caller gets the exact reason; a failure inside
    // performEdit gives just the general message.
    auto checked = validateCueForDocument (cue, false);

    if (! checked.succeeded())
        return checked;

    return performEdit ("Add Cue", new AddCueUndoableAction (*this, std::move (cue)),
                        "Cue could not be added to the project.");
}

ProjectDocumentResult TimelineDocument::removeCue (const CueId& cueId)
{
    if (! cueId.isValid())
        return invalid ("Cue ID is required before a cue can be removed.");

    const auto position = findCue (project, cueId);

    if (position == project.cues.end())
        return invalid ("Cue could not be removed because the cue ID was not found.", { cueId.toString() });

    // The snapshot is read from the project without changing it, so a refused or failed removal
    // leaves the project exactly as it was.
    RemovedCueSnapshot snapshot;
    takeSnapshot (project, static_cast<std::size_t> (position - project.cues.begin()), snapshot);

    return performEdit ("Delete Cue", new RemoveCueUndoableAction (*this, std::move (snapshot)),
                        "Cue could not be removed from the project.");
}

ProjectDocumentResult TimelineDocument::updateCue (const Cue& cue)
{
    auto checked = validateCueForDocument (cue, true);

    if (! checked.succeeded())
        return checked;

    const auto current = findCue (project, cue.id);

    if (current == project.cues.end())
        return invalid ("Cue could not be updated because the cue ID was not found.", { cue.id.toString() });

    // A cue equal to the stored one adds no step, so undo doesn't gain an entry with no visible
    // effect.
    if (sameCue (*current, cue))
        return ProjectDocumentResult::success();

    return performEdit ("Edit Cue", new UpdateCueUndoableAction (*this, *current, cue), "Cue could not be updated.");
}

ProjectDocumentResult TimelineDocument::assignCueToRange (const CueId& cueId, LocalDate start, LocalDate end)
{
    const ScheduleAssignment block { cueId, start, end };
    auto checked = toDocumentResult (ScheduleEngine().validateAssignment (project, block));

    if (! checked.succeeded())
        return checked;

    // The new block takes the place of all the cue's blocks, so the whole earlier list is handed
    // to the action.
    auto previous = blocksOfCue (project, cueId);

    // Skipped only when the cue has exactly this one block. With a second block there is still
    // something to replace, even if one of them already matches.
    if (previous.size() == 1 && previous.front().startDate == start && previous.front().endDate == end)
        return ProjectDocumentResult::success();

    return performEdit ("Assign Cue Schedule",
                        new ReplaceCueScheduleUndoableAction (*this, cueId, std::move (previous), { block }),
                        "Cue schedule could not be assigned.");
}

ProjectDocumentResult TimelineDocument::assignCueToDate (const CueId& cueId, LocalDate date)
{
    return assignCueToRange (cueId, date, date);
}

ProjectDocumentResult TimelineDocument::removeCueSchedule (const CueId& cueId)
{
    auto previous = blocksOfCue (project, cueId);

    // An id that no block carries succeeds with nothing changed and no undo step.
    if (previous.empty())
        return ProjectDocumentResult::success();

    return performEdit ("Remove Cue Schedule",
                        new ReplaceCueScheduleUndoableAction (*this, cueId, std::move (previous), {}),
                        "Cue schedule could not be removed.");
}

ProjectDocumentResult TimelineDocument::replaceCueScheduleAssignments (const CueId& cueId, Blocks next,
                                                                       const juce::String& transactionName)
{
    return replaceCueScheduleAssignments (cueId, blocksOfCue (project, cueId), std::move (next), transactionName);
}

ProjectDocumentResult TimelineDocument::replaceCueScheduleAssignments (const CueId& cueId, Blocks previous, Blocks next,
                                                                       const juce::String& transactionName)
{
    auto checked = validateCueScheduleAssignments (cueId, next);

    if (! checked.succeeded())
        return checked;

    // previous is the caller's account of the state before the edit and isn't checked against the
    // project. When it equals next no action runs, whatever the project holds at that moment.
    if (sameScheduleAssignments (previous, next))
    {
        projectOpen = true;
        return ProjectDocumentResult::success();
    }

    return performEdit (transactionName.isEmpty() ? juce::String ("Update Cue Schedule") : transactionName,
                        new ReplaceCueScheduleUndoableAction (*this, cueId, std::move (previous), std::move (next)),
                        "Cue schedule could not be updated.");
}

ProjectDocumentResult TimelineDocument::replaceProjectScheduleAssignments (Blocks previous, Blocks next,
                                                                           const juce::String& transactionName)
{
    // next is the schedule of the whole project, so a cue left out of it ends up with no blocks.
    auto checked = validateScheduleAssignments (next);

    if (! checked.succeeded())
        return checked;

    if (sameScheduleAssignments (previous, next))
    {
        projectOpen = true;
        return ProjectDocumentResult::success();
    }

    return performEdit (transactionName.isEmpty() ? juce::String ("Update Project Schedule") : transactionName,
                        new ReplaceProjectScheduleUndoableAction (*this, std::move (previous), std::move (next)),
                        "Project schedule could not be updated.");
}

//==============================================================================
ProjectDocumentResult TimelineDocument::addCueDirect (Cue cue)
{
    return insertCueDirect (std::move (cue), project.cues.size());
}

ProjectDocumentResult TimelineDocument::insertCueDirect (Cue cue, std::size_t index)
{
    auto checked = validateCueForDocument (cue, false);

    if (! checked.succeeded())
        return checked;

    // An index past the end is cut to the end: index 9 in a list of 3 inserts at 3, where an
    // iterator built from 9 would be out of range.
    const auto position = std::min (index, project.cues.size());
    project.cues.insert (project.cues.begin() + static_cast<std::ptrdiff_t> (position), std::move (cue));
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::removeCueDirect (const CueId& cueId, RemovedCueSnapshot* snapshot)
{
    if (! cueId.isValid())
        return invalid ("Cue ID is required before a cue can be removed.");

    const auto position = findCue (project, cueId);

    if (position == project.cues.end())
        return invalid ("Cue could not be removed because the cue ID was not found.", { cueId.toString() });

    // Has to come before the erase and the block removal, which shift the positions that the
    // snapshot records.
    if (snapshot != nullptr)
        takeSnapshot (project, static_cast<std::size_t> (position - project.cues.begin()), *snapshot);

    project.cues.erase (position);
    // The blocks go with the cue, because the schedule checks refuse a block whose cue doesn't
    // exist.
    removeBlocksOfCue (project, cueId);
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::restoreRemovedCueDirect (const RemovedCueSnapshot& snapshot)
{
    const auto& cueId = snapshot.cue.id;

    if (! cueId.isValid())
        return invalid ("Cue ID is required.");

    // The cue comes back as it was, even one a file carried that the checks for new cues would
    // refuse (a blank name, say); only a second cue of the same id is refused.
    if (findCue (project, cueId) != project.cues.end())
        return invalid ("Cue ID duplicates an existing project cue.", { cueId.toString() });

    // The blocks are all checked before the first change, so a refused restore leaves the project
    // as it was.
    for (const auto& block : snapshot.assignments)
    {
        if (block.cueId != cueId)
            return invalid ("Schedule blocks must belong to the selected cue.");

        if (! block.hasValidDateRange())
            return invalid ("Schedule assignment must have a valid start and end date.");
    }

    const auto cuePosition = std::min (static_cast<std::size_t> (snapshot.cueIndex), project.cues.size());
    project.cues.insert (project.cues.begin() + static_cast<std::ptrdiff_t> (cuePosition), snapshot.cue);

    auto& blocks = project.scheduleAssignments;
    // Blocks that already carry this id would otherwise end up beside the restored ones.
    removeBlocksOfCue (project, cueId);

    // The indexes count places in the full list and ascend, so each insert finds the earlier
    // blocks already back. With A and C left and blocks of B recorded at 1 and 3, the list becomes
    // A B C and then A B C B.
    for (std::size_t i = 0; i < snapshot.assignments.size(); ++i)
    {
        // A block without a recorded index goes to the end, and an index past the end is cut to
        // it.
        const auto position = i < snapshot.assignmentIndexes.size()
                                  ? std::min (static_cast<std::size_t> (snapshot.assignmentIndexes[i]), blocks.size())
                                  : blocks.size();
        blocks.insert (blocks.begin() + static_cast<std::ptrdiff_t> (position), snapshot.assignments[i]);
    }

    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

void TimelineDocument::restoreCueScheduleDirect (const CueId& cueId, const Blocks& blocks)
{
    // Nothing is checked here, so callers do that first. The new blocks go to the end of the list,
    // so their old positions have to be recorded beforehand if they matter. blocks must not be the
    // project's own list, which is erased from before the copy.
    removeBlocksOfCue (project, cueId);
    project.scheduleAssignments.insert (project.scheduleAssignments.end(), blocks.begin(), blocks.end());
    markOpenAndDirty();
}

ProjectDocumentResult TimelineDocument::updateProjectInfoDirect (const ProjectInfo& info)
{
    auto checked = validateProjectInfo (info);

    if (! checked.succeeded())
        return checked;

    // Passing the info's own dates gives the calendar the same range, so the two agree after an
    // update.
    return restoreProjectInfoDirect (info, info.startDate, info.deadline);
}

ProjectDocumentResult TimelineDocument::updateScheduleCalendarDirect (const ScheduleCalendar& calendar)
{
    if (! calendar.hasValidDateRange())
        return invalid ("Project schedule calendar has an invalid date range.");

    // The calendar's dates go to the info as well, which keeps both in step.
    return restoreScheduleCalendarDirect (calendar, calendar.getStartDate(), calendar.getDeadline());
}

ProjectDocumentResult TimelineDocument::updateCueDirect (const Cue& cue)
{
    auto checked = validateCueForDocument (cue, true);

    if (! checked.succeeded())
        return checked;

    // The cue is overwritten in place, so it keeps its rank in the list, and its blocks still
    // refer to it by the same id.
    const auto position = findCue (project, cue.id);

    if (position == project.cues.end())
        return invalid ("Cue could not be updated because the cue ID was not found.", { cue.id.toString() });

    *position = cue;
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::replaceCueScheduleAssignmentsDirect (const CueId& cueId, const Blocks& blocks,
                                                                             std::vector<std::uint64_t>* replacedIndexes)
{
    auto checked = validateCueScheduleAssignments (cueId, blocks);

    if (! checked.succeeded())
        return checked;

    // Filled after the checks, so a refused call leaves the caller's list alone, and before the
    // replacement, which moves the blocks. restoreCueScheduleAtDirect takes positions of this
    // kind.
    if (replacedIndexes != nullptr)
    {
        replacedIndexes->clear();

        for (std::size_t i = 0; i < project.scheduleAssignments.size(); ++i)
            if (project.scheduleAssignments[i].cueId == cueId)
                replacedIndexes->push_back (i);
    }

    restoreCueScheduleDirect (cueId, blocks);
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::replaceProjectScheduleAssignmentsDirect (const Blocks& blocks)
{
    auto checked = validateScheduleAssignments (blocks);

    if (! checked.succeeded())
        return checked;

    project.scheduleAssignments = blocks;
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::assignCueToRangeDirect (const CueId& cueId, LocalDate start, LocalDate end)
{
    // The engine edits the project itself; the document is marked only when it reports success.
    auto scheduled = ScheduleEngine().assignCueToRange (project, cueId, start, end);

    if (! scheduled.succeeded())
        return toDocumentResult (scheduled);

    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::removeCueScheduleDirect (const CueId& cueId, Blocks* blocks)
{
    // Read before the removal, as there would be nothing left to copy afterwards. The list is
    // filled even if the removal then fails.
    if (blocks != nullptr)
        *blocks = blocksOfCue (project, cueId);

    auto removed = ScheduleEngine().removeCueSchedule (project, cueId);

    if (! removed.succeeded())
        return toDocumentResult (removed);

    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

//==============================================================================
ProjectDocumentResult TimelineDocument::restoreProjectInfoDirect (const ProjectInfo& info, LocalDate calendarStart,
                                                                  LocalDate calendarDeadline)
{
    // Nothing is validated, so dates that differ between info and calendar, or that
    // validateProjectInfo would refuse, can be put back exactly.
    project.info = info;
    project.calendar.setStartDate (calendarStart);
    project.calendar.setDeadline (calendarDeadline);
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::restoreScheduleCalendarDirect (const ScheduleCalendar& calendar,
                                                                       LocalDate infoStart, LocalDate infoDeadline)
{
    // The calendar is replaced whole, days off included, while the info gets only its two dates,
    // which may differ from the calendar's.
    project.calendar = calendar;
    project.info.startDate = infoStart;
    project.info.deadline = infoDeadline;
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::restoreCueDirect (const Cue& cue)
{
    // Only the id has to exist. The name, duration and duplicate checks of updateCueDirect are
    // left out, so an earlier cue that they would refuse can return.
    const auto position = findCue (project, cue.id);

    if (position == project.cues.end())
        return invalid ("Cue could not be restored because the cue ID was not found.", { cue.id.toString() });

    *position = cue;
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

// Lighter than validateCueScheduleAssignments: date ranges, days off and overlaps aren't looked
// at, so an earlier schedule that breaks those rules can still come back.
ProjectDocumentResult TimelineDocument::checkRestorableBlocks (const CueId& cueId, const Blocks& blocks) const
{
    if (! cueId.isValid())
        return invalid ("Cue ID is required before a schedule can be updated.");

    for (const auto& block : blocks)
        if (block.cueId != cueId)
            return invalid ("Schedule blocks must belong to the selected cue.");

    // An empty list needs no cue, so clearing a schedule works even when the cue is gone.
    if (! blocks.empty() && ! ScheduleEngine::containsCue (project, cueId))
        return invalid ("Schedule assignment references a missing cue.");

    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::restoreCueScheduleAtDirect (const CueId& cueId, const Blocks& blocks,
                                                                    const std::vector<std::uint64_t>& indexes)
{
    auto checked = checkRestorableBlocks (cueId, blocks);

    if (! checked.succeeded())
        return checked;

    removeBlocksOfCue (project, cueId);
    auto& list = project.scheduleAssignments;

    // The same ascending inserts as in restoreRemovedCueDirect, so indexes has to be in the order
    // in which replaceCueScheduleAssignmentsDirect records it.
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto position = i < indexes.size() ? std::min (static_cast<std::size_t> (indexes[i]), list.size())
                                                 : list.size();
        list.insert (list.begin() + static_cast<std::ptrdiff_t> (position), blocks[i]);
    }

    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

ProjectDocumentResult TimelineDocument::restoreProjectScheduleDirect (Blocks blocks)
{
    // The set saves a search through the cue list for each block. Its views stay valid because
    // only the block list changes here.
    const auto cueIds = cueIdsOf (project);

    for (const auto& block : blocks)
    {
        // Overlaps, days off and the calendar's range aren't checked, so a schedule that
        // replaceProjectScheduleAssignmentsDirect would refuse can be restored.
        if (! block.hasValidDateRange())
            return invalid ("Schedule assignment must have a valid start and end date.");

        if (cueIds.count (block.cueId.toString()) == 0)
            return invalid ("Schedule assignment references a missing cue.");
    }

    // Reached only when each block has passed, so the list is swapped whole or not at all.
    project.scheduleAssignments = std::move (blocks);
    markOpenAndDirty();
    return ProjectDocumentResult::success();
}

} // namespace quorvel
