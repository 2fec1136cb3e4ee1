#include "ui/project/CalendarScheduleComponent.h"

#include "app/theme/Theme.h"
#include "calculator/CueClipboardText.h"
#include "calculator/MidiTempoMapExporter.h"
#include "core/CueOrder.h"
#include "core/MusicalDurationFormatter.h"
#include "core/WholeNumberText.h"
#include "project/FreshCueId.h"
#include "project/ProjectValueComparison.h"
#include "project/ScheduleRules.h"
#include "ui/DesktopServices.h"
#include "ui/project/ProjectPalette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace quorvel
{

namespace
{
    const juce::Colour nonWorkingFrost { 0xFFE4ECF2 };
    const juce::Colour nonWorkingFrostLine { 0xFFF4F8FB };

    constexpr int rowHeight = 38;
    constexpr int headerHeight = CalendarScheduleComponent::dateHeaderHeight;
    constexpr int edgeZone = 7;
    constexpr juce::juce_wchar eighthNote = 0x266A;

    std::int64_t dayNumberOf (LocalDate date)
    {
        return date.toDayNumber();
    }

    LocalDate addDays (LocalDate date, int days)
    {
        return date.isValid() ? date.plusDays (days) : LocalDate {};
    }

    int clampIndex (int value, int count)
    {
        return count <= 0 ? -1 : juce::jlimit (0, count - 1, value);
    }

    juce::String fromModel (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
    }

    juce::String fixed (double value, int decimals)
    {
        return formatFixedDecimals (value, decimals);
    }

    juce::String formatDisplayDate (LocalDate date)
    {
        return juce::String (date.day).paddedLeft ('0', 2) + "-" + juce::String (date.month).paddedLeft ('0', 2) + "-"
               + juce::String (date.year).paddedLeft ('0', 4);
    }

    juce::String formatDurationForCueColumn (double seconds)
    {
        return fixed (seconds, 1) + "s";
    }

    juce::String cueIdentityText (const Cue& cue)
    {
        const auto number = fromModel (cue.cueNumber).trim();
        return "R" + juce::String (juce::jmax (1, static_cast<int> (cue.reelNumber))) + " C"
               + (number.isEmpty() ? juce::String ("-") : number);
    }

    bool sameDates (const ScheduleAssignment& a, const ScheduleAssignment& b)
    {
        return a.startDate == b.startDate && a.endDate == b.endDate;
    }

    bool comesBeforeInBlockOrder (const ScheduleAssignment& a, const ScheduleAssignment& b)
    {
        if (a.startDate != b.startDate)
            return a.startDate < b.startDate;

        return a.endDate < b.endDate;
    }

    bool isUndoOrRedoKey (const juce::KeyPress& key)
    {
        const auto code = key.getKeyCode();
        return key.getModifiers().isCommandDown() && (code == 'Z' || code == 'z');
    }

    // Neither embedded face has U+266A: the text is laid out with a stand-in of similar width,
    // which is then replaced by the drawn symbol.
    void drawFittedTextWithNoteMark (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                     const juce::Font& font)
    {
        const auto markIndex = text.indexOfChar (eighthNote);

        if (markIndex < 0)
        {
            g.setFont (font);
            g.drawFittedText (text, area, juce::Justification::centredLeft, 1);
            return;
        }

        constexpr juce::juce_wchar standIn = '#';
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text.replaceCharacter (eighthNote, standIn), static_cast<float> (area.getX()),
                              static_cast<float> (area.getY()), static_cast<float> (area.getWidth()),
                              static_cast<float> (area.getHeight()), juce::Justification::centredLeft, 1);

        if (markIndex < glyphs.getNumGlyphs() && glyphs.getGlyph (markIndex).getCharacter() == standIn)
        {
            const auto markArea = glyphs.getGlyph (markIndex).getBounds();
            glyphs.removeRangeOfGlyphs (markIndex, 1);
            theme::drawEighthNoteSymbol (g, markArea.withY (static_cast<float> (area.getY()))
                                                .withHeight (static_cast<float> (area.getHeight())),
                                         font);
        }

        glyphs.draw (g);
    }
} // namespace

//==================================================================================================

class CalendarScheduleComponent::CueLabelCanvas : public juce::Component
{
public:
    explicit CueLabelCanvas (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse) { setOpaque (false); }

    void mouseDown (const juce::MouseEvent& event) override { owner.pressOnCueColumn (event); }
    void paint (juce::Graphics& g) override { owner.paintCueColumn (g, *this); }

private:
    CalendarScheduleComponent& owner;
};

class CalendarScheduleComponent::TimelineCanvas : public juce::Component
{
public:
    explicit TimelineCanvas (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse) { setOpaque (false); }

    void mouseMove (const juce::MouseEvent& event) override { updateMouseCursorForPosition (event.position); }
    void mouseDown (const juce::MouseEvent& event) override { owner.pressOnTimeline (event); }
    void mouseDrag (const juce::MouseEvent& event) override { owner.dragOnTimeline (event); }
    void mouseUp (const juce::MouseEvent&) override { owner.finishScheduleBlockDrag(); }
    void paint (juce::Graphics& g) override { owner.paintTimeline (g, *this); }

    void updateMouseCursorForPosition (juce::Point<float> position)
    {
        setMouseCursor (owner.cursorForPosition (position));
    }

private:
    CalendarScheduleComponent& owner;
};

namespace
{
    // Keeps the room and the show-when-needed rule of the viewport's own horizontal bar, which can
    // only span the canvas' window of days; the day scroll bar, spanning the whole calendar, lies
    // over it and takes every click.
    class PlaceHolderScrollBar : public juce::ScrollBar
    {
    public:
        PlaceHolderScrollBar() : juce::ScrollBar (false) { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics&) override {}
    };

    bool isUpDownKey (const juce::KeyPress& key)
    {
        return key == juce::KeyPress::upKey || key == juce::KeyPress::downKey || key == juce::KeyPress::pageUpKey
               || key == juce::KeyPress::pageDownKey || key == juce::KeyPress::homeKey || key == juce::KeyPress::endKey;
    }
} // namespace

// The horizontal scroll bar of the day grid: its range is the whole calendar in pixels, which a
// double holds exactly, and moving it moves the canvas' window of days with the view.
class CalendarScheduleComponent::DayScrollBar : public juce::ScrollBar, private juce::ScrollBar::Listener
{
public:
    explicit DayScrollBar (CalendarScheduleComponent& ownerToUse) : juce::ScrollBar (false), owner (ownerToUse)
    {
        setAutoHide (false);
        addListener (this);
    }

    ~DayScrollBar() override { removeListener (this); }

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override
    {
        owner.placeTimelineView (static_cast<std::int64_t> (std::llround (newRangeStart)));
    }

    CalendarScheduleComponent& owner;
};

class CalendarScheduleComponent::ScheduleViewport : public juce::Viewport
{
public:
    ScheduleViewport (CalendarScheduleComponent& ownerToUse, bool holdsTimelineCanvas)
        : juce::Viewport (juce::String()), owner (ownerToUse), holdsTimeline (holdsTimelineCanvas)
    {
        // The base constructor made its bars before this class existed.
        if (holdsTimeline)
            recreateScrollbars();
    }

    void resized() override
    {
        juce::Viewport::resized();

        if (holdsTimeline)
            owner.updateDayScrollBar();
    }

    void visibleAreaChanged (const juce::Rectangle<int>& area) override
    {
        juce::Viewport::visibleAreaChanged (area);
        owner.syncVerticalScrollFrom (*this);

        if (holdsTimeline)
        {
            owner.followTimelineView();
            owner.updateVisibleRangeLabel();
        }
    }

    // Reached when no listener took the key first; the drag guard covers the listener road.
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (holdsTimeline)
        {
            owner.handleKeyDuringDrag (key);

            // The keys the viewport would give its own horizontal bar move through the whole calendar.
            const auto& bar = owner.dayScrollBar;
            const auto leftRight = key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey;

            if (bar != nullptr && bar->isVisible()
                && (leftRight || (isUpDownKey (key) && ! getVerticalScrollBar().isVisible())))
                return bar->keyPressed (key);
        }

        return juce::Viewport::keyPressed (key);
    }

    bool isTimelineViewport() const { return holdsTimeline; }

protected:
    // The viewport owns what this returns.
    juce::ScrollBar* createScrollBarComponent (bool isVertical) override
    {
        if (holdsTimeline && ! isVertical)
            return new PlaceHolderScrollBar();

        return juce::Viewport::createScrollBarComponent (isVertical);
    }

private:
    CalendarScheduleComponent& owner;
    bool holdsTimeline;
};

// Registered on the timeline viewport when a drag is armed, so that it is the last listener added
// and hears Ctrl+Z before the screen's own shortcut handling does.
class CalendarScheduleComponent::DragKeyGuard : public juce::KeyListener
{
public:
    explicit DragKeyGuard (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse) {}

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return owner.handleKeyDuringDrag (key); }

