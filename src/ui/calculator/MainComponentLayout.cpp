/*
 * Gives the main screen's parts their pixel bounds: header, calculator rows, result box, Project
 * view, guide overlay and save toast. A resize slices strips off the window's rectangle, hands
 * each row to a helper that places its controls, and then tells the guide overlay which areas it
 * covers. Some of those areas are read back from buttons and the result box is fitted to its
 * viewport, so both steps must follow the placing of the rows. Most sizes are fixed or come from
 * the metrics, and the results take the height left over.
 */
#include "ui/calculator/MainComponent.h"

#include "app/theme/Theme.h"
#include "ui/calculator/CalculatorScreenLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel
{
namespace
{
    constexpr int leftColumnWidth = 250;

    // The guide overlay's top edge: 16 px above the bottom of the header band.
    int guideOverlayTop (const LayoutMetrics& metrics)
    {
        // Clamped so that a header lower than 16 px cannot put the overlay above the window's top
        // edge.
        return std::max (0, metrics.headerHeight - 16);
    }

    // Turns an area in this component's coordinates into the overlay's, which begin overlayTop px
    // lower, with 4 px added on each side. With a top of 80, an area at (100, 200) sized 50 x 30
    // becomes (96, 116) sized 58 x 38.
    juce::Rectangle<int> toOverlay (juce::Rectangle<int> area, int overlayTop)
    {
        return area.expanded (4, 4).translated (0, -overlayTop);
    }

    juce::Font titleFont()
    {
        auto font = theme::numericFont (20.5f, juce::Font::bold);
        font.setExtraKerningFactor (0.0f);
        return font;
    }

    // Lays out the columns of a row from its left: three columns each followed by a 14-px gap, and
    // the last one taking what the division left over.
    std::array<juce::Rectangle<int>, 4> splitIntoFourColumns (juce::Rectangle<int> row)
    {
        // The 42 px are the three gaps. A row of 645 gives (645 - 42) / 4 = 150, so three columns
        // take 150 and the last keeps 645 - 3 x 164 = 153.
        const auto columnWidth = (row.getWidth() - 42) / 4;
        std::array<juce::Rectangle<int>, 4> columns;

        for (int i = 0; i < 3; ++i)
        {
            columns[(size_t) i] = row.removeFromLeft (columnWidth);
            row.removeFromLeft (14);
        }

        columns[3] = row;
        return columns;
    }

    // Stacks the two buttons at the right end of a field's line. The line is taken by value, so
    // the caller's rectangle keeps its full width and the editor set to it shares that strip with
    // the buttons.
    void placeSteppers (juce::Rectangle<int> line, juce::Component& up, juce::Component& down)
    {
        auto steppers = line.removeFromRight (20).reduced (2, 4);
        up.setBounds (steppers.removeFromTop (steppers.getHeight() / 2));
        down.setBounds (steppers);
    }
    // The guide's areas for the segment list's parts: the list, the total, the four buttons in two
    // rows below it and the drag button.
    struct SegmentListGuideAreas
    {
        juce::Rectangle<int> listArea, total, add, remove, edit, send, drag;
    };

    SegmentListGuideAreas segmentListGuideAreas (juce::Rectangle<int> leftColumn)
    {
        auto listArea = leftColumn.reduced (16, 14);
        // The parts and gaps of the foot add up to 56 + 8 + 28 + 7 + 28 + 8 + 30 = 165 px, so 5 px
        // stay unused. Cutting the foot off first makes a low column take height from the list
        // before the foot.
        auto foot = listArea.removeFromBottom (170);
        // Grows the list by 10 px to the left, right and top, but keeps its old bottom so that it
        // does not run into the total. getBottom is read before the assignment, so it still
        // belongs to the ungrown list.
        listArea = listArea.expanded (10, 10).withBottom (listArea.getBottom());
        const auto total = foot.removeFromTop (56);
        foot.removeFromTop (8);
        auto line1 = foot.removeFromTop (28);
        // Both button rows use this width, which lines up edit under add and send under remove.
        const auto half = (line1.getWidth() - 8) / 2;
        const auto add = line1.removeFromLeft (half);
        line1.removeFromLeft (8);
        const auto remove = line1;
        foot.removeFromTop (7);
        auto line2 = foot.removeFromTop (28);
        const auto edit = line2.removeFromLeft (half);
        line2.removeFromLeft (8);
        const auto send = line2;
        foot.removeFromTop (8);
        const auto drag = foot.removeFromTop (30);
        return { listArea, total, add, remove, edit, send, drag };
    }
} // namespace

LayoutMetrics getLayoutMetrics (CalcMode)
{
    // The mode has no influence: the default member values of LayoutMetrics are returned for any
    // mode, so switching modes moves no row.
    return {};
}

// Lays the text out as a single line and takes the width of the box round its glyphs. The count of
// -1 runs to the last glyph, and true counts white space, so trailing blanks widen the result.
float measureTextWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

InputColumnRows cutInputColumnRows (juce::Rectangle<int> localBounds, const LayoutMetrics& metrics)
{
    localBounds.removeFromTop (metrics.headerHeight);
    auto body = localBounds.reduced (14, 4);

    InputColumnRows rows;
    rows.leftColumn = body.removeFromLeft (leftColumnWidth);

    auto column = body.reduced (14, 10);
    rows.inputMode = column.removeFromTop (metrics.inputModeRowHeight);
    column.removeFromTop (metrics.inputModeGap);
    rows.timeInputs = column.removeFromTop (metrics.timeInputsRowHeight);
    rows.calculationMode = column.removeFromTop (metrics.calculationModeRowHeight);
    rows.musicalParameters = column.removeFromTop (metrics.musicalParametersRowHeight);
    // Cut from the bottom before the results get the remainder, so a lower window shrinks the
    // results first. A strip is never larger than what is left, so in a very low window the rows
    // cut last come out short or empty.
    rows.actionBar = column.removeFromBottom (metrics.actionBarHeight);
    rows.results = column.reduced (0, metrics.resultsInsetY);
    return rows;
}

ResultBoxFit fitResultBox (int viewportWidth, int viewportHeight, int scrollBarThickness,
                           const std::function<int (int width)>& preferredHeightForWidth)
{
    const auto viewWidth = std::max (1, viewportWidth);
    const auto viewHeight = std::max (1, viewportHeight);

    auto contentWidth = viewWidth;
    auto preferred = preferredHeightForWidth (contentWidth);

    // Up to 2 px of excess is accepted without a scroll bar. In a viewport of 600 x 400 with a
    // 12-px bar, a preferred height of 402 stays unscrolled at 400, while 403 narrows the content
    // to 588.
    if (preferred > viewHeight + 2)
        contentWidth = std::max (1, viewWidth - scrollBarThickness);

    // Asked again even at the same width, so the answer always belongs to the width used.
    preferred = preferredHeightForWidth (contentWidth);
    const auto needsScroll = preferred > viewHeight + 2;
    return { contentWidth, needsScroll ? preferred : viewHeight, needsScroll };
}

void MainComponent::resized()
{
    const auto m = getLayoutMetrics (appState.getActiveSegment().mode);

    auto bounds = getLocalBounds();
    layoutHeader (bounds.removeFromTop (m.headerHeight).reduced (28, 20));

    // Body
    const auto body = bounds.reduced (14, 4);
    // The negative trim cancels the 4-px inset at the top, so the view starts right at the
    // header's bottom edge. At the foot 4 + 8 leaves 12 px free, and at the sides 14 + 14 leaves
    // 28.
    projectView.setBounds (body.withTrimmedLeft (14).withTrimmedRight (14).withTrimmedTop (-4).withTrimmedBottom (8));

    auto rows = cutInputColumnRows (getLocalBounds(), m);
    const auto insetTimeInputs = rows.timeInputs.reduced (0, m.inputRowInsetY);
    const auto insetCalculationMode = rows.calculationMode.reduced (0, m.inputRowInsetY);
    const auto insetMusicalParameters = rows.musicalParameters.reduced (0, m.inputRowInsetY);

    // The 26 px trimmed on the left hold step marker 3, 22 px wide, and a gap of 4.
    modeSelector.setBounds (insetCalculationMode.reduced (10, 6).withTrimmedLeft (26));
    resultViewport.setBounds (rows.results);

    layoutInputModeRow (rows.inputMode);
    layoutTimeInputsRow (insetTimeInputs, m);

    stepMarker3.setBounds (insetCalculationMode.reduced (10, 6).removeFromLeft (22));
    stepMarker4.setBounds (insetMusicalParameters.reduced (9, 6).removeFromLeft (22));
    stepMarker5.setBounds (rows.results.reduced (10, 10).removeFromLeft (22));

    layoutMusicalParametersRow (insetMusicalParameters, m);

    // Action bar; the left column ends level with it.
    const auto bar = rows.actionBar.reduced (0, 7);
    auto leftColumn = rows.leftColumn;
    // The column reached down to 4 px above the window's foot. The bar ends 10 px higher through
    // the inset of its column and 7 px more through its own, so the list loses 17 px.
    leftColumn.setBottom (bar.getBottom());
    segmentList.setBounds (leftColumn);
    layoutActionBar (bar);

    // Guide topics. The segment list's areas follow the left column, not the panel's own layout.
    const auto top = guideOverlayTop (m);
    const auto list = segmentListGuideAreas (leftColumn);

    // The last four areas are read from buttons that layoutActionBar has just placed; an earlier
    // call would pass on their previous bounds.
    guideOverlay.setCalculatorTopicBounds (
        toOverlay (rows.inputMode, top), toOverlay (insetTimeInputs, top), toOverlay (insetCalculationMode, top),
        toOverlay (insetMusicalParameters, top), toOverlay (rows.results, top), toOverlay (list.listArea, top),
        toOverlay (list.total, top), toOverlay (list.add, top), toOverlay (list.remove, top), toOverlay (list.edit, top),
        toOverlay (list.send, top), toOverlay (list.drag, top), toOverlay (clearAllButton.getBounds(), top),
        toOverlay (copyResultButton.getBounds(), top), toOverlay (exportCsvButton.getBounds(), top),
        toOverlay (musicalModeButton.getBounds(), top));
    // A Project view that has not shown yet is not laid out: the guide asks for it when it opens.
    if (! projectView.isWaitingForFirstShow())
        placeProjectGuideTopics();

    updateResultViewportLayout();
    positionGuideOverlay();
    positionSaveToast();
}

void MainComponent::layoutHeader (juce::Rectangle<int> headerBox)
{
    const auto centreX = headerBox.getCentreX();
    const auto centreY = headerBox.getCentreY();

    logoComponent.setBounds (centreX - 83, headerBox.getY() + 1, 166, 34);

    const auto font = titleFont();
    const auto titleWidth = (int) std::ceil (measureTextWidth (font, titleLabel.getText()));
    // The 12 px count for spacing only, as the label itself is titleWidth wide. A title of 100 px
    // centred on 500 runs from 444 to 544, while titleRight, from which the MIDI block keeps its
    // distance, is 556.
    const auto titleLeft = centreX - (titleWidth + 12) / 2;
    const auto titleRight = centreX + (titleWidth + 12) / 2;
    titleLabel.setFont (font);
    titleLabel.setBounds (titleLeft, logoComponent.getBottom() + 1, titleWidth, 24);
    titleSuperscriptLabel.setBounds ({});
    subtitleLabel.setBounds ({});

    auto viewSwitch = juce::Rectangle<int> (headerBox.getX() + 36, centreY - 15, 194, 30);
    calculatorViewButton.setBounds (viewSwitch.removeFromLeft ((194 - 2) / 2));
    viewSwitch.removeFromLeft (2);
    projectViewButton.setBounds (viewSwitch);
    guideButton.setBounds (headerBox.getX() + 286, centreY - 15, 78, 30);

    const auto targetArea = headerBox.withTrimmedLeft (headerBox.getWidth() - 210);
    const auto target = targetArea.reduced (0, 2);
    // The caption's 16, a gap of 4 and the value's 34 make 54. In a lower area the offset is 0, so
    // the block starts at the top instead of above it.
    const auto targetOffset = std::max (0, (target.getHeight() - 54) / 2);
    targetDurationCaptionLabel.setBounds (target.getX(), target.getY() + targetOffset, target.getWidth(), 16);
    targetDurationValueLabel.setBounds (target.getX(), target.getY() + targetOffset + 20, target.getWidth(), 34);

    // The MIDI block sits centred between the title and the target duration, never closer than
    // 22 px to the title and, while there is room, 18 px clear of the target duration.
    const auto midiWidth = juce::jlimit (150, 210, targetArea.getX() - titleRight - 44);
    const auto lowestX = titleRight + 22;
    // The limits must stay in order for jlimit, so when room is short the distance to the title
    // wins. With titleRight at 600 and the target at 780 the block is 150 wide; 780 - 150 - 18 =
    // 612 is raised to 622, and the block ends 8 px before the target.
    const auto highestX = std::max (lowestX, targetArea.getX() - midiWidth - 18);
    const auto midiX = juce::jlimit (lowestX, highestX, (titleRight + targetArea.getX() - midiWidth) / 2);
    auto midiBlock = juce::Rectangle<int> (midiX, centreY - 29, midiWidth, 58);
    midiInLabel.setBounds (midiBlock.removeFromTop (12));
    auto midiLine = midiBlock.removeFromTop (22);
    const auto learnWidth = std::min (58, std::max (46, midiLine.getWidth() / 3));
    midiLearnButton.setBounds (midiLine.removeFromRight (learnWidth));
    midiLine.removeFromRight (5);
    midiInputCombo.setBounds (midiLine);
    midiTriggerLabel.setBounds (midiBlock.withTrimmedTop (3));
}

// The fixed widths and gaps add up to 780 px. A narrower row shortens the status label first and
// then the readout, because they are cut last.
void MainComponent::layoutInputModeRow (juce::Rectangle<int> row)
{
    auto inputModeLine = row.reduced (8, 1);
    stepMarker1.setBounds (inputModeLine.removeFromLeft (22));
    inputModeLabel.setBounds (inputModeLine.removeFromLeft (110));
    timecodeInputButton.setBounds (inputModeLine.removeFromLeft (100));
    inputModeLine.removeFromLeft (8);
    durationInputButton.setBounds (inputModeLine.removeFromLeft (100));
    inputModeLine.removeFromLeft (8);
    tapTempoInputButton.setBounds (inputModeLine.removeFromLeft (100));
    inputModeLine.removeFromLeft (12);
    tapTempoReadoutLabel.setBounds (inputModeLine.removeFromLeft (170));
    tapTempoStatusLabel.setBounds (inputModeLine.removeFromLeft (150));
    // Positioned from the tap button instead of being cut from the line, so that button must have
    // its bounds already. It ends 8 px short of the button's right edge and 4 px above its top.
    tapTempoInfoButton.setBounds (tapTempoInputButton.getRight() - 24, tapTempoInputButton.getY() - 20, 16, 16);
}

void MainComponent::layoutTimeInputsRow (juce::Rectangle<int> row, const LayoutMetrics& m)
{
    auto fields = row.reduced (9, 6);
    stepMarker2.setBounds (fields.removeFromLeft (22).withTrimmedTop (m.fieldLabelHeight));
    fields.removeFromLeft (4);

    // The order here is the order on screen: entry i goes into column i, so the table needs as
    // many entries as there are columns.
    const std::pair<juce::Label*, juce::Component*> timeColumns[] = { { &startTimecodeLabel, &startTimecodeEditor },
                                                                       { &endTimecodeLabel, &endTimecodeEditor },
                                                                       { &durationLabel, &durationEditor },
                                                                       { &frameRateLabel, &fpsCombo } };
    const auto timeAreas = splitIntoFourColumns (fields);

    for (size_t i = 0; i < timeAreas.size(); ++i)
    {
        auto area = timeAreas[i];
        timeColumns[i].first->setBounds (area.removeFromTop (m.fieldLabelHeight));
        timeColumns[i].second->setBounds (area.removeFromTop (m.fieldEditorHeight));
    }
}

void MainComponent::layoutMusicalParametersRow (juce::Rectangle<int> row, const LayoutMetrics& m)
{
    auto musicRow = row;
    musicRow.removeFromLeft (26);
    auto musicAreas = splitIntoFourColumns (musicRow);

    for (auto& area : musicAreas)
        area = area.reduced (12, 6);

    auto meterColumn = musicAreas[0];
    timeSignatureLabel.setBounds (meterColumn.removeFromTop (m.fieldLabelHeight));
    auto meterLine = meterColumn.removeFromTop (m.fieldEditorHeight);
    // The argument is worked out before the line is cut, so it sees the full width: 150 gives (150
    // - 16) / 2 = 67 for either field.
    meterNumeratorEditor.setBounds (meterLine.removeFromLeft ((meterLine.getWidth() - 16) / 2));
    meterLine.removeFromLeft (16);
    meterDenominatorCombo.setBounds (meterLine);

    auto tempoColumn = musicAreas[1];
    auto tempoCaption = tempoColumn.removeFromTop (m.fieldLabelHeight);
    tempoInfoButton.setBounds (tempoCaption.removeFromRight (18).reduced (1).translated (0, -2));
    tempoLabel.setBounds (tempoCaption);
    const auto tempoLine = tempoColumn.removeFromTop (m.fieldEditorHeight);
    tempoEditor.setBounds (tempoLine);
    placeSteppers (tempoLine, tempoUpButton, tempoDownButton);

    auto barsColumn = musicAreas[2];
    barsLabel.setBounds (barsColumn.removeFromTop (m.fieldLabelHeight));
    const auto barsLine = barsColumn.removeFromTop (m.fieldEditorHeight);
    barsEditor.setBounds (barsLine);
    placeSteppers (barsLine, barsUpButton, barsDownButton);

    auto toleranceColumn = musicAreas[3];
    auto toleranceCaption = toleranceColumn.removeFromTop (m.fieldLabelHeight);
    toleranceInfoButton.setBounds (toleranceCaption.removeFromRight (18).reduced (1));
    toleranceLabel.setBounds (toleranceCaption);
    toleranceSlider.setBounds (toleranceColumn.removeFromTop (m.fieldEditorHeight));
    toleranceScaleLabel.setBounds (toleranceColumn.removeFromTop (16));
}

void MainComponent::layoutActionBar (juce::Rectangle<int> bar)
{
    auto buttons = bar.withSizeKeepingCentre (bar.getWidth(), std::min (34, bar.getHeight()));
    // Three buttons of 118 and two gaps of 16 make 386. In a bar narrower than 386 + 144 = 530 the
    // group keeps its widths and the button on the right is squeezed.
    auto group = buttons.removeFromLeft (386);
    clearAllButton.setBounds (group.removeFromLeft (118));
    group.removeFromLeft (16);
    copyResultButton.setBounds (group.removeFromLeft (118));
    group.removeFromLeft (16);
    exportCsvButton.setBounds (group.removeFromLeft (118));
    musicalModeButton.setBounds (buttons.removeFromRight (144));
}

void MainComponent::updateResultViewportLayout()
{
    const auto fit = fitResultBox (resultViewport.getWidth(), resultViewport.getHeight(),
                                   resultViewport.getScrollBarThickness(),
                                   [this] (int width) { return resultBox.getPreferredHeightForWidth (width); });

    // Vertical scrolling is allowed only together with its bar. Horizontal scrolling stays off
    // because the box is fitted to the viewport's width.
    resultViewport.setScrollBarsShown (fit.needsScroll, false, fit.needsScroll, false);
    resultBox.setSize (fit.contentWidth, fit.height);

    if (! fit.needsScroll)
        resultViewport.setViewPosition (0, 0);
}

void MainComponent::placeProjectGuideTopics()
{
    // The guide shows the Project view's areas over either view, so the view must be laid out.
    projectView.fillIfLeftUntilShown();
    const auto top = guideOverlayTop (getLayoutMetrics (appState.getActiveSegment().mode));
    guideOverlay.setProjectTopicBounds (projectView.getGuideTopicBounds(), projectView.getPosition(), top);
}

// The top edge stays put while the height follows the animation, so the overlay unrolls downward.
// In a window 780 px high with a top of 80, progress 0.5 gives a height of 350.
void MainComponent::positionGuideOverlay()
{
    const auto top = guideOverlayTop (getLayoutMetrics (appState.getActiveSegment().mode));
    const auto available = std::max (0, getHeight() - top);
    const auto height = juce::roundToInt ((float) available * guideAnimationProgress);
    guideOverlay.setBounds (0, top, getWidth(), height);
}

void MainComponent::positionSaveToast()
{
    saveToast.setBounds (getLocalBounds().withSizeKeepingCentre (128, 46));
}

} // namespace quorvel
