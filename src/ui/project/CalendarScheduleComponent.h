#pragma once

#include "core/Cue.h"
#include "core/CueId.h"
#include "core/LocalDate.h"
#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "core/ScheduleAssignment.h"
#include "project/ScheduleEngine.h"
#include "project/TimelineDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel
{

// The project's schedule: a fixed column of cues beside a horizontally scrolling day grid, one
// column per calendar day and one row per cue, with each cue's schedule blocks on its row.
// Blocks are selected, moved and resized with the pointer; a context menu per cue edits blocks
// and cues, copies texts and exports a tempo map.
//
// The calendar keeps no copy of the project: it reads the document on every operation. The
// document sends no notifications, so whoever changes the project elsewhere calls refresh().
class CalendarScheduleComponent : public juce::Component
{
public:
    enum class ZoomLevel
    {
        day = 0,
        week = 1,
        month = 2
    };

    enum class ViewMode
    {
        cueOrder = 0,
        schedule = 1
    };

    enum class InteractionMode
    {
        none = 0,
        move = 2,
        resizeStart = 3,
        resizeEnd = 4
    };

    explicit CalendarScheduleComponent (TimelineDocument& document);
    ~CalendarScheduleComponent() override;

    // A cue row (block index 0) or a block was selected, a drag step changed the block, or the
    // selection was cleared (empty id, 0).
    std::function<void (const CueId&, int)> onCueBlockSelected;
    std::function<void (const CueId&)> onOpenInCalculator;
    std::function<void (const juce::String&)> onVisibleRangeChanged;
    // The calendar edited cues or blocks itself and has refreshed.
    std::function<void()> onScheduleChanged;

    void refresh();
    void setSelectedCueId (const CueId& cueId);
    void setHeaderVisible (bool shouldBeVisible);

    void zoomDay();
    void zoomWeek();
    void zoomMonth();
    void showCueOrderView();
    void showScheduleView();

    juce::String getVisibleRangeText() const { return visibleRangeText; }
    void clearSelectedDateRange();
    // The laid-out days of the selected header range, in order; empty without a range.
    std::vector<LocalDate> getSelectedDates() const;

    ZoomLevel getZoomLevel() const { return zoomLevel; }
    ViewMode getViewMode() const { return viewMode; }
    const CueId& getSelectedCueId() const { return selectedCueId; }
    int getSelectedBlockIndex() const { return selectedBlockIndex; }

    void resized() override;

    // Geometry shared by painting, hit testing and the project screen's guide areas.
    static constexpr int cueColumnWidth = 270;
    static constexpr int dateHeaderHeight = 42;
    static constexpr int headerRowHeight = 24;
    // The day grid is laid out through a window of whole days, at most this many pixels wide, that
    // follows the view. Float coordinates on the canvas then stay exact to 1/128 px whatever the
    // calendar's length: a calendar from year 1 to 9999 is 277 million pixels wide at Day zoom.
    static constexpr int maxWindowWidth = 1 << 16;
    // Longer calendars than this (over two million years) are cut, so day indices stay ints.
    static constexpr int maxDayCount = 1 << 30;

    float getDayWidth() const;
    int getRowHeight() const { return 38; }
    int getContentHeight() const;
    int getLaidOutDayCount() const { return projectDayCount; }
    // The day of the canvas' first column, counted from the calendar's start date.
    int getWindowFirstDay() const { return windowFirstDay; }
    juce::Rectangle<float> getCueBlockBounds (const Cue& cue, const ScheduleAssignment& block) const;

    // The cue menu and the edits it starts.
    void showCueContextMenu (const CueId& cueId, juce::Point<int> screenPosition, bool openedOnTimeline,
                             int blockIndex);
    void deleteScheduleBlock (const CueId& cueId, int blockIndex);
    void showSplitScheduleDialog (const CueId& cueId, int blockIndex);
    ProjectDocumentResult addSplitScheduleBlock (const CueId& cueId, LocalDate start, LocalDate end);
    // The add-block dialog's reading of "DD-MM-YYYY": three pieces split at "-", each read as a
    // leading integer; anything else is the empty date. Impossible dates are left to the rules.
    static LocalDate parseDialogDate (const juce::String& text);
    void duplicateCue (const CueId& cueId);
    void deleteCue (const CueId& cueId);
    static CueId makeUniqueCueId (const Project& project);

    // Clipboard texts and the tempo-map export.
    void copyCueTimecodes (const CueId& cueId);
    void copyMusicalStructure (const CueId& cueId);
    void exportMidiTempoMap (const CueId& cueId);
    static juce::String suggestedTempoMapFilename (const Cue& cue);

    // Texts and colours of the painting.
    static juce::Colour colourForCue (const Cue& cue);
    static juce::String formatDateLabel (LocalDate date);
    static juce::String formatWeekdayLabel (LocalDate date);
    static juce::String blockTextForCue (const Cue& cue, int widthInPixels);
    static juce::String formatRangeLabel (LocalDate first, LocalDate last);

private:
    class CueLabelCanvas;
    class TimelineCanvas;
    class ScheduleViewport;
    class DragKeyGuard;
    class DayScrollBar;

    // A drawn block: its copy, and where it stands in the project's block list.
    struct RenderedBlock
    {
        ScheduleAssignment block;
        std::size_t vectorIndex = 0;
    };

    void rebuildRenderModel();
    void rebuildDisplayOrder();
    void updateCanvasSize();
    void updateVisibleRangeLabel();
    void setZoomLevel (ZoomLevel level);
    static void styleZoomButton (juce::TextButton& button, bool active);

    int getDayWidthInPixels() const;
    std::int64_t getGridWidth() const;
    std::int64_t getTimelineViewX() const;
    int chooseWindowFirstDay (std::int64_t viewX, int viewWidth) const;
    void placeTimelineView (std::int64_t viewX);
    void followTimelineView();
    void updateDayScrollBar();
    juce::Rectangle<float> getDaySpanBounds (std::int64_t startDay, std::int64_t endDay, float top) const;

    int clampSharedVerticalScrollY (int y) const;
    void syncVerticalScrollFrom (ScheduleViewport& source);
    int getTimelineViewPositionY() const;

    LocalDate getProjectDate (int dayIndex) const;
    int getDayIndexOf (LocalDate date) const;
    int getDayUnderX (float x) const;
    const Cue* getCueForDisplayRow (int row) const;
    int getCueIndex (const CueId& cueId) const;
    const Cue* findCue (const CueId& cueId) const;
    std::vector<const ScheduleAssignment*> findAssignments (const CueId& cueId) const;
    const std::vector<int>* findRenderedBlocks (const CueId& cueId) const;
    bool isDateSelected (LocalDate date) const;

    // Selection and dragging.
    void selectCue (const CueId& cueId);
    void selectScheduleBlock (const CueId& cueId, int blockIndex);
    void clearAllSelections();
    void selectDateAtIndex (int dayIndex, bool extend);
    int getCueBlockIndexAtPosition (const Cue& cue, juce::Point<float> position) const;
    InteractionMode getInteractionModeAtPosition (const Cue& cue, int blockIndex, juce::Point<float> position) const;
    int getAssignmentVectorIndexForBlock (const CueId& cueId, int blockIndex) const;
    std::vector<std::size_t> getDatedVectorIndexes (const CueId& cueId) const;
    int getBlockIndexOfVectorIndex (const CueId& cueId, std::size_t vectorIndex) const;
    std::vector<ScheduleAssignment> getScheduleAssignmentsForCue (const CueId& cueId) const;
    std::vector<ScheduleAssignment> getWholeBlockListForCue (const CueId& cueId) const;
    bool validateScheduleBlockRange (const CueId& cueId, LocalDate start, LocalDate end) const;
    bool findNearestValidMoveRange (const CueId& cueId, LocalDate wantedStart, int lengthInDays, LocalDate& start,
                                    LocalDate& end) const;
    static std::vector<int> findConflictingAssignmentIndexes (const std::vector<ScheduleAssignment>& blocks,
                                                              const ScheduleAssignment& candidate, int ignoredPosition,
                                                              bool touching);
    void pressOnTimeline (const juce::MouseEvent& event);
    void pressOnCueColumn (const juce::MouseEvent& event);
    void dragOnTimeline (const juce::MouseEvent& event);
    // What a press at the position would do to the selected block: none away from it.
    InteractionMode selectedBlockInteractionAt (juce::Point<float> position) const;
    bool isDraggedBlockStillInPlace() const;
    void endDragWithoutWriting();
    void updateDraggedScheduleBlock (LocalDate start, LocalDate end);
    void finishScheduleBlockDrag();
    void cancelScheduleBlockDrag();
    bool handleKeyDuringDrag (const juce::KeyPress& key);
    void mergeAfterQuestion (std::size_t vectorIndex, const ScheduleAssignment& candidate,
                             const std::vector<int>& conflicts);
    void replaceAfterQuestion (std::size_t vectorIndex, const ScheduleAssignment& candidate,
                               const std::vector<int>& conflicts);
    const ScheduleAssignment* findAssignment (const CueId& cueId) const;
    void showFailure (const juce::String& title, const ProjectDocumentResult& result, const juce::String& fallback);

    void paintCueColumn (juce::Graphics& g, const juce::Component& canvas) const;
    void paintTimeline (juce::Graphics& g, const juce::Component& canvas) const;

    // The day grid's layers, in the order paintTimeline paints them.
    struct TimelinePaintContext;
    void paintDayColumns (juce::Graphics& g, const TimelinePaintContext& context) const;
    void paintCueRows (juce::Graphics& g, const TimelinePaintContext& context) const;
    void paintCueBlocks (juce::Graphics& g, const TimelinePaintContext& context, const Cue& cue, float top,
                         bool selected) const;
    void paintTodayLine (juce::Graphics& g, const TimelinePaintContext& context) const;
    void paintDateHeader (juce::Graphics& g, const TimelinePaintContext& context) const;
    void paintTodayMarker (juce::Graphics& g, const TimelinePaintContext& context) const;

    TimelineDocument& document;
    ScheduleEngine scheduleEngine;

    // Render model: rebuilt whole by refresh() and by each drag step, never patched.
    std::int64_t projectStartDay = 0;  // day number of the calendar's start date
    int projectDayCount = 0;           // days from the start date to the deadline
    // The canvas shows days windowFirstDay .. windowFirstDay + windowDayCount - 1; the horizontal
    // scroll position is that first day plus the timeline viewport's own view position.
    int windowFirstDay = 0;
    int windowDayCount = 0;
    bool placingTimelineView = false;
    std::vector<RenderedBlock> renderedAssignments;
    std::vector<std::vector<int>> renderedBlocksByCue;  // per project cue, indexes into renderedAssignments
    std::unordered_map<std::string, std::size_t> cueIndexById;  // the first cue of each id
    std::vector<std::size_t> displayOrder;
    std::vector<int> firstDisplayRowOfId;  // per first cue of an id, the first row showing that id
    int invalidAssignmentCount = 0;

    // What the last rebuild derived its slow parts from. A rebuild that finds them unchanged keeps
    // the cue lookups, the blocks' checks and the row order instead of working them out again:
    // the document sends no notifications, so each rebuild compares.
    struct CueKey
    {
        std::string id;
        std::int32_t reelNumber = 0;
        std::string cueNumber;
        std::string cueName;
    };

    static constexpr std::size_t noCue = std::numeric_limits<std::size_t>::max();

    struct BlockCheck
    {
        ScheduleAssignment block;
        bool known = false;
        std::size_t cueIndex = noCue;  // the first cue of the block's id
        bool shown = false;
    };

    bool updateCueLookups (const std::vector<Cue>& cues);  // true when the cue ids changed
    static bool sameCalendar (const ScheduleCalendar& a, const ScheduleCalendar& b);
    static bool sameBlock (const ScheduleAssignment& a, const ScheduleAssignment& b);

    std::vector<CueKey> cueKeys;
    std::vector<std::size_t> firstCueWithSameId;
    std::vector<std::size_t> cueOrderRank;  // each cue's place in cue order, ties in project order
    std::uint64_t cueLookupGeneration = 0;
    ScheduleCalendar checkedCalendar;
    std::vector<BlockCheck> blockChecks;
    std::uint64_t displayOrderGeneration = 0;
    ViewMode displayOrderViewMode = ViewMode::cueOrder;
    std::vector<LocalDate> displayOrderEarliestStarts;

    ZoomLevel zoomLevel = ZoomLevel::week;
    ViewMode viewMode = ViewMode::cueOrder;
    CueId selectedCueId;
    int selectedBlockIndex = 0;
    LocalDate dateSelectionAnchor;
    LocalDate selectedRangeStart;
    LocalDate selectedRangeEnd;
    bool syncingVerticalScroll = false;
    bool headerVisible = true;
    juce::String visibleRangeText;

    InteractionMode dragMode = InteractionMode::none;
    bool dragMoved = false;
    CueId dragCueId;
    int dragBlockIndex = -1;
    int dragAssignmentIndex = -1;
    int dragStartDayIndex = -1;
    ScheduleAssignment dragOriginalAssignment;
    ScheduleAssignment dragCurrentAssignment;
    std::vector<ScheduleAssignment> dragCueAssignmentsBefore;
    std::vector<ScheduleAssignment> dragProjectAssignmentsBefore;

    // Each export dialog gets a number; an answer for an older one than the last is dropped, as a
    // replaced dialog would never answer.
    std::uint64_t tempoMapRequest = 0;

    juce::Label titleLabel;
    juce::Label rangeLabel;
    juce::Label warningLabel;
    juce::TextButton dayButton { "Day" };
    juce::TextButton weekButton { "Week" };
    juce::TextButton monthButton { "Month" };
    std::unique_ptr<DragKeyGuard> dragKeyGuard;
    std::unique_ptr<CueLabelCanvas> cueLabelCanvas;
    std::unique_ptr<TimelineCanvas> timelineCanvas;
    std::unique_ptr<ScheduleViewport> cueLabelViewport;
    std::unique_ptr<ScheduleViewport> timelineViewport;
    std::unique_ptr<DayScrollBar> dayScrollBar;  // the whole calendar's horizontal scroll bar

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalendarScheduleComponent)
};

} // namespace quorvel