private:
    CalendarScheduleComponent& owner;
};

//==================================================================================================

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
    styleZoomButton (dayButton, false);
    styleZoomButton (weekButton, true);
    styleZoomButton (monthButton, false);

    cueLabelViewport->setViewedComponent (cueLabelCanvas.get(), false);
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

    timelineViewport->addChildComponent (*dayScrollBar);
    addAndMakeVisible (*timelineViewport);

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
        timelineViewport->removeKeyListener (dragKeyGuard.get());
        timelineViewport->setViewedComponent (nullptr, false);
    }

    if (cueLabelViewport != nullptr)
        cueLabelViewport->setViewedComponent (nullptr, false);
}

//==================================================================================================
// Render model and layout

void CalendarScheduleComponent::refresh()
{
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

void CalendarScheduleComponent::rebuildRenderModel()
{
    const auto& project = document.getProject();
    const auto& calendar = project.getCalendar();
    const auto& cues = project.getCues();
    const auto& blocks = project.getScheduleAssignments();

    projectStartDay = 0;
    projectDayCount = 0;

    if (calendar.hasValidDateRange())
    {
        projectStartDay = dayNumberOf (calendar.getStartDate());
        const auto days = dayNumberOf (calendar.getDeadline()) - projectStartDay + 1;
        projectDayCount = static_cast<int> (std::min<std::int64_t> (days, maxDayCount));
    }

    const auto cueIdsChanged = updateCueLookups (cues);

    // A block's check reads only its own cue and dates and the calendar, so a block unchanged
    // since the last rebuild keeps its answer; a drag step then checks one block, not all of them.
    if (cueIdsChanged || ! sameCalendar (calendar, checkedCalendar))
    {
        checkedCalendar = calendar;
        blockChecks.clear();
    }

    blockChecks.resize (blocks.size());
    renderedAssignments.clear();
    renderedAssignments.reserve (blocks.size());
    renderedBlocksByCue.resize (cues.size());

    for (auto& group : renderedBlocksByCue)
        group.clear();

    invalidAssignmentCount = 0;

    for (std::size_t k = 0; k < blocks.size(); ++k)
    {
        const auto& block = blocks[k];
        auto& check = blockChecks[k];

        if (! check.known || ! sameBlock (check.block, block))
        {
            const auto cue = cueIndexById.find (block.cueId.toString());
            check.block = block;
            check.known = true;
            check.cueIndex = cue != cueIndexById.end() ? cue->second : noCue;
            check.shown = check.cueIndex != noCue
                          && scheduleEngine.validateAssignmentOfExistingCue (project, block).succeeded();
        }

        if (check.shown)
        {
            renderedBlocksByCue[check.cueIndex].push_back (static_cast<int> (renderedAssignments.size()));
            renderedAssignments.push_back ({ block, k });
        }
        else
        {
            ++invalidAssignmentCount;
        }
    }

    // Stable, so blocks with identical dates keep their project order.
    for (auto& group : renderedBlocksByCue)
        if (group.size() > 1)
            std::stable_sort (group.begin(), group.end(), [this] (int a, int b) {
                return comesBeforeInBlockOrder (renderedAssignments[static_cast<std::size_t> (a)].block,
                                                renderedAssignments[static_cast<std::size_t> (b)].block);
            });

    rebuildDisplayOrder();
}

bool CalendarScheduleComponent::updateCueLookups (const std::vector<Cue>& cues)
{
    auto idsChanged = cueKeys.size() != cues.size();
    auto orderChanged = idsChanged;
    cueKeys.resize (cues.size());

    for (std::size_t i = 0; i < cues.size(); ++i)
    {
        const auto& cue = cues[i];
        auto& key = cueKeys[i];

        if (key.id != cue.id.toString())
        {
            key.id = cue.id.toString();
            idsChanged = true;
        }

        if (key.reelNumber != cue.reelNumber || key.cueNumber != cue.cueNumber || key.cueName != cue.cueName)
        {
            key.reelNumber = cue.reelNumber;
            key.cueNumber = cue.cueNumber;
            key.cueName = cue.cueName;
            orderChanged = true;
        }
    }

    if (idsChanged)
    {
        // The first cue of an id answers for it, as a search from the front would.
        cueIndexById.clear();
        cueIndexById.reserve (cues.size());

        for (std::size_t i = 0; i < cues.size(); ++i)
            cueIndexById.emplace (cues[i].id.toString(), i);

        firstCueWithSameId.resize (cues.size());

        for (std::size_t i = 0; i < cues.size(); ++i)
            firstCueWithSameId[i] = cueIndexById.find (cues[i].id.toString())->second;
    }

    if (orderChanged)
    {
        // Ties in cue order fall to the project order, so every cue has one place; sorting by that
        // place later gives what sorting by the cue order itself would.
        std::vector<std::size_t> inCueOrder (cues.size());
        std::iota (inCueOrder.begin(), inCueOrder.end(), std::size_t { 0 });
        std::sort (inCueOrder.begin(), inCueOrder.end(), [&cues] (std::size_t a, std::size_t b) {
            if (cueComesBeforeInCueOrder (cues[a], cues[b]))
                return true;

            if (cueComesBeforeInCueOrder (cues[b], cues[a]))
                return false;

            return a < b;
        });

        cueOrderRank.resize (cues.size());

        for (std::size_t place = 0; place < inCueOrder.size(); ++place)
            cueOrderRank[inCueOrder[place]] = place;
    }

    if (idsChanged || orderChanged)
        ++cueLookupGeneration;

    return idsChanged;
}

bool CalendarScheduleComponent::sameCalendar (const ScheduleCalendar& a, const ScheduleCalendar& b)
{
    return sameScheduleCalendar (a, b);
}

bool CalendarScheduleComponent::sameBlock (const ScheduleAssignment& a, const ScheduleAssignment& b)
{
    return sameScheduleAssignment (a, b);
}

// Needs the block checks of the rebuild that calls it.
void CalendarScheduleComponent::rebuildDisplayOrder()
{
    const auto& project = document.getProject();
    const auto& cues = project.getCues();
    const auto& blocks = project.getScheduleAssignments();

    // Earliest dated block per cue id, hidden blocks included; found once, not per comparison.
    std::vector<LocalDate> earliestStart;

    if (viewMode == ViewMode::schedule)
    {
        std::vector<LocalDate> earliestOfId (cues.size());

        for (std::size_t k = 0; k < blocks.size() && k < blockChecks.size(); ++k)
        {
            const auto& block = blocks[k];
            const auto cue = blockChecks[k].cueIndex;

            if (cue == noCue || ! block.hasValidDateRange())
                continue;

            if (! earliestOfId[cue].isValid() || block.startDate < earliestOfId[cue])
                earliestOfId[cue] = block.startDate;
        }

        earliestStart.resize (cues.size());

        for (std::size_t i = 0; i < cues.size(); ++i)
            earliestStart[i] = earliestOfId[firstCueWithSameId[i]];
    }

    if (displayOrderGeneration == cueLookupGeneration && displayOrderViewMode == viewMode
        && displayOrder.size() == cues.size() && displayOrderEarliestStarts == earliestStart)
        return;

    displayOrderGeneration = cueLookupGeneration;
    displayOrderViewMode = viewMode;
    displayOrderEarliestStarts = earliestStart;

    displayOrder.resize (cues.size());
    std::iota (displayOrder.begin(), displayOrder.end(), std::size_t { 0 });

    std::sort (displayOrder.begin(), displayOrder.end(), [&] (std::size_t a, std::size_t b) {
        if (! earliestStart.empty())
        {
            const auto aDated = earliestStart[a].isValid();
            const auto bDated = earliestStart[b].isValid();

            if (aDated != bDated)
                return aDated;

            if (aDated && earliestStart[a] != earliestStart[b])
                return earliestStart[a] < earliestStart[b];
        }

        return cueOrderRank[a] < cueOrderRank[b];
    });

    firstDisplayRowOfId.assign (cues.size(), -1);

    for (std::size_t row = 0; row < displayOrder.size(); ++row)
    {
        auto& first = firstDisplayRowOfId[firstCueWithSameId[displayOrder[row]]];

        if (first < 0)
            first = static_cast<int> (row);
    }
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
    windowDayCount = juce::jmin (projectDayCount, juce::jmax (1, windowWidth / w));
    windowFirstDay = juce::jlimit (0, projectDayCount - windowDayCount, windowFirstDay);

    auto gridWidth = viewportWidth;

    if (windowDayCount > 0)
        gridWidth = juce::jmax (gridWidth, windowDayCount * w);

    {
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
    return std::max<std::int64_t> (viewportWidth, static_cast<std::int64_t> (projectDayCount) * getDayWidthInPixels());
}

// The horizontal scroll position over the whole calendar, in pixels from its start date.
std::int64_t CalendarScheduleComponent::getTimelineViewX() const
{
    const auto inWindow = timelineViewport != nullptr ? timelineViewport->getViewPositionX() : 0;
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
    const auto margin = std::max<std::int64_t> (0, (windowWidth - viewWidth) / 4);
    const auto lastFirstDay = projectDayCount - windowDayCount;
    const auto left = viewX - windowFirstDay * w;
    const auto leftClear = left >= (windowFirstDay == 0 ? 0 : margin);
    const auto rightClear = left + viewWidth <= windowWidth - (windowFirstDay == lastFirstDay ? 0 : margin);

    if (leftClear && rightClear)
        return windowFirstDay;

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
    const auto x = juce::jlimit<std::int64_t> (0, std::max<std::int64_t> (0, getGridWidth() - viewWidth), viewX);
    const auto firstDay = chooseWindowFirstDay (x, viewWidth);
    const auto windowMoved = firstDay != windowFirstDay;
    windowFirstDay = firstDay;

    const auto y = clampSharedVerticalScrollY (timelineViewport->getViewPositionY());
    cueLabelViewport->setViewPosition (0, y);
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
    if (placingTimelineView || timelineViewport == nullptr)
        return;

    const auto x = getTimelineViewX();

    if (chooseWindowFirstDay (x, timelineViewport->getViewWidth()) != windowFirstDay)
        placeTimelineView (x);
    else
        updateDayScrollBar();
}

void CalendarScheduleComponent::updateDayScrollBar()
{
    if (dayScrollBar == nullptr || timelineViewport == nullptr)
        return;

    const auto& placeHolder = timelineViewport->getHorizontalScrollBar();
    dayScrollBar->setBounds (placeHolder.getBounds());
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
    const auto first = std::max<std::int64_t> (startDay, windowFirstDay - 1) - windowFirstDay;
    const auto last = std::min<std::int64_t> (endDay, static_cast<std::int64_t> (windowFirstDay) + windowDayCount) - windowFirstDay;

    if (last < first)
        return {};

    return { static_cast<float> (first * w) + 3.0f, top + 4.0f, static_cast<float> ((last - first + 1) * w) - 6.0f, 30.0f };
}

int CalendarScheduleComponent::getContentHeight() const
{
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
    return juce::jlimit (0, juce::jmin (cueLimit, timelineLimit), y);
}

void CalendarScheduleComponent::syncVerticalScrollFrom (ScheduleViewport& source)
{
    if (syncingVerticalScroll || cueLabelViewport == nullptr || timelineViewport == nullptr)
        return;

    const juce::ScopedValueSetter<bool> guard (syncingVerticalScroll, true);
    const auto y = clampSharedVerticalScrollY (source.getViewPositionY());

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

    if (onVisibleRangeChanged)
        onVisibleRangeChanged (text);
}

void CalendarScheduleComponent::setZoomLevel (ZoomLevel level)
{
    if (level == zoomLevel)
        return;

    const auto leftDay = getTimelineViewX() / getDayWidthInPixels();

    zoomLevel = level;
    styleZoomButton (dayButton, level == ZoomLevel::day);
    styleZoomButton (weekButton, level == ZoomLevel::week);
    styleZoomButton (monthButton, level == ZoomLevel::month);
    updateCanvasSize();

    placeTimelineView (leftDay * getDayWidthInPixels());

    updateVisibleRangeLabel();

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

    if (cueLabelViewport != nullptr)
        cueLabelViewport->setBounds (area.removeFromLeft (cueColumnWidth));

    area.removeFromLeft (1);

    if (timelineViewport != nullptr)
        timelineViewport->setBounds (area);

    updateCanvasSize();
    updateVisibleRangeLabel();
}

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

    resized();
}

void CalendarScheduleComponent::zoomDay() { setZoomLevel (ZoomLevel::day); }
void CalendarScheduleComponent::zoomWeek() { setZoomLevel (ZoomLevel::week); }
void CalendarScheduleComponent::zoomMonth() { setZoomLevel (ZoomLevel::month); }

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

LocalDate CalendarScheduleComponent::getProjectDate (int dayIndex) const
{
    return LocalDate::fromDayNumber (projectStartDay + dayIndex);
}

int CalendarScheduleComponent::getDayIndexOf (LocalDate date) const
{
    if (projectDayCount == 0 || ! date.isValid())
        return -1;

    const auto index = dayNumberOf (date) - projectStartDay;
    return index >= 0 && index < projectDayCount ? static_cast<int> (index) : -1;
}

// Counted from the canvas' first day; floor, so that a point left of the canvas is a day before it.
int CalendarScheduleComponent::getDayUnderX (float x) const
{
    // Far beyond any screen, and small enough that the sum cannot overflow.
    constexpr float limit = 16777216.0f;
    return windowFirstDay + static_cast<int> (juce::jlimit (-limit, limit, std::floor (x / getDayWidth())));
}

const Cue* CalendarScheduleComponent::getCueForDisplayRow (int row) const
{
    const auto& cues = document.getProject().getCues();

    if (row < 0 || static_cast<std::size_t> (row) >= displayOrder.size())
        return nullptr;

    const auto index = displayOrder[static_cast<std::size_t> (row)];
    return index < cues.size() ? &cues[index] : nullptr;
}

int CalendarScheduleComponent::getCueIndex (const CueId& cueId) const
{
    const auto& cues = document.getProject().getCues();
    const auto found = cueIndexById.find (cueId.toString());

    if (found != cueIndexById.end() && found->second < firstDisplayRowOfId.size())
    {
        const auto row = firstDisplayRowOfId[found->second];

        if (row >= 0 && static_cast<std::size_t> (row) < displayOrder.size())
        {
            const auto index = displayOrder[static_cast<std::size_t> (row)];

            if (index < cues.size() && cues[index].id == cueId)
                return row;
        }
    }

    // The project changed since the last rebuild: look the slow way.
    for (std::size_t row = 0; row < displayOrder.size(); ++row)
        if (displayOrder[row] < cues.size() && cues[displayOrder[row]].id == cueId)
            return static_cast<int> (row);

    return -1;
}

const Cue* CalendarScheduleComponent::findCue (const CueId& cueId) const
{
    const auto& cues = document.getProject().getCues();
    const auto found = cueIndexById.find (cueId.toString());

    if (found != cueIndexById.end() && found->second < cues.size() && cues[found->second].id == cueId)
    {
        // A cue with the same id earlier in the list would come first.
        const auto earlier = std::find_if (cues.begin(), cues.begin() + static_cast<std::ptrdiff_t> (found->second),
                                           [&cueId] (const Cue& cue) { return cue.id == cueId; });

        if (earlier == cues.begin() + static_cast<std::ptrdiff_t> (found->second))
            return &cues[found->second];
    }

    const auto it = std::find_if (cues.begin(), cues.end(), [&cueId] (const Cue& cue) { return cue.id == cueId; });
    return it != cues.end() ? &*it : nullptr;
}

const std::vector<int>* CalendarScheduleComponent::findRenderedBlocks (const CueId& cueId) const
{
    const auto found = cueIndexById.find (cueId.toString());

    if (found == cueIndexById.end() || found->second >= renderedBlocksByCue.size())
        return nullptr;

    return &renderedBlocksByCue[found->second];
}

std::vector<const ScheduleAssignment*> CalendarScheduleComponent::findAssignments (const CueId& cueId) const
{
    std::vector<const ScheduleAssignment*> result;

    if (const auto* group = findRenderedBlocks (cueId))
        for (const auto index : *group)
            result.push_back (&renderedAssignments[static_cast<std::size_t> (index)].block);

    return result;
}

const ScheduleAssignment* CalendarScheduleComponent::findAssignment (const CueId& cueId) const
{
    const auto* group = findRenderedBlocks (cueId);

    if (group == nullptr || group->empty())
        return nullptr;

    return &renderedAssignments[static_cast<std::size_t> (group->front())].block;
}

bool CalendarScheduleComponent::isDateSelected (LocalDate date) const
{
    return selectedRangeStart.isValid() && selectedRangeEnd.isValid() && selectedRangeStart <= date
           && date <= selectedRangeEnd;
}

juce::Rectangle<float> CalendarScheduleComponent::getCueBlockBounds (const Cue& cue, const ScheduleAssignment& block) const
{
    if (projectDayCount == 0)
        return {};

    const auto first = getProjectDate (0);
    const auto start = scheduleEngine.getDayIndex (first, block.startDate);
    const auto end = scheduleEngine.getDayIndex (first, block.endDate);
    const auto row = getCueIndex (cue.id);

    if (row < 0 || start < 0 || end < start || start >= projectDayCount)
        return {};

    return getDaySpanBounds (start, juce::jmin (end, projectDayCount - 1), static_cast<float> (row * rowHeight + headerHeight));
}

juce::String CalendarScheduleComponent::formatRangeLabel (LocalDate first, LocalDate last)
{
    return formatDisplayDate (first) + " - " + formatDisplayDate (last);
}

//==================================================================================================
// Painting

juce::Colour CalendarScheduleComponent::colourForCue (const Cue& cue)
{
    if (cue.status == CueStatus::completed)
        return juce::Colour (0xFF3F9B5F);

    switch (cue.difficulty)
    {
        case CueDifficulty::standard:  return juce::Colour (0xFFD8C047);
        case CueDifficulty::difficult: return juce::Colour (0xFFD78732);
        case CueDifficulty::complex:   return juce::Colour (0xFFC5443F);
    }

    return juce::Colour (0xFFD8C047);
}

juce::String CalendarScheduleComponent::formatDateLabel (LocalDate date)
{
    return juce::String (date.day);
}

juce::String CalendarScheduleComponent::formatWeekdayLabel (LocalDate date)
{
    static const char* const names[] = { "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat.", "Sun." };
    return names[static_cast<int> (date.weekday())];
}

juce::String CalendarScheduleComponent::blockTextForCue (const Cue& cue, int widthInPixels)
{
    juce::StringArray parts;
    parts.add (cueIdentityText (cue));

    if (cue.hasMusicalStructure() && widthInPixels >= 130)
        parts.add (juce::String::charToString (eighthNote));

    parts.add (fromModel (cue.cueName));

    if (widthInPixels >= 150)
        parts.add (fixed (cue.durationSeconds, 1) + "s");

    return parts.joinIntoString ("  ");
}

void CalendarScheduleComponent::paintCueColumn (juce::Graphics& g, const juce::Component& canvas) const
{
    const auto width = canvas.getWidth();
    g.fillAll (projectBlueDeep.withAlpha (0.34f));

    const auto band = juce::Rectangle<int> (0, 0, width, headerHeight);
    g.setColour (projectBlueDeep.withAlpha (0.88f));
    g.fillRect (band);
    g.setColour (projectBorder.withAlpha (0.58f));
    g.fillRect (0, band.getBottom() - 1, width, 1);
    g.setColour (projectBlueGlow.withAlpha (0.8f));
    g.setFont (theme::captionFont (9.6f));
    g.drawText ("CUES", band.reduced (9, 0), juce::Justification::centredLeft, true);

    const auto clip = g.getClipBounds();
    const auto rows = static_cast<int> (displayOrder.size());
    const auto firstRow = juce::jmax (0, (clip.getY() - headerHeight) / rowHeight);
    const auto lastRow = juce::jmin (rows - 1, (clip.getBottom() - headerHeight) / rowHeight);

    for (int r = firstRow; r <= lastRow; ++r)
    {
        const auto* cue = getCueForDisplayRow (r);

        if (cue == nullptr)
            continue;

        const auto row = juce::Rectangle<int> (0, r * rowHeight + headerHeight, width, rowHeight);
        const auto selected = cue->id == selectedCueId;

        g.setColour (selected ? projectBlueStrong.withAlpha (0.42f) : theme::input.withAlpha (0.2f));
        g.fillRect (row);
        g.setColour (selected ? projectBlueGlow.withAlpha (0.66f) : projectBorder.withAlpha (0.28f));
        g.fillRect (row.getX(), row.getBottom() - 1, row.getWidth(), 1);

        auto inner = row.reduced (9, 4);
        g.setColour (colourForCue (*cue));
        g.fillEllipse (static_cast<float> (inner.getX()), static_cast<float> (inner.getCentreY() - 4), 8.0f, 8.0f);

        inner.removeFromLeft (15);
        const auto durationArea = inner.removeFromRight (56);
        const auto musicArea = inner.removeFromRight (20);

        g.setColour (theme::textMuted);
        g.setFont (theme::timecodeFont (10.0f, juce::Font::plain));
        g.drawText (formatDurationForCueColumn (cue->durationSeconds), durationArea, juce::Justification::centredRight, true);

        if (cue->hasMusicalStructure())
        {
            g.setColour (selected ? projectBlueGlow.withAlpha (0.86f) : theme::textDim.withAlpha (0.68f));
            theme::drawEighthNoteSymbol (g, musicArea.toFloat(), theme::uiFont (13.0f, juce::Font::plain));
        }

        const auto titleArea = inner.removeFromTop (17);
        g.setColour (selected ? theme::text : theme::textMuted);
        g.setFont (theme::timelineFont (12.1f, selected ? juce::Font::bold : juce::Font::plain));
        g.drawText (cueIdentityText (*cue) + "  " + fromModel (cue->cueName), titleArea, juce::Justification::centredLeft,
                    true);

        g.setColour (theme::textDim.brighter (0.08f));
        g.setFont (theme::uiFont (9.4f, juce::Font::plain));
        g.drawText (cue->status == CueStatus::completed ? "Completed" : "In Progress", inner,
                    juce::Justification::centredLeft, true);
    }
}

void CalendarScheduleComponent::paintTimeline (juce::Graphics& g, const juce::Component& canvas) const
{
    const auto& project = document.getProject();
    const auto& calendar = project.getCalendar();
    const auto w = getDayWidth();
    const auto n = projectDayCount;
    const auto H = static_cast<float> (canvas.getHeight());
    const auto W = static_cast<float> (canvas.getWidth());

    g.fillAll (projectBlueDeep.withAlpha (0.18f));

    if (n == 0)
    {
        g.setColour (theme::textMuted);
        g.setFont (theme::uiFont (13.0f, juce::Font::plain));
        g.drawText ("Set a valid project start date and deadline to display the schedule.", canvas.getLocalBounds(),
                    juce::Justification::centred, true);
        return;
    }

    // Columns are days of the calendar; x is measured from the canvas' first day.
    const auto clip = g.getClipBounds();
    const auto lastWindowColumn = windowDayCount - 1;
    const auto firstColumn = windowFirstDay + juce::jlimit (0, lastWindowColumn, static_cast<int> (static_cast<float> (clip.getX()) / w));
    const auto lastColumn = windowFirstDay + juce::jlimit (0, lastWindowColumn, static_cast<int> (static_cast<float> (clip.getRight()) / w));
    const auto columnX = [this, w] (int day) { return static_cast<float> (day - windowFirstDay) * w; };
    const auto vline = [&g] (float x, float top, float bottom) { g.fillRect (juce::Rectangle<float> (x, top, 1.0f, bottom - top)); };

    // Day columns of the body.
    for (int i = firstColumn; i <= lastColumn; ++i)
    {
        const auto d = getProjectDate (i);
        const auto x = columnX (i);
        const auto monthChange = i == 0 || getProjectDate (i - 1).month != d.month;
        const auto nonWorking = calendar.isNonWorkingDay (d);

        if (monthChange)
        {
            g.setColour (projectBorder.withAlpha (0.72f));
            vline (x, 0.0f, H);
        }
        else if (i % 7 == 0)
        {
            g.setColour (projectBorder.withAlpha (0.3f));
            vline (x, 18.0f, H);
        }

        const auto body = juce::Rectangle<float> (x, 18.0f, w, H - 18.0f);
        g.setColour (projectBlueDeep.withAlpha (0.24f));
        g.fillRect (body);

        if (nonWorking)
        {
            g.setColour (nonWorkingFrost.withAlpha (0.09f));
            g.fillRect (body);
        }

        if (isDateSelected (d))
        {
            g.setColour (projectBlueGlow.withAlpha (0.18f));
            g.fillRect (juce::Rectangle<float> (x, 42.0f, w, H - 42.0f));
            g.setColour (projectBlueGlow.withAlpha (0.42f));
            vline (x, 42.0f, H);
            vline (x + w - 1.0f, 42.0f, H);
        }

        g.setColour (nonWorking ? nonWorkingFrostLine.withAlpha (0.22f) : projectBorder.withAlpha (0.3f));
        vline (x, 18.0f, H);
    }

    // Cue rows, only those in the clip.
    const auto rows = static_cast<int> (displayOrder.size());
    const auto firstRow = juce::jmax (0, (clip.getY() - headerHeight) / rowHeight);
    const auto lastRow = juce::jmin (rows - 1, (clip.getBottom() - headerHeight) / rowHeight);
    const auto clipLeftDay = firstColumn;
    const auto clipRightDay = lastColumn;

    for (int r = firstRow; r <= lastRow; ++r)
    {
        const auto* cue = getCueForDisplayRow (r);

        if (cue == nullptr)
            continue;

        const auto top = static_cast<float> (r * rowHeight + headerHeight);
        const auto selected = cue->id == selectedCueId;

        g.setColour (selected ? projectBlueStrong.withAlpha (0.22f) : theme::backgroundLift.withAlpha (0.11f));
        g.fillRect (juce::Rectangle<float> (0.0f, top, W, 38.0f));
        g.setColour (selected ? projectBlueGlow.withAlpha (0.64f) : projectBorder.withAlpha (0.26f));
        g.fillRect (juce::Rectangle<float> (0.0f, top + 37.0f, W, 1.0f));

        // Blocks live on the first row of their cue id, as the hit test finds them.
        if (getCueIndex (cue->id) != r)
            continue;

        const auto* group = findRenderedBlocks (cue->id);

        if (group == nullptr)
            continue;

        const auto base = colourForCue (*cue);

        for (std::size_t j = 0; j < group->size(); ++j)
        {
            const auto& block = renderedAssignments[static_cast<std::size_t> ((*group)[j])].block;
            const auto start = getDayIndexOf (block.startDate);
            const auto end = dayNumberOf (block.endDate) - projectStartDay;

            if (start < 0 || end < start || end < clipLeftDay || start > clipRightDay)
                continue;

            const auto bounds = getDaySpanBounds (start, std::min<std::int64_t> (end, n - 1), top);
            const auto f = j == 0 ? 1.0f : 0.58f;

            theme::drawPanel (g, bounds, base.brighter (0.08f).withAlpha (0.92f * f), base.darker (0.2f).withAlpha (0.88f * f),
                              selected ? projectBlueGlow.withAlpha (0.95f * f) : base.brighter (0.3f).withAlpha (0.74f * f),
                              1.8f, 0.75f);

            g.setColour (theme::background.withAlpha (0.74f));
            drawFittedTextWithNoteMark (g, blockTextForCue (*cue, static_cast<int> (bounds.getWidth())),
                                        bounds.reduced (9.0f, 4.0f).toNearestInt(),
                                        theme::timelineFont (11.5f, juce::Font::bold));
        }
    }

    // The date header stays at the top of the visible area while rows scroll under it.
    const auto v = static_cast<float> (getTimelineViewPositionY());
    const auto header = juce::Rectangle<float> (0.0f, v, W, 42.0f);
    const auto todayDay = getDayIndexOf (todayLocalDate());
    const auto todayIndex = todayDay >= windowFirstDay && todayDay < windowFirstDay + windowDayCount ? todayDay : -1;
    const auto todayX = columnX (todayIndex) + w / 2.0f;

    if (todayIndex >= 0)
    {
        g.setColour (theme::accentGlow.withAlpha (0.58f));
        g.drawLine (todayX, header.getBottom(), todayX, H, 1.2f);
    }

    g.setColour (projectBlueDeep.withAlpha (0.94f));
    g.fillRect (header);
    g.setColour (projectBorder.withAlpha (0.64f));
    g.fillRect (juce::Rectangle<float> (0.0f, header.getBottom() - 1.0f, W, 1.0f));

    // From four columns left of the clip, so a month caption that runs into it is drawn.
    for (int k = juce::jmax (0, firstColumn - 4); k <= lastColumn; ++k)
    {
        const auto d = getProjectDate (k);
        const auto cell = juce::Rectangle<float> (columnX (k), v, w, 42.0f);
        const auto monthChange = k == 0 || getProjectDate (k - 1).month != d.month;
        const auto nonWorking = calendar.isNonWorkingDay (d);

        if (isDateSelected (d))
        {
            g.setColour (projectBlueGlow.withAlpha (0.2f));
            g.fillRect (cell.reduced (1.0f));
            g.setColour (projectBlueGlow.withAlpha (0.52f));
            g.drawRect (cell.reduced (0.5f), 1.0f);
        }

        if (monthChange)
        {
            g.setColour (projectBorder.withAlpha (0.72f));
            vline (cell.getX(), v, header.getBottom());
            g.setColour (projectBlueGlow.withAlpha (0.8f));
            g.setFont (theme::captionFont (9.6f));
            const auto caption = juce::String (d.month).paddedLeft ('0', 2) + "-" + juce::String (d.year);
            g.drawText (caption,
                        juce::Rectangle<float> (cell.getX(), v, juce::jmax (4.0f * w, 72.0f), 15.0f).reduced (4.0f, 0.0f)
                            .toNearestInt(),
                        juce::Justification::centredLeft, true);
        }
        else if (k % 7 == 0)
        {
            g.setColour (projectBorder.withAlpha (0.3f));
            vline (cell.getX(), v + 18.0f, header.getBottom());
        }

        auto labels = cell.withTrimmedTop (15.0f).withHeight (25.0f).reduced (3.0f, 0.0f);
        const auto weekdayArea = labels.removeFromTop (10.0f).toNearestInt();
        g.setColour (nonWorking ? theme::textMuted.brighter (0.14f) : theme::textMuted);
        g.setFont (theme::uiFont (9.0f, juce::Font::plain));
        g.drawFittedText (formatWeekdayLabel (d), weekdayArea, juce::Justification::centred, 1);

        g.setColour (nonWorking ? theme::text.brighter (0.08f) : theme::text);
        g.setFont (theme::timecodeFont (13.2f, juce::Font::bold));
        g.drawFittedText (formatDateLabel (d), labels.toNearestInt(), juce::Justification::centred, 1);
    }

    if (todayIndex >= 0)
    {
        const auto bottom = header.getBottom();
        juce::Path triangle;
        triangle.addTriangle (todayX - 4.5f, bottom + 1.0f, todayX + 4.5f, bottom + 1.0f, todayX, bottom + 5.0f);
        g.setColour (theme::accentGlow.withAlpha (0.78f));
        g.fillPath (triangle);
        g.setColour (theme::background.withAlpha (0.5f));
        g.strokePath (triangle, juce::PathStrokeType (0.7f));
    }
}

//==================================================================================================
// Selection and dragging

void CalendarScheduleComponent::clearSelectedDateRange()
{
    dateSelectionAnchor = {};
    selectedRangeStart = {};
    selectedRangeEnd = {};

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

std::vector<LocalDate> CalendarScheduleComponent::getSelectedDates() const
{
    std::vector<LocalDate> dates;

    if (! selectedRangeStart.isValid() || ! selectedRangeEnd.isValid() || projectDayCount == 0)
        return dates;

    const auto first = std::max<std::int64_t> (0, dayNumberOf (selectedRangeStart) - projectStartDay);
    const auto last = std::min<std::int64_t> (projectDayCount - 1,
                                              dayNumberOf (selectedRangeEnd) - projectStartDay);

    for (auto i = first; i <= last; ++i)
        dates.push_back (getProjectDate (static_cast<int> (i)));

    return dates;
}

void CalendarScheduleComponent::selectCue (const CueId& cueId)
{
    if (! cueId.isValid())
        return;

    setSelectedCueId (cueId);

    if (onCueBlockSelected)
        onCueBlockSelected (cueId, 0);
}

void CalendarScheduleComponent::selectScheduleBlock (const CueId& cueId, int blockIndex)
{
    selectedBlockIndex = juce::jmax (0, blockIndex);
    setSelectedCueId (cueId);

    if (onCueBlockSelected)
        onCueBlockSelected (cueId, selectedBlockIndex);
}

void CalendarScheduleComponent::clearAllSelections()
{
    clearSelectedDateRange();
    setSelectedCueId ({});

    if (onCueBlockSelected)
        onCueBlockSelected ({}, 0);
}

void CalendarScheduleComponent::selectDateAtIndex (int dayIndex, bool extend)
{
    if (dayIndex < 0 || dayIndex >= projectDayCount)
        return;

    const auto d = getProjectDate (dayIndex);

    if (! extend || ! dateSelectionAnchor.isValid())
    {
        dateSelectionAnchor = selectedRangeStart = selectedRangeEnd = d;
    }
    else if (d < dateSelectionAnchor)
    {
        selectedRangeStart = d;
        selectedRangeEnd = dateSelectionAnchor;
    }
    else
    {
        selectedRangeStart = dateSelectionAnchor;
        selectedRangeEnd = d;
    }

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

std::vector<std::size_t> CalendarScheduleComponent::getDatedVectorIndexes (const CueId& cueId) const
{
    const auto& blocks = document.getProject().getScheduleAssignments();
    std::vector<std::size_t> indexes;

    for (std::size_t k = 0; k < blocks.size(); ++k)
        if (blocks[k].cueId == cueId && blocks[k].hasValidDateRange())
            indexes.push_back (k);

    std::stable_sort (indexes.begin(), indexes.end(),
                      [&blocks] (std::size_t a, std::size_t b) { return comesBeforeInBlockOrder (blocks[a], blocks[b]); });
    return indexes;
}

int CalendarScheduleComponent::getBlockIndexOfVectorIndex (const CueId& cueId, std::size_t vectorIndex) const
{
    const auto indexes = getDatedVectorIndexes (cueId);
    const auto found = std::find (indexes.begin(), indexes.end(), vectorIndex);
    return found != indexes.end() ? static_cast<int> (found - indexes.begin()) : -1;
}

std::vector<ScheduleAssignment> CalendarScheduleComponent::getScheduleAssignmentsForCue (const CueId& cueId) const
{
    const auto& blocks = document.getProject().getScheduleAssignments();
    std::vector<ScheduleAssignment> result;

    for (const auto index : getDatedVectorIndexes (cueId))
        result.push_back (blocks[index]);

    return result;
}

// A cue's whole block list as the document takes it: the dated blocks in block order, then any
// block without a real date range. The document replaces every block of the cue, so leaving a
// block out would delete it; handed over, it makes the document refuse with its reason instead.
std::vector<ScheduleAssignment> CalendarScheduleComponent::getWholeBlockListForCue (const CueId& cueId) const
{
    auto result = getScheduleAssignmentsForCue (cueId);

    for (const auto& block : document.getProject().getScheduleAssignments())
        if (block.cueId == cueId && ! block.hasValidDateRange())
            result.push_back (block);

    return result;
}

int CalendarScheduleComponent::getCueBlockIndexAtPosition (const Cue& cue, juce::Point<float> position) const
{
    if (projectDayCount == 0 || getCueIndex (cue.id) < 0)
        return -1;

    const auto* group = findRenderedBlocks (cue.id);

    if (group == nullptr)
        return -1;

    for (const auto index : *group)
    {
        const auto& rendered = renderedAssignments[static_cast<std::size_t> (index)];

        if (getCueBlockBounds (cue, rendered.block).contains (position))
            return getBlockIndexOfVectorIndex (cue.id, rendered.vectorIndex);
    }

    return -1;
}

CalendarScheduleComponent::InteractionMode
CalendarScheduleComponent::getInteractionModeAtPosition (const Cue& cue, int blockIndex, juce::Point<float> position) const
{
    const auto dated = getDatedVectorIndexes (cue.id);

    if (blockIndex < 0 || static_cast<std::size_t> (blockIndex) >= dated.size())
        return InteractionMode::none;

    const auto vectorIndex = dated[static_cast<std::size_t> (blockIndex)];
    const auto* group = findRenderedBlocks (cue.id);

    if (group == nullptr)
        return InteractionMode::none;

    for (const auto index : *group)
    {
        const auto& rendered = renderedAssignments[static_cast<std::size_t> (index)];

        if (rendered.vectorIndex != vectorIndex)
            continue;

        const auto bounds = getCueBlockBounds (cue, rendered.block);

        if (! bounds.contains (position))
            return InteractionMode::none;

        if (std::abs (position.x - bounds.getX()) <= static_cast<float> (edgeZone))
            return InteractionMode::resizeStart;

        if (std::abs (position.x - bounds.getRight()) <= static_cast<float> (edgeZone))
            return InteractionMode::resizeEnd;

        return InteractionMode::move;
    }

    return InteractionMode::none;
}

int CalendarScheduleComponent::getAssignmentVectorIndexForBlock (const CueId& cueId, int blockIndex) const
{
    const auto dated = getDatedVectorIndexes (cueId);

    if (blockIndex < 0 || static_cast<std::size_t> (blockIndex) >= dated.size())
        return -1;

    return static_cast<int> (dated[static_cast<std::size_t> (blockIndex)]);
}

bool CalendarScheduleComponent::validateScheduleBlockRange (const CueId& cueId, LocalDate start, LocalDate end) const
{
    return scheduleEngine.validateAssignment (document.getProject(), { cueId, start, end }).succeeded();
}

// The nearest placement of the same length that keeps the schedule rules, the later one on a tie,
// within the laid-out days.
bool CalendarScheduleComponent::findNearestValidMoveRange (const CueId& cueId, LocalDate wantedStart, int lengthInDays,
                                                           LocalDate& start, LocalDate& end) const
{
    const auto placement = findNearestValidPlacement (document.getProject(), cueId, wantedStart, lengthInDays,
                                                      projectDayCount);

    if (! placement.has_value())
        return false;

    start = placement->start;
    end = placement->end;
    return true;
}

std::vector<int> CalendarScheduleComponent::findConflictingAssignmentIndexes (const std::vector<ScheduleAssignment>& blocks,
                                                                             const ScheduleAssignment& candidate,
                                                                             int ignoredPosition, bool touching)
{
    return findConflictingBlocks (blocks, candidate, ignoredPosition, touching);
}

void CalendarScheduleComponent::pressOnTimeline (const juce::MouseEvent& event)
{
    const auto position = event.position;
    const auto viewY = static_cast<float> (getTimelineViewPositionY());

    if (position.y >= viewY && position.y < viewY + static_cast<float> (headerHeight))
    {
        selectDateAtIndex (getDayUnderX (position.x), event.mods.isShiftDown());
        return;
    }

    // A block lies inside its own row, so only the row under the pointer can hold it.
    const auto row = position.y >= static_cast<float> (headerHeight)
                         ? static_cast<int> ((position.y - static_cast<float> (headerHeight)) / static_cast<float> (rowHeight))
                         : -1;
    const auto* cue = getCueForDisplayRow (row);
    const auto blockIndex = cue != nullptr ? getCueBlockIndexAtPosition (*cue, position) : -1;

    if (blockIndex < 0)
    {
        clearAllSelections();
        return;
    }

    const auto cueId = cue->id;
    selectScheduleBlock (cueId, blockIndex);

    if (event.mods.isPopupMenu())
    {
        showCueContextMenu (cueId, event.getScreenPosition(), true, blockIndex);
        return;
    }

    cue = findCue (cueId);
    const auto vectorIndex = getAssignmentVectorIndexForBlock (cueId, blockIndex);
    const auto mode = cue != nullptr ? getInteractionModeAtPosition (*cue, blockIndex, position) : InteractionMode::none;

    if (vectorIndex < 0 || mode == InteractionMode::none)
        return;

    const auto& blocks = document.getProject().getScheduleAssignments();
    dragMode = mode;
    dragMoved = false;
    dragCueId = cueId;
    dragBlockIndex = blockIndex;
    dragAssignmentIndex = vectorIndex;
    dragStartDayIndex = getDayUnderX (position.x);
    dragOriginalAssignment = blocks[static_cast<std::size_t> (vectorIndex)];
    dragCurrentAssignment = dragOriginalAssignment;
    dragCueAssignmentsBefore = getWholeBlockListForCue (cueId);
    dragProjectAssignmentsBefore = blocks;

    // The grid takes the keyboard for the drag, and the guard is re-added so that it is the last
    // listener: an undo key pressed mid-drag reaches the calendar before it reaches the screen.
    if (timelineViewport != nullptr)
    {
        timelineViewport->removeKeyListener (dragKeyGuard.get());
        timelineViewport->addKeyListener (dragKeyGuard.get());
        timelineViewport->setWantsKeyboardFocus (true);

        if (timelineViewport->isShowing())
            timelineViewport->grabKeyboardFocus();
    }
}

void CalendarScheduleComponent::pressOnCueColumn (const juce::MouseEvent& event)
{
    const auto y = event.getPosition().y;

    if (y < headerHeight)
        return;

    const auto* cue = getCueForDisplayRow ((y - headerHeight) / rowHeight);

    if (cue == nullptr)
        return;

    const auto cueId = cue->id;
    selectCue (cueId);

    if (event.mods.isPopupMenu())
        showCueContextMenu (cueId, event.getScreenPosition(), false, 0);
}

juce::MouseCursor CalendarScheduleComponent::cursorForPosition (juce::Point<float> position) const
{
    const auto* cue = getCueForDisplayRow (getCueIndex (selectedCueId));

    if (cue == nullptr || getCueBlockIndexAtPosition (*cue, position) != selectedBlockIndex)
        return juce::MouseCursor::NormalCursor;

    switch (getInteractionModeAtPosition (*cue, selectedBlockIndex, position))
    {
        case InteractionMode::resizeStart:
        case InteractionMode::resizeEnd: return juce::MouseCursor::LeftRightResizeCursor;
        case InteractionMode::move:      return juce::MouseCursor::DraggingHandCursor;
        case InteractionMode::none:      break;
    }

    return juce::MouseCursor::NormalCursor;
}

bool CalendarScheduleComponent::isDraggedBlockStillInPlace() const
{
    const auto& blocks = document.getProject().getScheduleAssignments();

    if (dragAssignmentIndex < 0 || static_cast<std::size_t> (dragAssignmentIndex) >= blocks.size())
        return false;

    const auto& block = blocks[static_cast<std::size_t> (dragAssignmentIndex)];
    return block.cueId == dragCueId && sameDates (block, dragCurrentAssignment);
}

// Something else changed the block list under the drag (an undo, a reload): the block at the
// drag's position may now be another one, so the drag ends without writing anything.
void CalendarScheduleComponent::endDragWithoutWriting()
{
    dragMode = InteractionMode::none;
    dragMoved = false;

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

void CalendarScheduleComponent::dragOnTimeline (const juce::MouseEvent& event)
{
    if (dragMode == InteractionMode::none || dragAssignmentIndex < 0 || projectDayCount == 0)
        return;

    if (! isDraggedBlockStillInPlace())
    {
        endDragWithoutWriting();
        return;
    }

    const auto day = juce::jlimit (0, projectDayCount - 1, getDayUnderX (event.position.x));
    const auto delta = day - dragStartDayIndex;
    const auto pressStart = dragOriginalAssignment.startDate;
    const auto pressEnd = dragOriginalAssignment.endDate;
    LocalDate start, end;

    if (dragMode == InteractionMode::move)
    {
        const auto length = dayNumberOf (pressEnd) - dayNumberOf (pressStart) + 1;

        if (length > std::numeric_limits<int>::max()
            || ! findNearestValidMoveRange (dragCueId, addDays (pressStart, delta), static_cast<int> (length), start, end))
            return;
    }
    else
    {
        start = dragMode == InteractionMode::resizeStart ? addDays (pressStart, delta) : pressStart;
        end = dragMode == InteractionMode::resizeEnd ? addDays (pressEnd, delta) : pressEnd;

        if (end < start || ! validateScheduleBlockRange (dragCueId, start, end))
            return;
    }

    updateDraggedScheduleBlock (start, end);
}

void CalendarScheduleComponent::updateDraggedScheduleBlock (LocalDate start, LocalDate end)
{
    auto& blocks = document.getProject().getScheduleAssignments();

    if (dragAssignmentIndex < 0 || static_cast<std::size_t> (dragAssignmentIndex) >= blocks.size())
        return;

    auto& block = blocks[static_cast<std::size_t> (dragAssignmentIndex)];

    if (block.startDate == start && block.endDate == end)
        return;

    block.startDate = start;
    block.endDate = end;
    dragCurrentAssignment = block;
    dragMoved = true;
    document.markDirty();
    rebuildRenderModel();

    const auto blockIndex = getBlockIndexOfVectorIndex (dragCueId, static_cast<std::size_t> (dragAssignmentIndex));

    if (blockIndex >= 0)
        dragBlockIndex = blockIndex;

    dragBlockIndex = selectedBlockIndex = juce::jmax (0, dragBlockIndex);

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();

    if (onCueBlockSelected)
        onCueBlockSelected (dragCueId, dragBlockIndex);
}

void CalendarScheduleComponent::finishScheduleBlockDrag()
{
    if (dragMode == InteractionMode::none)
        return;

    if (! isDraggedBlockStillInPlace())
    {
        endDragWithoutWriting();
        return;
    }

    if (! dragMoved || sameDates (dragCurrentAssignment, dragOriginalAssignment))
    {
        dragMode = InteractionMode::none;
        dragMoved = false;
        return;
    }

    const auto mode = dragMode;
    const auto candidate = dragCurrentAssignment;
    const auto isResize = mode == InteractionMode::resizeStart || mode == InteractionMode::resizeEnd;
    const auto conflicts = findConflictingAssignmentIndexes (dragProjectAssignmentsBefore, candidate, dragAssignmentIndex, isResize);
    dragMode = InteractionMode::none;
    dragMoved = false;

    if (conflicts.empty())
    {
        const auto cueId = dragCueId;
        const auto result = document.replaceCueScheduleAssignments (cueId, dragCueAssignmentsBefore,
                                                                    getWholeBlockListForCue (cueId),
                                                                    isResize ? "Resize Schedule Block" : "Move Schedule Block");

        if (! result.succeeded())
        {
            cancelScheduleBlockDrag();
            showFailure ("Schedule Block", result, "Schedule block could not be updated.");
        }

        refresh();

        if (onScheduleChanged)
            onScheduleChanged();

        return;
    }

    cancelScheduleBlockDrag();

    const auto vectorIndex = static_cast<std::size_t> (dragAssignmentIndex);
    const auto answer = [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this), vectorIndex, candidate,
                         conflicts, isResize] (int result) {
        auto* self = safe.getComponent();

        if (self == nullptr || result != 1)
            return;

        if (isResize)
            self->mergeAfterQuestion (vectorIndex, candidate, conflicts);
        else
            self->replaceAfterQuestion (vectorIndex, candidate, conflicts);
    };

    if (isResize)
        desktopServices().askOkCancel (MessageIcon::question, "Merge schedule blocks?",
                                       "The resized schedule block touches or overlaps another schedule block.", "Yes",
                                       "Cancel", this, answer);
    else
        desktopServices().askOkCancel (MessageIcon::question, "Replace existing scheduled cue?",
                                       "The selected schedule block overlaps another scheduled block.", "Yes", "Cancel",
                                       this, answer);
}

void CalendarScheduleComponent::cancelScheduleBlockDrag()
{
    auto& blocks = document.getProject().getScheduleAssignments();
    bool wroteBack = false;

    if (dragAssignmentIndex >= 0 && static_cast<std::size_t> (dragAssignmentIndex) < blocks.size())
    {
        if (! isDraggedBlockStillInPlace())
        {
            endDragWithoutWriting();
            return;
        }

        blocks[static_cast<std::size_t> (dragAssignmentIndex)] = dragOriginalAssignment;
        dragCurrentAssignment = dragOriginalAssignment;
        document.markDirty();
        wroteBack = true;
    }

    dragMode = InteractionMode::none;
    rebuildRenderModel();

    if (wroteBack)
    {
        const auto blockIndex = getBlockIndexOfVectorIndex (dragCueId, static_cast<std::size_t> (dragAssignmentIndex));

        if (blockIndex >= 0)
            dragBlockIndex = selectedBlockIndex = blockIndex;
    }

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();

    if (onCueBlockSelected)
        onCueBlockSelected (dragCueId, dragBlockIndex);
}

// An undo or redo mid-drag would reorder the block list under the drag: the drag is cancelled
// first, and the key then goes on to whoever handles undo.
bool CalendarScheduleComponent::handleKeyDuringDrag (const juce::KeyPress& key)
{
    if (dragMode != InteractionMode::none && isUndoOrRedoKey (key))
        cancelScheduleBlockDrag();

    return false;
}

void CalendarScheduleComponent::mergeAfterQuestion (std::size_t vectorIndex, const ScheduleAssignment& candidate,
                                                    const std::vector<int>& conflicts)
{
    const auto& blocks = document.getProject().getScheduleAssignments();

    if (vectorIndex >= blocks.size())
        return;

    const auto merged = mergeWithConflicts (blocks, candidate, conflicts);

    if (! validateScheduleBlockRange (candidate.cueId, merged.startDate, merged.endDate))
    {
        desktopServices().showMessage (MessageIcon::warning, "Merge schedule blocks",
                                       "The merged schedule block would include unavailable dates.");
        return;
    }

    const auto next = cueBlocksAfterMerge (blocks, vectorIndex, merged, conflicts);

    const auto cueId = candidate.cueId;
    const auto result = document.replaceCueScheduleAssignments (cueId, dragCueAssignmentsBefore, next, "Merge Schedule Blocks");

    if (! result.succeeded())
    {
        showFailure ("Merge schedule blocks", result, "Schedule blocks could not be merged.");
        return;
    }

    refresh();

    const auto dated = getScheduleAssignmentsForCue (cueId);
    const auto found = std::find_if (dated.begin(), dated.end(),
                                     [&merged] (const ScheduleAssignment& block) { return sameDates (block, merged); });
    selectedBlockIndex = found != dated.end() ? static_cast<int> (found - dated.begin()) : 0;

    if (onCueBlockSelected)
        onCueBlockSelected (cueId, selectedBlockIndex);

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::replaceAfterQuestion (std::size_t vectorIndex, const ScheduleAssignment& candidate,
                                                      const std::vector<int>& conflicts)
{
    const auto& blocks = document.getProject().getScheduleAssignments();

    if (vectorIndex >= blocks.size())
        return;

    const auto next = blocksAfterReplace (blocks, vectorIndex, candidate, conflicts);

    const auto result = document.replaceProjectScheduleAssignments (dragProjectAssignmentsBefore, next, "Move Schedule Block");

    if (! result.succeeded())
    {
        showFailure ("Replace existing scheduled cue", result, "Schedule block could not be moved.");
        return;
    }

    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::showFailure (const juce::String& title, const ProjectDocumentResult& result,
                                             const juce::String& fallback)
{
    desktopServices().showMessage (MessageIcon::warning, title,
                                   result.message.empty() ? fallback : fromModel (result.message));
}

//==================================================================================================
// The cue menu and its edits

void CalendarScheduleComponent::showCueContextMenu (const CueId& cueId, juce::Point<int> screenPosition,
                                                    bool openedOnTimeline, int blockIndex)
{
    const auto* cue = findCue (cueId);

    if (cue == nullptr)
        return;

    juce::PopupMenu menu;
    menu.addItem (1, "Open in Calculator");
    menu.addSeparator();
    menu.addItem (2, "Copy Timecodes");
    menu.addSeparator();

    if (openedOnTimeline && findAssignment (cueId) != nullptr)
    {
        menu.addItem (7, "Add Schedule Block...");
        menu.addItem (8, "Delete Block");
        menu.addSeparator();
    }

    menu.addItem (3, "Copy Musical Structure");
    menu.addItem (4, "Export MIDI Tempo Map...", cue->hasMusicalStructure());
    menu.addSeparator();
    menu.addItem (5, "Duplicate Cue");
    menu.addItem (6, "Delete Cue");

    const auto options = juce::PopupMenu::Options().withTargetScreenArea (
        juce::Rectangle<int> (screenPosition.x, screenPosition.y, 1, 1));

    desktopServices().showPopupMenu (menu, options,
                                     [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this), cueId,
                                      blockIndex] (int result) {
                                         auto* self = safe.getComponent();

                                         if (self == nullptr)
                                             return;

                                         switch (result)
                                         {
                                             case 1:
                                                 if (self->onOpenInCalculator)
                                                     self->onOpenInCalculator (cueId);
                                                 break;
                                             case 2: self->copyCueTimecodes (cueId); break;
                                             case 3: self->copyMusicalStructure (cueId); break;
                                             case 4: self->exportMidiTempoMap (cueId); break;
                                             case 5: self->duplicateCue (cueId); break;
                                             case 6: self->deleteCue (cueId); break;
                                             case 7: self->showSplitScheduleDialog (cueId, blockIndex); break;
                                             case 8: self->deleteScheduleBlock (cueId, blockIndex); break;
                                             default: break;
                                         }
                                     });
}

void CalendarScheduleComponent::deleteScheduleBlock (const CueId& cueId, int blockIndex)
{
    const auto dated = getScheduleAssignmentsForCue (cueId);

    if (blockIndex < 0 || static_cast<std::size_t> (blockIndex) >= dated.size())
        return;

    // Dated blocks lead the whole list in the same order, so the index points at the same block.
    const auto previous = getWholeBlockListForCue (cueId);
    auto next = previous;
    next.erase (next.begin() + blockIndex);

    const auto result = document.replaceCueScheduleAssignments (cueId, previous, next, "Delete Schedule Block");

    if (! result.succeeded())
    {
        showFailure ("Delete Block", result, "Schedule block could not be deleted.");
        return;
    }

    selectedBlockIndex = 0;
    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::showSplitScheduleDialog (const CueId& cueId, int blockIndex)
{
    const auto dated = getScheduleAssignmentsForCue (cueId);
    juce::String startText, endText;

    if (! dated.empty())
    {
        const auto& reference = dated[static_cast<std::size_t> (juce::jlimit (0, static_cast<int> (dated.size()) - 1, blockIndex))];
        startText = formatDisplayDate (reference.startDate);
        endText = formatDisplayDate (reference.endDate);
    }

    auto window = std::make_unique<juce::AlertWindow> ("Add Schedule Block", juce::String(), juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("start", startText, "New Schedule Start", false);
    window->addTextEditor ("end", endText, "New Schedule End", false);
    window->addButton ("Add Block", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    desktopServices().showDialog (std::move (window),
                                  [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this),
                                   cueId] (int result, juce::AlertWindow& dialog) {
                                      auto* self = safe.getComponent();

                                      if (self == nullptr || result != 1)
                                          return;

                                      const auto start = parseDialogDate (dialog.getTextEditorContents ("start"));
                                      const auto end = parseDialogDate (dialog.getTextEditorContents ("end"));
                                      const auto added = self->addSplitScheduleBlock (cueId, start, end);

                                      if (! added.succeeded())
                                      {
                                          self->showFailure ("Add Schedule Block", added, "Schedule block could not be added.");
                                          return;
                                      }

                                      self->refresh();

                                      if (self->onScheduleChanged)
                                          self->onScheduleChanged();
                                  });
}

LocalDate CalendarScheduleComponent::parseDialogDate (const juce::String& text)
{
    const auto trimmed = text.trim();
    juce::StringArray pieces;
    int pieceStart = 0;

    for (int i = 0; i <= trimmed.length(); ++i)
    {
        if (i == trimmed.length() || trimmed[i] == '-')
        {
            pieces.add (trimmed.substring (pieceStart, i));
            pieceStart = i + 1;
        }
    }

    if (pieces.size() != 3)
        return {};

    return { readWholeNumber (pieces[2]).value, readWholeNumber (pieces[1]).value, readWholeNumber (pieces[0]).value };
}

ProjectDocumentResult CalendarScheduleComponent::addSplitScheduleBlock (const CueId& cueId, LocalDate start, LocalDate end)
{
    const ScheduleAssignment block { cueId, start, end };
    const auto checked = scheduleEngine.validateAssignment (document.getProject(), block);

    if (! checked.succeeded())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                               checked.errors.empty() ? std::string ("Schedule assignment is invalid.")
                                                                      : checked.errors.front().message,
                                               {});

    for (const auto* existing : findAssignments (cueId))
        if (! (end < existing->startDate) && ! (existing->endDate < start))
            return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                   "Schedule blocks for the same cue cannot overlap.", {});

    auto next = getWholeBlockListForCue (cueId);
    next.push_back (block);
    return document.replaceCueScheduleAssignments (cueId, std::move (next), "Add Schedule Block");
}

CueId CalendarScheduleComponent::makeUniqueCueId (const Project& project)
{
    return makeFreshCueId (project);
}

void CalendarScheduleComponent::duplicateCue (const CueId& cueId)
{
    const auto* source = findCue (cueId);

    if (source == nullptr)
        return;

    auto copy = *source;
    copy.id = makeUniqueCueId (document.getProject());
    copy.cueName = source->cueName.empty() ? std::string ("Copy") : source->cueName + " Copy";

    const auto result = document.addCue (std::move (copy));

    if (! result.succeeded())
    {
        showFailure ("Duplicate Cue", result, "Cue could not be duplicated.");
        return;
    }

    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::deleteCue (const CueId& cueId)
{
    const auto result = document.removeCue (cueId);

    if (! result.succeeded())
    {
        showFailure ("Delete Cue", result, "Cue could not be deleted.");
        return;
    }

    setSelectedCueId ({});

    if (onCueBlockSelected)
        onCueBlockSelected ({}, 0);

    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

//==================================================================================================
// Clipboard texts and the tempo-map export

void CalendarScheduleComponent::copyCueTimecodes (const CueId& cueId)
{
    if (const auto* cue = findCue (cueId))
        desktopServices().copyTextToClipboard (cueTimecodesText (*cue));
}

void CalendarScheduleComponent::copyMusicalStructure (const CueId& cueId)
{
    if (const auto* cue = findCue (cueId))
        desktopServices().copyTextToClipboard (
            cueMusicalStructureText (*cue, document.getProject().getInfo().fps.framesPerSecond));
}

juce::String CalendarScheduleComponent::suggestedTempoMapFilename (const Cue& cue)
{
    static const juce::String invalidCharacters ("\\/:*?\"<>|");
    const auto number = fromModel (cue.cueNumber).trim();
    auto name = "R" + juce::String (juce::jmax (1, static_cast<int> (cue.reelNumber))) + "_C"
                + (number.isEmpty() ? juce::String ("-") : number) + "_TempoMap.mid";
    name = name.replaceCharacter (' ', '_');

    for (const auto character : invalidCharacters)
        name = name.replaceCharacter (character, '_');

    return name;
}

void CalendarScheduleComponent::exportMidiTempoMap (const CueId& cueId)
{
    const auto* cue = cueId.isValid() ? findCue (cueId) : nullptr;

    if (cue == nullptr)
    {
        desktopServices().showMessage (MessageIcon::warning, "No Cue Selected",
                                       "Select a cue with musical structure before exporting a tempo map.");
        return;
    }

    if (! cue->hasMusicalStructure())
    {
        desktopServices().showMessage (MessageIcon::warning, "No Musical Structure",
                                       "This cue does not contain Calculator-generated musical structure.\n\n"
                                       "Open the cue in Calculator or send it from Calculator before exporting a tempo map.");
        return;
    }

    const auto checked = MidiTempoMapExporter().validate (*cue);

    if (! checked.succeeded())
    {
        showFailure ("Export MIDI Tempo Map", checked, "This cue contains invalid musical structure.");
        return;
    }

    FileDialogRequest request;
    request.title = "Export MIDI Tempo Map";
    request.initialFileOrFolder = defaultDialogFolder().getChildFile (suggestedTempoMapFilename (*cue));
    request.patterns = "*.mid;*.midi";
    request.warnAboutOverwriting = true;

    const auto requestNumber = ++tempoMapRequest;
    desktopServices().chooseFileToSave (request, [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this),
                                                  cueId, requestNumber] (const juce::File& file) {
        auto* self = safe.getComponent();

        if (self == nullptr || requestNumber != self->tempoMapRequest || file == juce::File())
            return;

        const auto* target = self->findCue (cueId);

        // Success is silent, so a cue that vanished while the dialog was open must say so.
        if (target == nullptr)
        {
            desktopServices().showMessage (MessageIcon::warning, "Export MIDI Tempo Map",
                                           "The cue is no longer in the project.");
            return;
        }

        const auto written = MidiTempoMapExporter().writeTempoMap (*target, file);

        if (! written.succeeded())
            self->showFailure ("Export MIDI Tempo Map", written, "The MIDI tempo map could not be exported.");
    });
}

} // namespace quorvel
