/*
 * Shows a calendar of any length through a canvas of limited width: the canvas holds a window of
 * days, and windowFirstDay plus the viewport's own offset give the position over the whole
 * calendar. A refresh rebuilds the model, sizes both canvases, then places the view, and the later
 * steps depend on the earlier ones. Scrolls made here run under placingTimelineView, so
 * followTimelineView reacts only to those that start in the viewport. The cue column and the day
 * grid are separate viewports held at one shared vertical position. Positions over the whole
 * calendar are 64-bit; only offsets inside the window are narrowed to int.
 */
#include "ui/project/CalendarScheduleComponent.h"

#include "app/theme/Theme.h"
#include "ui/project/CalendarCueLabelCanvas.h"
#include "ui/project/CalendarScheduleDetail.h"
#include "ui/project/CalendarScheduleViewport.h"
#include "ui/project/CalendarTimelineCanvas.h"
#include "ui/project/ProjectPalette.h"

#include <algorithm>
#include <limits>

// Construction, layout, zoom, and the scrolling of the day grid through its window of days.
namespace quorvel
{

namespace
{
    using calendar_detail::headerHeight;
    using calendar_detail::rowHeight;

    // Gives -1 for an empty range, which callers must test before using it as an index; with 30
    // entries, a value of 30 becomes 29.
    int clampIndex (int value, int count)
    {
        return count <= 0 ? -1 : juce::jlimit (0, count - 1, value);
    }
} // namespace

CalendarScheduleComponent::CalendarScheduleComponent (TimelineDocument& documentToShow) : document (documentToShow)
{
    dragKeyGuard = std::make_unique<DragKeyGuard> (*this);
    cueLabelCanvas = std::make_unique<CueLabelCanvas> (*this);
    timelineCanvas = std::make_unique<TimelineCanvas> (*this);
    cueLabelViewport = std::make_unique<ScheduleViewport> (*this, false);
    timelineViewport = std::make_unique<ScheduleViewport> (*this, true);
    dayScrollBar = std::make_unique<DayScrollBar> (*this);

    setOpaque (false);

    titleLabel.setText ("CUE TIMELINE", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, projectBlueGlow);
    titleLabel.setFont (theme::captionFont (9.6f));
    addAndMakeVisible (titleLabel);

    rangeLabel.setColour (juce::Label::textColourId, theme::textMuted.brighter (0.08f));
    rangeLabel.setFont (theme::timecodeFont (10.5f, juce::Font::plain));
    rangeLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (rangeLabel);

    warningLabel.setColour (juce::Label::textColourId, theme::warning);
    warningLabel.setFont (theme::uiFont (9.8f, juce::Font::bold));
    warningLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (warningLabel);

    addAndMakeVisible (dayButton);
    addAndMakeVisible (weekButton);
    addAndMakeVisible (monthButton);
    dayButton.onClick = [this] { setZoomLevel (ZoomLevel::day); };
    weekButton.onClick = [this] { setZoomLevel (ZoomLevel::week); };
    monthButton.onClick = [this] { setZoomLevel (ZoomLevel::month); };
    // setZoomLevel restyles the buttons only when the level changes, so the starting look is set
    // by hand and must agree with the initial zoomLevel.
    styleZoomButton (dayButton, false);
    styleZoomButton (weekButton, true);
    styleZoomButton (monthButton, false);

    // The false leaves ownership with the unique_ptr; otherwise the viewport would delete the
    // canvas as well.
    cueLabelViewport->setViewedComponent (cueLabelCanvas.get(), false);
    // The last two arguments also switch off wheel scrolling without bars, so this column mainly
    // moves through setViewPosition, in step with the grid.
    cueLabelViewport->setScrollBarsShown (false, false, false, false);
    cueLabelViewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible (*cueLabelViewport);

    timelineViewport->setViewedComponent (timelineCanvas.get(), false);
    timelineViewport->setScrollBarsShown (true, true, true, true);
    timelineViewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    timelineViewport->setSingleStepSizes (24, 38);
    dayScrollBar->setSingleStepSize (24.0);

    for (auto* bar : { static_cast<juce::ScrollBar*> (dayScrollBar.get()), &timelineViewport->getVerticalScrollBar() })
    {
        bar->setColour (juce::ScrollBar::thumbColourId, projectBlueStrong);
        bar->setColour (juce::ScrollBar::trackColourId, projectBlueDeep);
    }

    // Being a child of the viewport, the bar can take the bounds of the viewport's own horizontal
    // bar unchanged. It starts hidden, and updateDayScrollBar decides when it shows.
    timelineViewport->addChildComponent (*dayScrollBar);
    addAndMakeVisible (*timelineViewport);

    // No bounds are set yet, so the whole layout path has to work with viewports of zero size.
    refresh();
}

CalendarScheduleComponent::~CalendarScheduleComponent()
{
    placingTimelineView = true;  // the viewports' last notifications move no window
    onCueBlockSelected = nullptr;
    onOpenInCalculator = nullptr;
    onVisibleRangeChanged = nullptr;
    onScheduleChanged = nullptr;
    ++tempoMapRequest;

    dayButton.onClick = nullptr;
    weekButton.onClick = nullptr;
    monthButton.onClick = nullptr;

    if (timelineViewport != nullptr)
    {
        // The viewport keeps a plain pointer to the guard, so the guard is unregistered while both
        // still exist.
        timelineViewport->removeKeyListener (dragKeyGuard.get());
        // Detaching both canvases here keeps teardown independent of the order in which the
        // members are destroyed.
        timelineViewport->setViewedComponent (nullptr, false);
    }

    if (cueLabelViewport != nullptr)
        cueLabelViewport->setViewedComponent (nullptr, false);
}

//==================================================================================================
// Refresh and layout

void CalendarScheduleComponent::refresh()
{
    // The model comes first because the canvas sizes depend on its day and row counts, and the
    // range label needs the view position that sizing settles.
    rebuildRenderModel();
    updateCanvasSize();
    warningLabel.setText (invalidAssignmentCount > 0 ? juce::String (invalidAssignmentCount) + " invalid assignment(s) hidden"
                                                     : juce::String(),
                          juce::dontSendNotification);
    updateVisibleRangeLabel();

    if (cueLabelCanvas != nullptr)
        cueLabelCanvas->repaint();

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

void CalendarScheduleComponent::updateCanvasSize()
{
    if (cueLabelCanvas == nullptr || timelineCanvas == nullptr || cueLabelViewport == nullptr || timelineViewport == nullptr)
        return;

    // After a zoom the old view position is read in the new day width: the first day stays.
    const auto viewX = getTimelineViewX();
    const auto w = getDayWidthInPixels();
    const auto viewportWidth = timelineViewport->getWidth();

    // The canvas is the whole calendar when that is short enough, else a window of it that
    // follows the view (placeTimelineView), so its width has the meaning it had for a short one.
    const auto windowWidth = juce::jmax (maxWindowWidth, 4 * viewportWidth);
    // With 4800 pixels and 48-pixel days the window holds 100 days: a 365-day calendar shows 100
    // of them, a 60-day one all 60. The inner minimum of 1 covers a window narrower than a day,
    // and an empty calendar gives 0.
    windowDayCount = juce::jmin (projectDayCount, juce::jmax (1, windowWidth / w));
    // The calendar may have shrunk since the last layout: with a 100-day window, first day 200
    // becomes 20 once only 120 days remain. The upper limit can't be negative, as the window is
    // never longer than the calendar.
    windowFirstDay = juce::jlimit (0, projectDayCount - windowDayCount, windowFirstDay);

    auto gridWidth = viewportWidth;

    if (windowDayCount > 0)
        gridWidth = juce::jmax (gridWidth, windowDayCount * w);

    {
        // Resizing a canvas can make its viewport report a move. The guard stops
        // followTimelineView from acting on it while the window and sizes are only partly updated.
        const juce::ScopedValueSetter<bool> guard (placingTimelineView, true);
        const auto contentHeight = getContentHeight();
        cueLabelCanvas->setSize (cueColumnWidth, contentHeight);
        timelineCanvas->setSize (juce::jmax (1, gridWidth), contentHeight);
    }

    placeTimelineView (viewX);
}

int CalendarScheduleComponent::getDayWidthInPixels() const
{
    return static_cast<int> (getDayWidth());  // every zoom's day is whole pixels wide
}

// The width the day grid would have as one canvas: every day, and at least the viewport.
std::int64_t CalendarScheduleComponent::getGridWidth() const
{
    const auto viewportWidth = timelineViewport != nullptr ? timelineViewport->getWidth() : 0;
    // The product is formed in 64 bits, since a large day count times the day width can exceed an
    // int.
    return std::max<std::int64_t> (viewportWidth, static_cast<std::int64_t> (projectDayCount) * getDayWidthInPixels());
}

// The horizontal scroll position over the whole calendar, in pixels from its start date.
std::int64_t CalendarScheduleComponent::getTimelineViewX() const
{
    const auto inWindow = timelineViewport != nullptr ? timelineViewport->getViewPositionX() : 0;
    // For a window starting at day 100, 48-pixel days and an offset of 240, this is 4800 + 240 =
    // 5040, the left edge of day 105.
    return static_cast<std::int64_t> (windowFirstDay) * getDayWidthInPixels() + inWindow;
}

// The window keeps its place while the view stays clear of its inner edges, so that small scrolls
// only move the viewport; otherwise it is centred on the view.
int CalendarScheduleComponent::chooseWindowFirstDay (std::int64_t viewX, int viewWidth) const
{
    if (windowDayCount >= projectDayCount)
        return 0;

    const std::int64_t w = getDayWidthInPixels();
    const auto windowWidth = windowDayCount * w;
    // A quarter of the spare width is kept on each side: a 4800-pixel window and an 800-pixel view
    // give 1000, so the window stays while the view lies between 1000 and 3800.
    const auto margin = std::max<std::int64_t> (0, (windowWidth - viewWidth) / 4);
    const auto lastFirstDay = projectDayCount - windowDayCount;
    const auto left = viewX - windowFirstDay * w;
    // At the first or last day of the calendar the window can't move any further that way, so the
    // margin on that side drops to zero.
    const auto leftClear = left >= (windowFirstDay == 0 ? 0 : margin);
    const auto rightClear = left + viewWidth <= windowWidth - (windowFirstDay == lastFirstDay ? 0 : margin);

    if (leftClear && rightClear)
        return windowFirstDay;

    // With viewX 9600, an 800-pixel view, 48-pixel days and a 100-day window, the middle day is
    // 10000 / 48 = 208 and the window starts at 158. The limit keeps it inside the calendar.
    const auto centred = (viewX + viewWidth / 2) / w - windowDayCount / 2;
    return static_cast<int> (juce::jlimit<std::int64_t> (0, lastFirstDay, centred));
}

// Scrolls the day grid to a position over the whole calendar, moving the window when the view
// would come near its inner edges; the vertical position is re-clamped as every layout does.
void CalendarScheduleComponent::placeTimelineView (std::int64_t viewX)
{
    if (timelineViewport == nullptr || timelineCanvas == nullptr || cueLabelViewport == nullptr)
        return;

    const juce::ScopedValueSetter<bool> guard (placingTimelineView, true);
    const std::int64_t w = getDayWidthInPixels();
    const auto viewWidth = timelineViewport->getViewWidth();
    // A position beyond the end, for example after the calendar got shorter, stops where the
    // grid's right edge meets the view's.
    const auto x = juce::jlimit<std::int64_t> (0, std::max<std::int64_t> (0, getGridWidth() - viewWidth), viewX);
    const auto firstDay = chooseWindowFirstDay (x, viewWidth);
    const auto windowMoved = firstDay != windowFirstDay;
    // Stored before the viewport moves, because getTimelineViewX adds this day to the viewport's
    // offset and the scroll bar update below reads the sum.
    windowFirstDay = firstDay;

    const auto y = clampSharedVerticalScrollY (timelineViewport->getViewPositionY());
    cueLabelViewport->setViewPosition (0, y);
    // The position becomes an offset in the window, which fits an int even where x does not: x
    // 9600 with first day 158 gives 9600 - 7584 = 2016.
    timelineViewport->setViewPosition (static_cast<int> (x - firstDay * w), y);
    updateDayScrollBar();

    // The canvas may not have moved although it shows other days now.
    if (windowMoved)
    {
        timelineCanvas->repaint();
        updateVisibleRangeLabel();
    }
}

// The viewport scrolled by itself (wheel, keys, a drag to scroll, a test): the window follows.
void CalendarScheduleComponent::followTimelineView()
{
    // Moves made by placeTimelineView and updateCanvasSize also arrive here; following them would
    // place the view again from inside the placing.
    if (placingTimelineView || timelineViewport == nullptr)
        return;

    const auto x = getTimelineViewX();

    // Near an inner edge the window is replaced under the same x, so the same days stay in view.
    // Elsewhere the viewport is already right and only the bar lags behind.
    if (chooseWindowFirstDay (x, timelineViewport->getViewWidth()) != windowFirstDay)
        placeTimelineView (x);
    else
        updateDayScrollBar();
}

void CalendarScheduleComponent::updateDayScrollBar()
{
    if (dayScrollBar == nullptr || timelineViewport == nullptr)
        return;

    // The viewport's own bar covers just the window of days, so it serves only for its place and
    // visibility, while dayScrollBar shows the whole calendar.
    const auto& placeHolder = timelineViewport->getHorizontalScrollBar();
    dayScrollBar->setBounds (placeHolder.getBounds());
    // Limits go first because the bar constrains its current range to them. Neither call notifies,
    // or the bar would report this update as a scroll of its own.
    dayScrollBar->setRangeLimits (0.0, static_cast<double> (getGridWidth()), juce::dontSendNotification);
    dayScrollBar->setCurrentRange (static_cast<double> (getTimelineViewX()),
                                   static_cast<double> (timelineViewport->getViewWidth()), juce::dontSendNotification);
    dayScrollBar->setVisible (placeHolder.isVisible());
}

// Columns startDay .. endDay of the calendar on the canvas. Only the part next to the window is
// laid out, so a long block keeps small coordinates; its cut ends lie a day beyond the canvas,
// where no press can reach their resize zones.
juce::Rectangle<float> CalendarScheduleComponent::getDaySpanBounds (std::int64_t startDay, std::int64_t endDay, float top) const
{
    const std::int64_t w = getDayWidthInPixels();
    // With a 100-day window from day 158, a block over days 100 to 160 gives first -1 and last 2.
    // At 48 pixels a day that is x -45 and width 186, ending 3 pixels inside day 160.
    const auto first = std::max<std::int64_t> (startDay, windowFirstDay - 1) - windowFirstDay;
    const auto last = std::min<std::int64_t> (endDay, static_cast<std::int64_t> (windowFirstDay) + windowDayCount) - windowFirstDay;

    // Spans more than a day outside the window come back empty; one right next to it still gets a
    // rectangle, just off the canvas.
    if (last < first)
        return {};

    return { static_cast<float> (first * w) + 3.0f, top + 4.0f, static_cast<float> ((last - first + 1) * w) - 6.0f, 30.0f };
}

int CalendarScheduleComponent::getContentHeight() const
{
    // Both canvases take this height, so their rows line up. It is at least the viewport's height,
    // so a short list still fills the view, and it is capped at the largest int.
    const auto rows = static_cast<std::int64_t> (displayOrder.size()) * rowHeight + headerHeight;
    const auto viewHeight = timelineViewport != nullptr ? timelineViewport->getHeight() : 0;
    return static_cast<int> (std::max<std::int64_t> (viewHeight, std::min<std::int64_t> (rows, std::numeric_limits<int>::max())));
}

int CalendarScheduleComponent::clampSharedVerticalScrollY (int y) const
{
    if (cueLabelCanvas == nullptr || timelineCanvas == nullptr || cueLabelViewport == nullptr || timelineViewport == nullptr)
        return 0;

    const auto cueLimit = juce::jmax (0, cueLabelCanvas->getHeight() - cueLabelViewport->getViewHeight());
    const auto timelineLimit = juce::jmax (0, timelineCanvas->getHeight() - timelineViewport->getViewHeight());
    // The grid's horizontal bar can make its visible height smaller than the column's. With a
    // 1000-pixel canvas and views of 400 and 388 the limits are 600 and 612, and the smaller is
    // one both sides can reach.
    return juce::jlimit (0, juce::jmin (cueLimit, timelineLimit), y);
}

void CalendarScheduleComponent::syncVerticalScrollFrom (ScheduleViewport& source)
{
    // Each setViewPosition below can bring a viewport's move back here; the flag ends that loop.
    if (syncingVerticalScroll || cueLabelViewport == nullptr || timelineViewport == nullptr)
        return;

    const juce::ScopedValueSetter<bool> guard (syncingVerticalScroll, true);
    const auto y = clampSharedVerticalScrollY (source.getViewPositionY());

    // The source is set too, not just its partner, because the clamp may have changed the position
    // it arrived with.
    if (source.isTimelineViewport())
    {
        timelineViewport->setViewPosition (timelineViewport->getViewPositionX(), y);
        cueLabelViewport->setViewPosition (0, y);
    }
    else
    {
        cueLabelViewport->setViewPosition (0, y);
        timelineViewport->setViewPosition (timelineViewport->getViewPositionX(), y);
    }
}

int CalendarScheduleComponent::getTimelineViewPositionY() const
{
    return timelineViewport != nullptr ? timelineViewport->getViewPositionY() : 0;
}

void CalendarScheduleComponent::updateVisibleRangeLabel()
{
    juce::String text ("No schedule range");

    if (projectDayCount > 0 && timelineViewport != nullptr)
    {
        const auto x = getTimelineViewX();
        const std::int64_t width = getDayWidthInPixels();
        // The day is limited before the cast so it fits an int, then pulled to the last index: in
        // a 365-day calendar, day 370 becomes 365 and then 364. This happens when the viewport is
        // wider than the calendar.
        const auto indexAt = [this] (std::int64_t day) {
            return clampIndex (static_cast<int> (std::min<std::int64_t> (day, projectDayCount)), projectDayCount);
        };
        const auto first = indexAt (x / width);
        const auto last = indexAt ((x + timelineViewport->getViewWidth()) / width);

        if (first >= 0 && last >= 0)
            text = formatRangeLabel (getProjectDate (first), getProjectDate (last));
    }

    visibleRangeText = text;
    rangeLabel.setText (text, juce::dontSendNotification);

    // Runs on each update, even when the text is unchanged, so listeners shouldn't take a call as
    // proof of a new range.
    if (onVisibleRangeChanged)
        onVisibleRangeChanged (text);
}

void CalendarScheduleComponent::setZoomLevel (ZoomLevel level)
{
    if (level == zoomLevel)
        return;

    // Must be read before zoomLevel changes, as both the position and the divisor use the current
    // day width.
    const auto leftDay = getTimelineViewX() / getDayWidthInPixels();

    zoomLevel = level;
    styleZoomButton (dayButton, level == ZoomLevel::day);
    styleZoomButton (weekButton, level == ZoomLevel::week);
    styleZoomButton (monthButton, level == ZoomLevel::month);
    updateCanvasSize();

    // updateCanvasSize has carried the old pixel offset into the new day width, which can shift
    // the view, so the left day is placed again. Position 5040 at 48 pixels is day 105, which goes
    // to 2730 at 26.
    placeTimelineView (leftDay * getDayWidthInPixels());

    updateVisibleRangeLabel();

    // placeTimelineView repaints only when the window moves, yet a zoom changes the grid even if
    // the window starts on the same day.
    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

void CalendarScheduleComponent::styleZoomButton (juce::TextButton& button, bool active)
{
    button.setColour (juce::TextButton::buttonColourId, active ? projectBlueStrong : projectBlueDeep);
    button.setColour (juce::ComboBox::outlineColourId,
                      active ? projectBlueGlow.withAlpha (0.78f) : projectBorder.withAlpha (0.62f));
    button.setColour (juce::TextButton::textColourOffId, active ? theme::text : theme::textDim);
}

// Each width must be whole and above zero, because getDayWidthInPixels truncates it and other
// methods divide by the result. The value after the switch is reached only by a level outside the
// three cases.
float CalendarScheduleComponent::getDayWidth() const
{
    switch (zoomLevel)
    {
        case ZoomLevel::day:   return 76.0f;
        case ZoomLevel::week:  return 48.0f;
        case ZoomLevel::month: return 26.0f;
    }

    return 44.0f;
}

void CalendarScheduleComponent::resized()
{
    auto area = getLocalBounds().reduced (3, 2);

    if (headerVisible)
    {
        auto header = area.removeFromTop (headerRowHeight);
        titleLabel.setBounds (header.removeFromLeft (132));
        // The buttons and gaps fill this exactly: 48 + 6 + 52 + 6 + 46 = 158, so a change to one
        // width needs the same change here.
        auto group = header.removeFromRight (158);
        dayButton.setBounds (group.removeFromLeft (48));
        group.removeFromLeft (6);
        weekButton.setBounds (group.removeFromLeft (52));
        group.removeFromLeft (6);
        monthButton.setBounds (group.removeFromLeft (46));
        warningLabel.setBounds (header.removeFromRight (190));
        rangeLabel.setBounds (header);
        area.removeFromTop (4);
    }
    else
    {
        for (auto* widget : std::initializer_list<juce::Component*> { &titleLabel, &rangeLabel, &warningLabel, &dayButton,
                                                                       &weekButton, &monthButton })
            widget->setBounds ({});
    }

    // Both viewports are cut from the same area and so share top and height, which keeps cue names
    // level with their rows.
    if (cueLabelViewport != nullptr)
        cueLabelViewport->setBounds (area.removeFromLeft (cueColumnWidth));

    area.removeFromLeft (1);

    if (timelineViewport != nullptr)
        timelineViewport->setBounds (area);

    // Sizing reads the viewports' new bounds, so it follows them. The label is updated separately
    // because placing the view does that only when the window moves.
    updateCanvasSize();
    updateVisibleRangeLabel();
}

// Only repaints and doesn't call onCueBlockSelected, so an owner can set the selection from that
// callback without a loop.
void CalendarScheduleComponent::setSelectedCueId (const CueId& cueId)
{
    if (cueId == selectedCueId)
        return;

    selectedCueId = cueId;

    if (cueLabelCanvas != nullptr)
        cueLabelCanvas->repaint();

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

void CalendarScheduleComponent::setHeaderVisible (bool shouldBeVisible)
{
    headerVisible = shouldBeVisible;

    for (auto* widget : std::initializer_list<juce::Component*> { &titleLabel, &rangeLabel, &warningLabel, &dayButton,
                                                                   &weekButton, &monthButton })
        widget->setVisible (shouldBeVisible);

    // Called directly because the component's own size hasn't changed, so JUCE would not lay it
    // out again by itself.
    resized();
}

// These take the same path as the buttons, so the button colours follow a zoom set from outside.
void CalendarScheduleComponent::zoomDay() { setZoomLevel (ZoomLevel::day); }
void CalendarScheduleComponent::zoomWeek() { setZoomLevel (ZoomLevel::week); }
void CalendarScheduleComponent::zoomMonth() { setZoomLevel (ZoomLevel::month); }

// The mode is stored before refresh so that the rebuilt model and the repaint both run under it;
// asking for the current mode skips the rebuild.
void CalendarScheduleComponent::showCueOrderView()
{
    if (viewMode == ViewMode::cueOrder)
        return;

    viewMode = ViewMode::cueOrder;
    refresh();
}

void CalendarScheduleComponent::showScheduleView()
{
    if (viewMode == ViewMode::schedule)
        return;

    viewMode = ViewMode::schedule;
    refresh();
}

} // namespace quorvel
