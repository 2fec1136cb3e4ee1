#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "project/ProjectFileService.h"
#include "project/ScheduleResult.h"
#include "project/ScheduleStats.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel
{

// The one open project: its file, its unsaved-changes state and its undo history. Every change to
// the project goes through an edit operation, which checks the new value, does nothing when it
// equals the current one, and otherwise performs one named undoable step. The document sends no
// notifications: callers refresh their views after each call.
class TimelineDocument
{
public:
    // What undo needs to put a removed cue back exactly where it was.
    struct RemovedCueSnapshot
    {
        Cue cue;
        std::vector<ScheduleAssignment> assignments;  // in their order in the project's block list
        std::uint64_t cueIndex = 0;
        std::vector<std::uint64_t> assignmentIndexes;  // where each block stood in the block list
    };

    TimelineDocument();
    explicit TimelineDocument (ProjectFileService service);

    TimelineDocument (const TimelineDocument&) = delete;
    TimelineDocument& operator= (const TimelineDocument&) = delete;
    TimelineDocument (TimelineDocument&&) = delete;
    TimelineDocument& operator= (TimelineDocument&&) = delete;

    // Reading and state -------------------------------------------------------------------------
    Project& getProject() { return project; }
    const Project& getProject() const { return project; }
    const juce::File& getFile() const { return file; }
    bool hasFilePath() const { return file != juce::File(); }
    bool isUntitled() const { return ! hasFilePath(); }
    bool isDirty() const { return dirty; }
    bool isLoadedFromFile() const { return loadedFromFile; }
    bool isNeverSaved() const { return neverSaved; }
    bool hasOpenProject() const { return projectOpen; }
    void markDirty() { dirty = true; }
    void clearDirty() { dirty = false; }
    juce::UndoManager& getUndoManager() { return undoManager; }
    ScheduleStats calculateScheduleStats() const;

    // File and lifecycle ------------------------------------------------------------------------
    ProjectDocumentResult newProject (Project newProject);
    ProjectDocumentResult openProject (const juce::File& fileToOpen);
    ProjectDocumentResult saveProject();
    ProjectDocumentResult saveProjectAs (const juce::File& target);
    ProjectDocumentResult closeProject();

    // Takes a project outside the undo history; the history is kept and may no longer fit it.
    void setProject (Project newProject);

    // Undo and redo ------------------------------------------------------------------------------
    // True when a step was undone or redone. False when there was none, and also when the step
    // could not be replayed: the project then stays exactly as it was, the undo history is gone
    // (the undo manager drops it) and getLastUndoRedoResult() says what failed.
    bool undo();
    bool redo();
    const ProjectDocumentResult& getLastUndoRedoResult() const { return lastUndoRedoResult; }

    // Checks -------------------------------------------------------------------------------------
    static ProjectDocumentResult validateProjectInfo (const ProjectInfo& info);
    ProjectDocumentResult validateCueForDocument (const Cue& cue, bool allowExistingId) const;
    ProjectDocumentResult validateCueScheduleAssignments (const CueId& cueId,
                                                          const std::vector<ScheduleAssignment>& blocks) const;
    ProjectDocumentResult validateScheduleAssignments (const std::vector<ScheduleAssignment>& blocks) const;
    static ProjectDocumentResult toDocumentResult (const ScheduleResult& scheduleResult);

    // Edit operations: one named undo step each, nothing at all when refused or unchanged ---------
    ProjectDocumentResult updateProjectInfo (const ProjectInfo& info);
    ProjectDocumentResult updateScheduleCalendar (const ScheduleCalendar& calendar);
    ProjectDocumentResult addCue (Cue cue);
    ProjectDocumentResult removeCue (const CueId& cueId);
    ProjectDocumentResult updateCue (const Cue& cue);
    ProjectDocumentResult assignCueToRange (const CueId& cueId, LocalDate start, LocalDate end);
    ProjectDocumentResult assignCueToDate (const CueId& cueId, LocalDate date);
    ProjectDocumentResult removeCueSchedule (const CueId& cueId);
    ProjectDocumentResult replaceCueScheduleAssignments (const CueId& cueId, std::vector<ScheduleAssignment> next,
                                                         const juce::String& transactionName);
    // `previous` is the caller's state before an in-place change (a calendar drag): it is what the
    // no-op test compares with and what undo restores.
    ProjectDocumentResult replaceCueScheduleAssignments (const CueId& cueId, std::vector<ScheduleAssignment> previous,
                                                         std::vector<ScheduleAssignment> next,
                                                         const juce::String& transactionName);
    ProjectDocumentResult replaceProjectScheduleAssignments (std::vector<ScheduleAssignment> previous,
                                                             std::vector<ScheduleAssignment> next,
                                                             const juce::String& transactionName);

    // Direct operations: called only by the edit operations and the undoable actions. Those that
    // take a new value check it again; every one changes nothing when it fails, and marks the
    // document open and dirty when it succeeds.
    ProjectDocumentResult addCueDirect (Cue cue);
    ProjectDocumentResult insertCueDirect (Cue cue, std::size_t index);
    ProjectDocumentResult removeCueDirect (const CueId& cueId, RemovedCueSnapshot* snapshot);
    ProjectDocumentResult restoreRemovedCueDirect (const RemovedCueSnapshot& snapshot);
    void restoreCueScheduleDirect (const CueId& cueId, const std::vector<ScheduleAssignment>& blocks);
    ProjectDocumentResult updateProjectInfoDirect (const ProjectInfo& info);
    ProjectDocumentResult updateScheduleCalendarDirect (const ScheduleCalendar& calendar);
    ProjectDocumentResult updateCueDirect (const Cue& cue);
    ProjectDocumentResult replaceCueScheduleAssignmentsDirect (const CueId& cueId,
                                                               const std::vector<ScheduleAssignment>& blocks,
                                                               std::vector<std::uint64_t>* replacedIndexes = nullptr);
    ProjectDocumentResult replaceProjectScheduleAssignmentsDirect (const std::vector<ScheduleAssignment>& blocks);
    ProjectDocumentResult assignCueToRangeDirect (const CueId& cueId, LocalDate start, LocalDate end);
    ProjectDocumentResult removeCueScheduleDirect (const CueId& cueId, std::vector<ScheduleAssignment>* blocks);

    // Undo puts back values the project held before an edit. They are not put through the checks
    // for new values again: a file may carry blocks on non-working days or outside the date range,
    // and undo must bring those back with everything else. What is checked is what keeps the
    // project whole: cue ids stay unique and every restored block names an existing cue. A cue's
    // blocks come back even with a broken date range, since a file may carry those too.
    ProjectDocumentResult restoreProjectInfoDirect (const ProjectInfo& info, LocalDate calendarStart,
                                                    LocalDate calendarDeadline);
    ProjectDocumentResult restoreScheduleCalendarDirect (const ScheduleCalendar& calendar, LocalDate infoStart,
                                                         LocalDate infoDeadline);
    ProjectDocumentResult restoreCueDirect (const Cue& cue);
    ProjectDocumentResult restoreCueScheduleAtDirect (const CueId& cueId, const std::vector<ScheduleAssignment>& blocks,
                                                      const std::vector<std::uint64_t>& indexes);
    ProjectDocumentResult restoreProjectScheduleDirect (std::vector<ScheduleAssignment> blocks);

    // The undoable actions report why a replayed step failed through this.
    bool noteReplayResult (const ProjectDocumentResult& result);

private:
    ProjectDocumentResult performEdit (const juce::String& transactionName, juce::UndoableAction* action,
                                       const char* failureMessage);
    bool replayStep (bool backwards);
    void markOpenAndDirty();
    ProjectDocumentResult checkRestorableBlocks (const CueId& cueId, const std::vector<ScheduleAssignment>& blocks) const;

    Project project;
    juce::File file;
    ProjectFileService fileService;
    juce::UndoManager undoManager { 30000, 30 };
    bool dirty = false;
    bool loadedFromFile = false;
    bool neverSaved = true;
    bool projectOpen = false;

    std::optional<ProjectDocumentResult> replayFailure;
    ProjectDocumentResult lastUndoRedoResult;
};

} // namespace quorvel
