/*
 * Turns the view's size into five panels and places the controls inside them. resized() splits the
 * bounds and hands one panel to each layout method, which cuts strips off its rectangle from the
 * edges inward; paint() repeats the same split, so the backgrounds match the controls. The summary
 * layout also stores the completion bar's rectangle, which the painting and the guide areas read
 * later. The guide areas come from the controls' current bounds and so depend on a layout having
 * run.
 */
#include "ui/project/ProjectModeComponent.h"

#include "app/theme/Theme.h"
#include "ui/project/ProjectPalette.h"
#include "ui/project/ProjectPanelPainting.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

// Where the panels and their controls stand, the panels' painting and the guide's areas.
namespace quorvel
{

namespace
{
    // Label above, value below, cells split from the left with 4-px gaps taken from the later cells.
    void layoutLabelledCells (juce::Rectangle<int> row, std::initializer_list<std::pair<juce::Component*, juce::Component*>> cells)
    {
        const auto count = static_cast<int> (cells.size());
        int index = 0;

        for (const auto& [label, value] : cells)
        {
            auto cell = row;

            if (index < count - 1)
            {
                // Dividing by the cells still to come spreads the rounding. A row of 300 with
                // three cells gives 100, then 196 / 2 = 98, and the last cell takes the remaining
                // 94.
                cell = row.removeFromLeft (row.getWidth() / (count - index));
                row.removeFromLeft (4);
            }

            // The label takes 11 px and the value the rest, so a 42 px row leaves 31 px for the
            // value.
            label->setBounds (cell.removeFromTop (11));
            value->setBounds (cell);
            ++index;
        }
    }

    // 12 and 25 add up to the 37 px rows that the form panels cut. A change to either height has
    // to be made in those rows too.
    void layoutFormField (juce::Rectangle<int> row, juce::Component& label, juce::Component& field)
    {
        label.setBounds (row.removeFromTop (12));
        field.setBounds (row.removeFromTop (25));
    }

    juce::Rectangle<int> unionOfBounds (std::initializer_list<juce::Rectangle<int>> rectangles)
    {
        juce::Rectangle<int> result;

        for (const auto& r : rectangles)
        {
            // Controls without bounds add nothing, and if all the rectangles are empty the result
            // stays empty.
            if (r.isEmpty())
                continue;

            result = result.isEmpty() ? r : result.getUnion (r);
        }

        return result;
    }

    juce::Rectangle<int> guideArea (std::initializer_list<const juce::Component*> components,
                                    juce::Rectangle<int> extra = {})
    {
        juce::Rectangle<int> result;

        for (const auto* component : components)
            result = unionOfBounds ({ result, component->getBounds() });

        // The extra rectangle stands for something painted that has no component of its own. The 8
        // px margin is added once, after everything has been joined.
        return unionOfBounds ({ result, extra }).expanded (8);
    }

    struct ViewSplit
    {
        juce::Rectangle<int> calendarPanel;
        juce::Rectangle<int> projectInfoPanel;
        juce::Rectangle<int> cueDetailsPanel;
        juce::Rectangle<int> summaryPanel;
        juce::Rectangle<int> exportPanel;
    };

    // Layout and painting must agree on the panels, so both start here.
    ViewSplit splitView (juce::Rectangle<int> localBounds)
    {
        ViewSplit split;
        auto area = localBounds.reduced (4);
        // The calendar takes 68 percent of the height within fixed limits: 700 px gives 476, 400
        // would give 272 and is raised to 350, and 900 would give 612 and is cut to 540.
        split.calendarPanel = area.removeFromTop (juce::jlimit (350, 540, area.getHeight() * 68 / 100));
        area.removeFromTop (4);

        // Taken before any panel is cut off, so that the percentages below refer to the full width
        // and not to what is left.
        const auto width = area.getWidth();
        // At a width of 1200 the panels get 216, 360 and 384 px, and the export panel the
        // remaining 225 after three 5 px gaps. At 1000 the first is raised from 180 to 190, and
        // the export panel shrinks to 175: it absorbs whatever the minimum widths cost.
        split.projectInfoPanel = area.removeFromLeft (std::max (190, width * 18 / 100));
        area.removeFromLeft (5);
        split.cueDetailsPanel = area.removeFromLeft (std::max (260, width * 30 / 100));
        area.removeFromLeft (5);
        split.summaryPanel = area.removeFromLeft (std::max (300, width * 32 / 100));
        area.removeFromLeft (5);
        split.exportPanel = area;
        return split;
    }

    // Compared with the toolbar's inner width. The view loses 4 px per side and the calendar panel
    // another 4, so the single row starts at a view width of 1046.
    constexpr int oneRowToolbarMinimumWidth = 1030;
    constexpr int scheduleButtonWidth = 126;
    constexpr int scheduleGap = 6;
    constexpr int narrowedScheduleGap = 2;
    // The block, start and end cells in the order placed, 368 px in all. layoutToolbar cuts the
    // same three widths, so both places must change together.
    constexpr int scheduleCellsWidth = 108 + 130 + 130;
} // namespace

void ProjectModeComponent::resized()
{
    // Until the flag is cleared the controls keep their present bounds, so clearing it has to be
    // followed by a layout.
    if (waitingForFirstShow)
        return;

    const auto split = splitView (getLocalBounds());

    // Empty bounds take these controls off the view without touching their visibility flags.
    for (auto* hidden : std::initializer_list<juce::Component*> { &cueListCaption, &cueListBox, &cueTimelineCaption,
                                                                  &visibleRangeLabel, &projectTitleLabel,
                                                                  &projectTypeLabel, &directorLabel, &composerLabel,
                                                                  &projectTypeEditor, &directorEditor, &composerEditor,
                                                                  &exportFormatLabel })
        hidden->setBounds ({});

    // This call also places the calendar, which fills what the toolbar leaves of the panel.
    layoutToolbar (split.calendarPanel);
    layoutProjectInfoPanel (split.projectInfoPanel);
    layoutCueDetailsPanel (split.cueDetailsPanel);
    layoutSummaryPanel (split.summaryPanel);
    layoutExportPanel (split.exportPanel);
}

// The rows need 16 + 4 + 3 * 40 + 37 = 177 px inside the padding. In a shorter panel removeFromTop
// returns what is left, so the last fields shrink instead of running past the edge.
void ProjectModeComponent::layoutProjectInfoPanel (juce::Rectangle<int> panel)
{
    auto area = panel.reduced (6, 5);
    projectInfoCaption.setBounds (area.removeFromTop (16));
    area.removeFromTop (4);

    for (auto [label, field] : { std::pair<juce::Component*, juce::Component*> { &projectNameLabel, &projectNameEditor },
                                 { &startDateLabel, &startDateEditor },
                                 { &deadlineLabel, &deadlineEditor } })
    {
        layoutFormField (area.removeFromTop (37), *label, *field);
        area.removeFromTop (3);
    }

    auto row = area.removeFromTop (37);
    // At the narrowest panel, 190 px, the row is 178 wide: the frame rate gets (178 - 5) / 2 = 86
    // and the reels field the remaining 87 after the gap.
    const auto left = row.removeFromLeft (std::max (58, (row.getWidth() - 5) / 2));
    row.removeFromLeft (5);
    layoutFormField (left, fpsLabel, fpsBox);
    layoutFormField (row, reelsLabel, reelsEditor);
}

void ProjectModeComponent::layoutCueDetailsPanel (juce::Rectangle<int> panel)
{
    auto area = panel.reduced (6, 5);
    cueDetailsCaption.setBounds (area.removeFromTop (16));
    area.removeFromTop (3);

    auto row = area.removeFromTop (37);
    // In a 260 px panel the row is 248 wide. The name gets 248 * 11 / 20 - 5 = 131, the number 53,
    // and the identity label the last 54, with 5 px between them.
    layoutFormField (row.removeFromLeft (row.getWidth() * 11 / 20 - 5), cueNameLabel, cueNameEditor);
    row.removeFromLeft (5);
    layoutFormField (row.removeFromLeft ((row.getWidth() - 5) / 2), cueNumberLabel, cueNumberEditor);
    row.removeFromLeft (5);
    // It has no caption above it, so it uses the full height of the row.
    cueIdentityLabel.setBounds (row);
    area.removeFromTop (3);

    for (auto cells : { std::array<std::pair<juce::Component*, juce::Component*>, 3> {
                            { { &reelLabel, &reelEditor }, { &difficultyLabel, &difficultyBox }, { &statusLabel, &statusBox } } },
                        std::array<std::pair<juce::Component*, juce::Component*>, 3> {
                            { { &timecodeInLabel, &timecodeInEditor },
                              { &timecodeOutLabel, &timecodeOutEditor },
                              { &durationLabel, &durationEditor } } } })
    {
        auto thirds = area.removeFromTop (37);
        area.removeFromTop (3);
        // The gaps come off before dividing, unlike in layoutLabelledCells, which keeps the
        // columns nearly equal: 248 px gives 79, 79 and 80.
        layoutFormField (thirds.removeFromLeft ((thirds.getWidth() - 10) / 3), *cells[0].first, *cells[0].second);
        thirds.removeFromLeft (5);
        layoutFormField (thirds.removeFromLeft ((thirds.getWidth() - 5) / 2), *cells[1].first, *cells[1].second);
        thirds.removeFromLeft (5);
        layoutFormField (thirds, *cells[2].first, *cells[2].second);
    }

    notesLabel.setBounds (area.removeFromTop (12));

    // Measured from the bottom, so the notes and the drag button stay at the lower edge when the
    // panel grows.
    auto strip = area.removeFromBottom (30);
    area.removeFromBottom (4);
    const auto dragArea = strip.removeFromRight (142);
    strip.removeFromRight (6);
    notesEditor.setBounds (strip);
    dragToDawButton.setBounds (dragArea);
    // The small button lies on the drag button's upper right corner, 4 px from its right edge and
    // 2 px from its top. It must be in front to receive its own clicks; false leaves the keyboard
    // focus where it is.
    dragToDawInfoButton.setBounds (dragArea.getRight() - 20, dragArea.getY() + 2, 16, 16);
    dragToDawInfoButton.toFront (false);
}

void ProjectModeComponent::layoutSummaryPanel (juce::Rectangle<int> panel)
{
    auto area = panel.reduced (6, 5);
    projectSummaryCaption.setBounds (area.removeFromTop (16));
    area.removeFromTop (4);
    layoutLabelledCells (area.removeFromTop (42), { { &totalMusicLabel, &totalMusicValue },
                                                    { &completedMusicLabel, &completedMusicValue },
                                                    { &remainingMusicLabel, &remainingMusicValue } });
    area.removeFromTop (8);
    completionLabel.setBounds (area.removeFromTop (13));
    // Kept in a member because the bar is painted by paintProjectSummaryBars and has no component.
    completionBarBounds = area.removeFromTop (13);
    // The text covers the same rectangle as the bar. Child components are drawn after their
    // parent's paint(), so it appears on top of the fill.
    completionValue.setBounds (completionBarBounds);
    completionValue.toFront (false);
    area.removeFromTop (15);
    layoutLabelledCells (area.removeFromTop (42), { { &totalCuesLabel, &totalCuesValue },
                                                    { &completedCuesLabel, &completedCuesValue },
                                                    { &remainingCuesLabel, &remainingCuesValue },
                                                    { &averageOutputLabel, &averageOutputValue } });
}

void ProjectModeComponent::layoutExportPanel (juce::Rectangle<int> panel)
{
    auto area = panel.reduced (6, 5);
    exportCaption.setBounds (area.removeFromTop (16));
    area.removeFromTop (5);
    exportFormatBox.setBounds (area.removeFromTop (26));
    area.removeFromTop (7);

    for (auto [left, right] : { std::pair<juce::Component*, juce::Component*> { &newProjectButton, &openProjectButton },
                                { &saveProjectButton, &saveProjectAsButton } })
    {
        auto row = area.removeFromTop (24);
        // The left button is rounded down and the right one takes the rest, so an odd pixel goes
        // to the right: 212 px gives 103 and 104.
        left->setBounds (row.removeFromLeft ((row.getWidth() - 5) / 2));
        row.removeFromLeft (5);
        right->setBounds (row);
        area.removeFromTop (5);
    }

    area.removeFromTop (11);
    layoutLabelledCells (area.removeFromTop (38), { { &workingDaysLeftLabel, &workingDaysLeftValue },
                                                    { &summaryDeadlineLabel, &summaryDeadlineValue } });
}

void ProjectModeComponent::layoutToolbar (juce::Rectangle<int> calendarPanel)
{
    auto area = calendarPanel.reduced (4, 3);
    const auto twoRows = area.getWidth() < oneRowToolbarMinimumWidth;
    // Two rows of 33 px with 4 px between them make 70; a single row gets 39.
    auto strip = area.removeFromTop (twoRows ? 70 : 39);
    area.removeFromTop (1);

    auto row1 = twoRows ? strip.removeFromTop (33) : strip;

    if (twoRows)
        strip.removeFromTop (4);

    auto rest = row1;

    {
        // Taken from the right before anything else, so the later steps divide just the space that
        // remains beside it.
        auto focusGroup = rest.removeFromRight (76);
        focusLabel.setBounds (focusGroup.removeFromTop (11));
        zoomBox.setBounds (focusGroup.removeFromTop (26));
        rest.removeFromRight (18);
    }

    {
        // The slot is as wide as the calendar's cue column, which centres the view buttons above
        // that column. The toolbar and the calendar share the same left edge, so the two line up.
        const auto slot = rest.removeFromLeft (CalendarScheduleComponent::cueColumnWidth);
        auto group = juce::Rectangle<int> (214, row1.getHeight())
                         .withPosition (slot.getX() + (slot.getWidth() - 214) / 2, row1.getY() + 1);
        viewLabel.setBounds (group.removeFromTop (11));
        auto buttons = group.removeFromTop (26);
        cueOrderButton.setBounds (buttons.removeFromLeft (102));
        buttons.removeFromLeft (4);
        scheduleViewButton.setBounds (buttons.removeFromLeft (102));
    }

    if (twoRows)
    {
        auto rightSide = rest;
        // Trimming 11 px, the height of a caption, lines a button without a caption up with the
        // controls that have one.
        workingDaysButton.setBounds (rightSide.removeFromRight (scheduleButtonWidth).withTrimmedTop (11));
        rightSide.removeFromRight (6);
        newShellCueButton.setBounds (rightSide.removeFromRight (86).withTrimmedTop (11));
    }
    else
    {
        // The schedule cells begin 110 px after the cue column. The new cue button is centred
        // between the view buttons and that point: with 130 px free it starts (130 - 86) / 2 = 22
        // px in. The max keeps it from sliding back over the view buttons when there is less room
        // than its width.
        const auto x = rest.getX() + 110;
        const auto scheduleRight = scheduleViewButton.getRight();
        newShellCueButton.setBounds (scheduleRight + std::max (0, (x - scheduleRight - 86) / 2), row1.getY() + 11, 86, 26);
    }

    // The same 110 px as in x above; the two have to agree for the new cue button to stay centred
    // in its space.
    auto scheduleRow = twoRows ? strip : rest.withTrimmedLeft (110);

    // The row as drawn needs room for the three cells, three buttons and their gaps. In one row
    // "Working Days v" shares it; where it would not fit, the gaps and then the buttons narrow so
    // that no control covers another.
    auto gap = scheduleGap;
    auto buttonWidth = scheduleButtonWidth;
    const auto buttonsInRow = twoRows ? 2 : 3;
    // In one row the limit is 368 + 378 + 24 = 770 px. Two rows count as fitting because "Working
    // Days v" then stands in the upper row.
    const auto fitsAsDrawn = twoRows || scheduleRow.getWidth() >= scheduleCellsWidth + 3 * scheduleButtonWidth + 4 * scheduleGap;

    if (! fitsAsDrawn)
    {
        // Five gaps for three buttons: two between the cells, one before each button. The narrowed
        // branch below really places that many.
        const auto gaps = buttonsInRow + 2;
        // The gaps give way first. At 769 px the 23 px left over make gaps of 4; at 700 the result
        // is negative and the minimum of 2 applies.
        gap = std::max (narrowedScheduleGap,
                        (scheduleRow.getWidth() - scheduleCellsWidth - buttonsInRow * scheduleButtonWidth) / gaps);
        // At 700 px this gives (700 - 368 - 10) / 3 = 107 per button. The lower limit of 0
        // prevents a negative width in a very narrow row.
        buttonWidth = std::clamp ((scheduleRow.getWidth() - scheduleCellsWidth - gaps * gap) / buttonsInRow, 0,
                                  scheduleButtonWidth);
    }

    const auto placeCell = [] (juce::Rectangle<int> cell, juce::Component& label, juce::Component& control)
    {
        // The cell is a copy, so moving it leaves the row alone. In the single 39 px row the
        // control ends at 3 + 11 + 26 = 40, which the 1 px taken off below the strip covers.
        cell.translate (0, 3);
        label.setBounds (cell.removeFromTop (11));
        control.setBounds (cell.removeFromTop (26));
    };

    placeCell (scheduleRow.removeFromLeft (108), scheduleBlockLabel, scheduleBlockBox);
    scheduleRow.removeFromLeft (gap);
    placeCell (scheduleRow.removeFromLeft (130), scheduleStartLabel, scheduleStartEditor);
    scheduleRow.removeFromLeft (gap);
    placeCell (scheduleRow.removeFromLeft (130), scheduleEndLabel, scheduleEndEditor);
    scheduleRow.removeFromLeft (gap);
    assignScheduleButton.setBounds (scheduleRow.removeFromLeft (buttonWidth).withTrimmedTop (11));
    scheduleRow.removeFromLeft (gap);
    removeScheduleButton.setBounds (scheduleRow.removeFromLeft (buttonWidth).withTrimmedTop (11));

    if (! twoRows)
    {
        if (fitsAsDrawn)
        {
            // Centred in what the cells and the other two buttons leave. At the limit of 770 px
            // that is exactly 126, the button's own width, so it cannot reach back over its
            // neighbour.
            workingDaysButton.setBounds (juce::Rectangle<int> (scheduleRow.getX() + (scheduleRow.getWidth() - scheduleButtonWidth) / 2,
                                                               row1.getY(), scheduleButtonWidth, row1.getHeight())
                                             .withTrimmedTop (11));
        }
        else
        {
            // This is the fifth gap counted above; centring is not possible here because the row
            // has been used up to its end.
            scheduleRow.removeFromLeft (gap);
            workingDaysButton.setBounds (scheduleRow.removeFromLeft (buttonWidth).withTrimmedTop (11));
        }
    }

    calendar.setBounds (area);
}

//==============================================================================
void ProjectModeComponent::paint (juce::Graphics& g)
{
    // Computed afresh from the bounds, so the panels do not depend on what resized() stored.
    const auto split = splitView (getLocalBounds());

    paintProjectPanels (g, getLocalBounds(), theme::background.withAlpha (0.96f),
                        { { split.calendarPanel, projectBlueDeep.withAlpha (0.78f), theme::backgroundLift.withAlpha (0.78f),
                            projectBorder.withAlpha (0.52f) },
                          { split.projectInfoPanel, theme::card.withAlpha (0.66f), projectBlueDeep.withAlpha (0.42f),
                            projectBorder.withAlpha (0.42f) },
                          { split.cueDetailsPanel, theme::cardElevated.withAlpha (0.66f), projectBlueDeep.withAlpha (0.44f),
                            projectBorder.withAlpha (0.40f) },
                          { split.summaryPanel, theme::card.withAlpha (0.58f), projectBlueDeep.withAlpha (0.38f),
                            projectBorder.withAlpha (0.38f) },
                          { split.exportPanel, theme::card.withAlpha (0.54f), projectBlueDeep.withAlpha (0.36f),
                            projectBorder.withAlpha (0.36f) } });

    // Drawn after the panels, whose background would otherwise cover the bar.
    paintProjectSummaryBars (g);
}

void ProjectModeComponent::paintProjectSummaryBars (juce::Graphics& g)
{
    // Before the first layout of the summary panel there is no bar to draw.
    if (completionBarBounds.isEmpty())
        return;

    // Half a pixel inward keeps the thin outline within the bar's own rectangle.
    const auto track = completionBarBounds.toFloat().reduced (0.5f);
    g.setColour (projectBlueDeep.withAlpha (0.82f));
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (projectBorder.withAlpha (0.55f));
    g.drawRoundedRectangle (track, 2.0f, 0.7f);

    // Written as a negated comparison so that a ratio that is not a number also stops here, which
    // the clamp below would let through.
    if (! (summaryCompletionRatio > 0.0))
        return;

    auto fill = completionBarBounds.toFloat().reduced (1.0f);
    // A ratio above 1 fills the bar and no more. A bar 288 px wide has 286 px inside the inset, so
    // a ratio of 0.25 fills 71.5 px.
    fill.setWidth (fill.getWidth() * static_cast<float> (std::clamp (summaryCompletionRatio, 0.0, 1.0)));
    g.setColour (theme::accentStrong.withAlpha (0.92f));
    g.fillRoundedRectangle (fill, 2.0f);
    g.setColour (theme::accentGlow.withAlpha (0.38f));
    g.drawRoundedRectangle (fill, 2.0f, 0.6f);
}

// The rectangles are in this component's coordinates and are worked out anew on each call, so
// after a resize the caller has to ask again.
ProjectModeComponent::GuideTopicBounds ProjectModeComponent::getGuideTopicBounds() const
{
    GuideTopicBounds bounds;
    bounds.projectInfoArea = guideArea ({ &projectInfoCaption, &projectNameLabel, &startDateLabel, &deadlineLabel,
                                          &fpsLabel, &reelsLabel, &projectNameEditor, &startDateEditor,
                                          &deadlineEditor, &fpsBox, &reelsEditor });
    // The cue list shown is the calendar's left column, so its area is cut from the calendar and
    // not from cueListBox, which resized() leaves empty.
    bounds.cueListArea = calendar.getBounds().withWidth (CalendarScheduleComponent::cueColumnWidth).expanded (8);
    bounds.cueViewModeArea = guideArea ({ &viewLabel, &cueOrderButton, &scheduleViewButton });
    bounds.newShellCueArea = guideArea ({ &newShellCueButton });
    bounds.cueDetailsArea = guideArea ({ &cueDetailsCaption, &cueNameLabel, &cueNumberLabel, &reelLabel,
                                         &cueNameEditor, &cueNumberEditor, &reelEditor });
    bounds.difficultyArea = guideArea ({ &difficultyLabel, &difficultyBox });
    bounds.statusArea = guideArea ({ &statusLabel, &statusBox });
    bounds.dragToDawArea = guideArea ({ &dragToDawButton });
    bounds.scheduleBlockArea = guideArea ({ &scheduleBlockLabel, &scheduleBlockBox });
    bounds.scheduleDatesArea = guideArea ({ &scheduleStartLabel, &scheduleStartEditor, &scheduleEndLabel,
                                            &scheduleEndEditor });
    bounds.workingDaysArea = guideArea ({ &workingDaysButton });
    bounds.focusArea = guideArea ({ &focusLabel, &zoomBox });
    // The bar is passed as the extra rectangle because no component reports its bounds. The
    // average output is left out here and gets an area of its own below.
    bounds.projectSummaryArea = guideArea ({ &projectSummaryCaption, &totalMusicLabel, &completedMusicLabel,
                                             &remainingMusicLabel, &totalMusicValue, &completedMusicValue,
                                             &remainingMusicValue, &totalCuesLabel, &completedCuesLabel,
                                             &remainingCuesLabel, &totalCuesValue, &completedCuesValue,
                                             &remainingCuesValue },
                                           completionBarBounds);
    bounds.averageOutputPerDayArea = guideArea ({ &averageOutputLabel, &averageOutputValue });
    bounds.exportFormatArea = guideArea ({ &exportCaption, &exportFormatBox });
    bounds.workingDaysLeftArea = guideArea ({ &workingDaysLeftLabel, &workingDaysLeftValue });
    bounds.deadlineArea = guideArea ({ &summaryDeadlineLabel, &summaryDeadlineValue });
    return bounds;
}

} // namespace quorvel
