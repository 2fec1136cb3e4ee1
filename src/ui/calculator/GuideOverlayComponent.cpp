/*
 * Lays a translucent guide over the calculator or project view and explains the area the user
 * clicks. The owner supplies the areas, which are stored as numbered targets; a click picks a
 * topic, and painting derives the highlight, connector line, panel position and text from that
 * topic and the active section. The home section fixes the first tab, while the active section may
 * switch to the workflows and back. Painting and hit testing take the tab positions from the same
 * function. Progress from the owner scales the opacity, and selection changes end in a repaint.
 */
#include "ui/calculator/GuideOverlayComponent.h"

#include "app/theme/Theme.h"
#include "ui/DesktopServices.h"
#include "ui/calculator/GuideColours.h"
#include "ui/calculator/GuideContent.h"

#include <cmath>

namespace quorvel
{
namespace
{
    using Section = GuideOverlayComponent::Section;
    using Topic = GuideOverlayComponent::Topic;

    // The free space between a target and the panel placed beside it.
    constexpr int panelMargin = 18;
    // The sum of the parts cut from the strip: 52 for the label, 96 + 104 + 112 for the tabs and
    // two gaps of 4 make 372. A change to one of them has to be made here too, or the last tab no
    // longer ends at the strip's right edge.
    constexpr int tabStripWidth = 372;
    constexpr int guideLabelWidth = 52;
    constexpr int tabGap = 4;
    constexpr int tabWidths[] = { 96, 104, 112 };

    // The number doubles as the row index in the guide's text table.
    int topicNumber (Topic topic) { return static_cast<int> (topic); }

    // Takes its row off the top of the caller's area, so successive calls stack downwards without
    // any position being passed.
    void drawTextRow (juce::Graphics& g, juce::Rectangle<int>& area, int height, const juce::String& text,
                      const juce::Font& font, juce::Colour colour, juce::Justification justification, bool useEllipses)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, area.removeFromTop (height), justification, useEllipses);
    }

    void drawFittedRows (juce::Graphics& g, juce::Rectangle<int>& area, int height, const juce::String& text,
                         const juce::Font& font, juce::Colour colour, juce::Justification justification, int maxLines)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawFittedText (text, area.removeFromTop (height), justification, maxLines);
    }

    // The number of pixels a wheel movement scrolls the step list: a quarter turn moves 40 px, rounded
    // half away from zero.
    int wheelScrollPixels (float deltaY)
    {
        // The minus sign makes a positive deltaY lower the offset: 0.25 gives -40, which moves
        // back towards the first step.
        return static_cast<int> (std::lround (-static_cast<double> (deltaY) * 160.0));
    }
} // namespace

GuideOverlayComponent::GuideOverlayComponent()
    : workflowDefinitions (guide::builtInWorkflows())
{
    setOpaque (false);
}

GuideOverlayComponent::~GuideOverlayComponent() = default;

//==============================================================================
void GuideOverlayComponent::setAnimationProgress (float progress)
{
    // Limiting comes before the comparison, so 1.0 followed by 1.2 counts as unchanged and takes
    // the cheap path below.
    const auto limited = juce::jlimit (0.0f, 1.0f, progress);

    // The owner passes the progress on every tick of its timer while the guide is open. At rest only
    // the highlight's pulse moves with time, so only its rings are painted again: repainting the whole
    // see-through overlay 60 times a second repaints the whole window under it too and keeps a core
    // busy, which makes clicks lag on a loaded machine.
    if (limited == animationProgress)
    {
        repaintTopicHighlightRings();
        return;
    }

    animationProgress = limited;
    repaint();
}

void GuideOverlayComponent::repaintTopicHighlightRings()
{
    const auto selected = getSelectedTopicBounds();

    if (selectedTopic == Topic::introduction || selected.isEmpty())
        return;

    // The outer ring reaches 4 px beyond the area, antialiasing one more; the inner ring's rounded
    // corners bow at most 8 px into it. Within that band nothing else depends on the time.
    const auto outer = selected.expanded (6);
    // For a target at 100, 100 of 200 by 50, outer is 94, 94, 212 by 62 and inner is 112, 112, 176
    // by 26. The four strips then cover y 94 to 112 and 138 to 156 at full width, and x 94 to 112
    // and 288 to 306 between them. A target 24 px or less in width or height has no inner part and
    // is repainted whole.
    const auto inner = selected.reduced (12);

    if (inner.isEmpty())
    {
        repaint (outer);
        return;
    }

    repaint (outer.withBottom (inner.getY()));
    repaint (outer.withTop (inner.getBottom()));
    repaint (outer.withTop (inner.getY()).withBottom (inner.getBottom()).withRight (inner.getX()));
    repaint (outer.withTop (inner.getY()).withBottom (inner.getBottom()).withLeft (inner.getRight()));
}

// Starts the guide afresh for a view: unlike setActiveSection it also sets the home section, which
// names the first tab and decides its height on screen, and it acts even when the section is
// unchanged.
void GuideOverlayComponent::resetSelection (Section section)
{
    homeSection = section;
    activeSection = section;
    selectedTopic = Topic::introduction;
    resetWorkflowBrowser();
    repaint();
}

// Asking for the section already shown returns early, which keeps the selected topic and the
// scroll offset.
void GuideOverlayComponent::setActiveSection (Section section)
{
    if (section == activeSection)
        return;

    activeSection = section;
    selectedTopic = Topic::introduction;
    resetWorkflowBrowser();
    repaint();
}

void GuideOverlayComponent::setCalculatorTopicBounds (juce::Rectangle<int> r1, juce::Rectangle<int> r2,
                                                      juce::Rectangle<int> r3, juce::Rectangle<int> r4,
                                                      juce::Rectangle<int> r5, juce::Rectangle<int> r6,
                                                      juce::Rectangle<int> r7, juce::Rectangle<int> r8,
                                                      juce::Rectangle<int> r9, juce::Rectangle<int> r10,
                                                      juce::Rectangle<int> r11, juce::Rectangle<int> r12,
                                                      juce::Rectangle<int> r13, juce::Rectangle<int> r14,
                                                      juce::Rectangle<int> r15, juce::Rectangle<int> r16)
{
    // The order is the contract: the first area becomes the input mode topic and each next one the
    // following Topic value, so the arguments must come in the order of the enum. The areas are
    // used as passed, in the overlay's own coordinates.
    const juce::Rectangle<int> areas[] = { r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11, r12, r13, r14, r15, r16 };

    calculatorTargets.clear();
    int topic = topicNumber (Topic::inputMode);

    for (const auto& area : areas)
        calculatorTargets.push_back ({ static_cast<Topic> (topic++), area });

    repaint();
}

void GuideOverlayComponent::setProjectTopicBounds (const ProjectModeComponent::GuideTopicBounds& areas,
                                                   juce::Point<int> viewOrigin, int overlayTop)
{
    // Listed in Topic order from the project info topic on, not by position on screen, because the
    // loop below numbers them by counting up.
    const juce::Rectangle<int> inFieldOrder[] = {
        areas.projectInfoArea,    areas.cueListArea,       areas.cueViewModeArea,         areas.newShellCueArea,
        areas.cueDetailsArea,     areas.difficultyArea,    areas.statusArea,              areas.dragToDawArea,
        areas.scheduleBlockArea,  areas.scheduleDatesArea, areas.workingDaysArea,         areas.focusArea,
        areas.projectSummaryArea, areas.averageOutputPerDayArea, areas.exportFormatArea, areas.workingDaysLeftArea,
        areas.deadlineArea
    };

    projectTargets.clear();
    int topic = topicNumber (Topic::projectInfo);

    // Moves each area from the project view's coordinates into the overlay's: with the view at y
    // 60 and the overlay's top at 30, an area at y 40 lands at 70. An empty area stays empty,
    // which later hides its dot.
    for (const auto& area : inFieldOrder)
        projectTargets.push_back ({ static_cast<Topic> (topic++), area.translated (viewOrigin.x, viewOrigin.y)
                                                                      .translated (0, -overlayTop) });

    repaint();
}

void GuideOverlayComponent::setTapTempoMarkerKeyLabel (const juce::String& keyLabel)
{
    // Workflow 4 and step 3, counted from 0, are fixed positions in the built-in list. The size
    // tests keep a shorter list from being read past its end.
    if (workflowDefinitions.size() > 4 && workflowDefinitions[4].steps.size() > 3)
        workflowDefinitions[4].steps[3].title = "Press " + keyLabel + " While Tapping";

    repaint();
}

//==============================================================================
juce::String GuideOverlayComponent::titleForTopic (Topic topic) const
{
    return guide::topicTitle (topicNumber (topic));
}

juce::String GuideOverlayComponent::bodyForTopic (Topic topic) const
{
    return guide::topicBody (topicNumber (topic));
}

juce::Rectangle<int> GuideOverlayComponent::getGuideCardSize() const
{
    if (activeSection == Section::workflows)
        return { 980, 720 };

    return guide::topicCardSize (topicNumber (selectedTopic));
}

const std::vector<GuideOverlayComponent::TopicTarget>& GuideOverlayComponent::getActiveTargets() const
{
    // The workflows section has no targets of its own and gets the calculator's, so callers that
    // draw must check the section themselves, as paint does for the dots.
    return activeSection == Section::project ? projectTargets : calculatorTargets;
}

// Looks in the active list first and then in both. The introduction belongs to no list, so it
// gives an empty rectangle; the highlight, the connector line and the panel placement all read
// that as "nothing selected".
juce::Rectangle<int> GuideOverlayComponent::getSelectedTopicBounds() const
{
    for (const auto* targets : { &getActiveTargets(), &calculatorTargets, &projectTargets })
        for (const auto& target : *targets)
            if (target.topic == selectedTopic)
                return target.bounds;

    return {};
}

// In an overlay 1200 px wide the strip runs from 804 to 1176, and after the label the tabs lie at
// 856 to 952, 956 to 1060 and 1064 to 1176. With the project as home the row sits 53 px lower. An
// index outside 0 to 2 gives an empty rectangle.
juce::Rectangle<int> GuideOverlayComponent::getGuideTabBounds (int index) const
{
    auto row = getLocalBounds().reduced (24, 16).removeFromTop (30);

    if (homeSection == Section::project)
        row.translate (0, 53);

    auto strip = row.removeFromRight (tabStripWidth);
    strip.removeFromLeft (guideLabelWidth);

    for (int i = 0; i < 3; ++i)
    {
        const auto tab = strip.removeFromLeft (tabWidths[i]);

        if (i == index)
            return tab;

        strip.removeFromLeft (tabGap);
    }

    return {};
}

juce::Rectangle<int> GuideOverlayComponent::getGuidePanelBounds (juce::Rectangle<int> localBounds) const
{
    const auto area = localBounds.reduced (24, 22);
    const auto card = getGuideCardSize();
    // Never larger than the available area, which also keeps the upper limit of each jlimit below
    // from falling under its lower one.
    const auto w = juce::jmin (card.getWidth(), area.getWidth());
    const auto h = juce::jmin (card.getHeight(), area.getHeight());
    const auto target = getSelectedTopicBounds();

    if (activeSection == Section::workflows)
        return { area.getX() + juce::jmax (0, (area.getWidth() - w) / 2),
                 area.getY() + juce::jmax (0, (area.getHeight() - h) / 2), w, h };

    if (target.isEmpty())
        return { area.getRight() - w, area.getY() + juce::jmax (0, (area.getHeight() - h) / 3), w, h };

    const auto panelAt = [&area, w, h] (int x, int y)
    {
        return juce::Rectangle<int> (juce::jlimit (area.getX(), area.getRight() - w, x),
                                     juce::jlimit (area.getY(), area.getBottom() - h, y), w, h);
    };

    const auto xCentred = juce::jlimit (area.getX(), area.getRight() - w, target.getCentreX() - w / 2);
    const auto yCentred = juce::jlimit (area.getY(), area.getBottom() - h, target.getCentreY() - h / 2);

    const auto right = panelAt (target.getRight() + panelMargin, yCentred);
    const auto below = panelAt (xCentred, target.getBottom() + panelMargin);
    const auto left = panelAt (target.getX() - w - panelMargin, yCentred);
    const auto above = panelAt (xCentred, target.getY() - h - panelMargin);

    // Each area's panel prefers the side where it covers the least of the screen it explains.
    std::vector<juce::Rectangle<int>> candidates;
    const auto topic = topicNumber (selectedTopic);

    if (topic == topicNumber (Topic::introduction))
        candidates = { right, left, below, above };
    else if (selectedTopic == Topic::musicalParameters)
        candidates = { below, above, right, left };
    else if (selectedTopic == Topic::results)
        candidates = { left, above, right, below };
    else if (topic >= topicNumber (Topic::clearAll) && topic <= topicNumber (Topic::musicalMode))
        candidates = { above, right, left, below };
    else
        candidates = { right, below, left, above };

    // An unclamped candidate keeps 18 px from the target, so this 8 px margin is touched when
    // clamping to the window has pushed the panel back over it.
    const auto grownTarget = target.expanded (8);

    // Lower is better. Covering the target costs 100000, covering a numbered dot 5000, and the
    // distance between centres is added in pixels. All 17 project dots would cost 85000, still
    // less than covering the target; one covered dot at distance 400 gives 5400.
    const auto score = [&] (juce::Rectangle<int> candidate)
    {
        int total = candidate.intersects (grownTarget) ? 100000 : 0;

        for (const auto& other : getActiveTargets())
            if (candidate.intersects (guide::dotBounds (other.bounds).expanded (4)))
                total += 5000;

        return total + std::abs (candidate.getCentreX() - target.getCentreX())
               + std::abs (candidate.getCentreY() - target.getCentreY());
    };

    auto best = candidates.front();
    auto bestScore = score (best);

    for (size_t i = 1; i < candidates.size(); ++i)
    {
        const auto candidateScore = score (candidates[i]);

        // The strict comparison keeps the earlier candidate on a tie, so the order of the list
        // above decides between equal scores.
        if (candidateScore < bestScore)
        {
            best = candidates[i];
            bestScore = candidateScore;
        }
    }

    return best;
}

//==============================================================================
const GuideOverlayComponent::WorkflowDefinition& GuideOverlayComponent::getCurrentWorkflow() const
{
    const auto count = static_cast<int> (workflowDefinitions.size());
    // Limits the index to the last entry. The list must not be empty, because the lowest index
    // this can give is 0.
    return workflowDefinitions[static_cast<size_t> (juce::jlimit (0, juce::jmax (0, count - 1), workflowIndex))];
}

void GuideOverlayComponent::advanceWorkflow (int delta)
{
    const auto count = static_cast<int> (workflowDefinitions.size());

    if (count == 0)
        return;

    // Adding count keeps the sum from going negative, which % would carry into the result. With
    // seven workflows, -1 from 0 gives 6, and 1 from 6 gives 14 % 7 = 0. A delta below -count is
    // not covered.
    workflowIndex = (delta + workflowIndex + count) % count;
    selectedTopic = Topic::introduction;
    stepScroll = 0;
    repaint();
}

// Empties the stored hit areas, so a click or wheel movement cannot match a button or list from an
// earlier layout. workflowIndex is left alone, so the browser comes back to the same workflow.
void GuideOverlayComponent::resetWorkflowBrowser()
{
    previousButtonBounds = {};
    nextButtonBounds = {};
    closeButtonBounds = {};
    stepListBounds = {};
    stepScroll = 0;
    maxStepScroll = 0;
}

//==============================================================================
void GuideOverlayComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();

    // The tabs are tested before the targets, because an area may lie underneath them.
    for (int tab = 0; tab < 2; ++tab)
    {
        if (! getGuideTabBounds (tab).contains (position))
            continue;

        const auto newSection = tab == 0 ? homeSection : Section::workflows;

        // Remembers the place to return to on entering the workflows. A second click on the
        // Workflows tab must not overwrite it, and the saving has to precede the resets below.
        if (newSection == Section::workflows && activeSection != Section::workflows)
        {
            rememberedSection = activeSection;
            rememberedTopic = selectedTopic;
        }

        activeSection = newSection;
        selectedTopic = Topic::introduction;
        resetWorkflowBrowser();
        repaint();
        return;
    }

    if (getGuideTabBounds (2).contains (position))
    {
        if (onOpenManual != nullptr)
            onOpenManual();

        return;
    }

    if (activeSection == Section::workflows)
    {
        if (closeButtonBounds.contains (position))
        {
            // Goes back to the remembered section and topic, unlike the first tab, which opens the
            // home section at its introduction.
            activeSection = rememberedSection == Section::workflows ? homeSection : rememberedSection;
            selectedTopic = rememberedTopic;
            resetWorkflowBrowser();
            repaint();
        }
        else if (previousButtonBounds.contains (position))
        {
            advanceWorkflow (-1);
        }
        else if (nextButtonBounds.contains (position))
        {
            advanceWorkflow (1);
        }

        // Clicks elsewhere in the workflows stop here, so they cannot select a calculator topic
        // behind the viewer.
        return;
    }

    const TopicTarget* chosen = nullptr;

    for (const auto& target : getActiveTargets())
    {
        if (! target.bounds.contains (position))
            continue;

        // The smaller of two overlapping areas is the more specific one; the earlier wins a tie.
        if (chosen == nullptr || target.bounds.getWidth() * target.bounds.getHeight()
                                     < chosen->bounds.getWidth() * chosen->bounds.getHeight())
            chosen = &target;
    }

    // A click outside all areas keeps the current selection.
    if (chosen != nullptr)
    {
        selectedTopic = chosen->topic;
        repaint();
    }
}

void GuideOverlayComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (activeSection == Section::workflows && maxStepScroll > 0 && stepListBounds.contains (event.getPosition()))
    {
        // Limited at both ends: from offset 20, a movement of -40 stops at 0.
        stepScroll = juce::jlimit (0, maxStepScroll, stepScroll + wheelScrollPixels (wheel.deltaY));
        repaint (stepListBounds.expanded (18));
        return;
    }

    // JUCE's default handler passes the movement on to the parent component.
    juce::Component::mouseWheelMove (event, wheel);
}

//==============================================================================
void GuideOverlayComponent::paint (juce::Graphics& g)
{
    const auto p = animationProgress;
    const auto bounds = getLocalBounds().toFloat();
    const auto width = bounds.getWidth();
    const auto height = bounds.getHeight();

    // This first layer does not depend on the progress, so the view is dimmed from the first frame
    // while the tints, frame and tabs fade in.
    g.setGradientFill (theme::verticalGradient (bounds, theme::backgroundLift.withAlpha (0.58f),
                                                theme::background.withAlpha (0.5f)));
    g.fillAll();

    g.setGradientFill (juce::ColourGradient (guideAmber.withAlpha (0.10f * p), 0.0f, 0.0f,
                                             guideAmberSoft.withAlpha (0.07f * p), width, height, false));
    g.fillAll();

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, 0.5f * width, 0.45f * height,
                                             theme::background.withAlpha (0.26f * p), 0.0f, 0.5f * height, true));
    g.fillAll();

    g.setColour (guideAmber.withAlpha (0.54f * p));
    g.drawRoundedRectangle (bounds.reduced (10.5f), 7.0f, 1.2f);

    const auto panel = getGuidePanelBounds (getLocalBounds());

    paintNavigationTabs (g, p);

    if (activeSection != Section::workflows)
        paintTargetDots (g, p);

    paintTopicHighlight (g, p);
    paintConnectorLine (g, panel, p);
    // The panel waits until the progress passes 0.35 and then catches up: 0.675 gives half opacity
    // and 1 gives full. Being drawn last, it covers the lines and dots beneath it.
    paintGuidePanel (g, panel, juce::jlimit (0.0f, 1.0f, (p - 0.35f) / 0.65f));
}

void GuideOverlayComponent::paintNavigationTabs (juce::Graphics& g, float alpha)
{
    const auto firstTab = getGuideTabBounds (0);

    g.setColour (theme::textDim.withAlpha (0.82f * alpha));
    g.setFont (theme::captionFont (9.8f));
    g.drawText ("GUIDE", firstTab.withX (firstTab.getX() - 58).withWidth (48), juce::Justification::centredRight, false);

    const juce::String labels[] = { homeSection == Section::calculator ? "Calculator" : "Project", "Workflows",
                                    "User Manual" };
    const bool active[] = { homeSection == activeSection, activeSection == Section::workflows, false };

    for (int i = 0; i < 3; ++i)
    {
        const auto tab = getGuideTabBounds (i);
        const auto fill = active[i] ? guideAmber.withAlpha (0.34f * alpha) : theme::backgroundLift.withAlpha (0.72f * alpha);
        const auto outline = active[i] ? guideAmberSoft.withAlpha (0.78f * alpha) : guideAmber.withAlpha (0.4f * alpha);

        theme::drawPanel (g, tab.toFloat(), fill.brighter (0.04f), fill.darker (0.08f), outline, 4.0f, 0.75f);

        g.setColour ((active[i] ? theme::text : theme::textMuted).withAlpha (alpha));
        g.setFont (theme::uiFont (12.0f, active[i] ? juce::Font::bold : juce::Font::plain));
        g.drawText (labels[i], tab, juce::Justification::centred, false);
    }
}

void GuideOverlayComponent::paintTargetDots (juce::Graphics& g, float alpha)
{
    int number = 0;

    for (const auto& target : getActiveTargets())
    {
        // Counted before the empty areas are skipped, so a number stays with its area: with the
        // third one empty, the dots read 1, 2, 4.
        ++number;

        if (target.bounds.isEmpty())
            continue;

        const auto dot = guide::dotBounds (target.bounds);
        const auto selected = target.topic == selectedTopic;

        g.setColour (selected ? guideAmberSoft.withAlpha (0.96f * alpha) : guideAmber.withAlpha (0.78f * alpha));
        g.fillEllipse (dot.toFloat());

        g.setColour (theme::background.withAlpha (0.72f * alpha));
        g.drawEllipse (dot.toFloat(), 1.0f);

        g.setColour (theme::background.withAlpha (0.88f * alpha));
        g.setFont (theme::numericFont (9.2f, juce::Font::bold));
        g.drawText (juce::String (number), dot, juce::Justification::centred, false);
    }
}

void GuideOverlayComponent::paintTopicHighlight (juce::Graphics& g, float alpha)
{
    const auto selected = getSelectedTopicBounds();

    if (selectedTopic == Topic::introduction || selected.isEmpty())
        return;

    // No timer of its own: the pulse moves on whenever something else repaints the overlay.
    const auto now = desktopServices().getMillisecondCounterHiRes();
    // Swings between 0.52 and 0.92, about once every 1047 ms (2 pi / 0.006). The fill below does
    // not use it, which is what lets the repeated repaint cover the rings alone.
    const auto pulse = static_cast<float> (std::sin (now * 0.006) * 0.2 + 0.72);
    const auto r = selected.toFloat().reduced (0.5f);

    g.setColour (guideAmber.withAlpha (0.12f * alpha));
    g.fillRoundedRectangle (r, 5.0f);

    g.setColour (guideAmberSoft.withAlpha (pulse * alpha));
    g.drawRoundedRectangle (r.expanded (1.2f), 5.5f, 1.6f);

    g.setColour (guideAmberSoft.withAlpha (pulse * 0.22f * alpha));
    g.drawRoundedRectangle (r.expanded (4.0f), 7.5f, 1.0f);
}

void GuideOverlayComponent::paintConnectorLine (juce::Graphics& g, juce::Rectangle<int> panel, float alpha)
{
    const auto selected = getSelectedTopicBounds();

    if (selected.isEmpty())
        return;

    // The line ends halfway up the panel's side that faces the target: the right side when the
    // panel's centre lies further left, otherwise the left side.
    const auto panelEdgeX = panel.getCentreX() < selected.getCentreX() ? panel.getRight() : panel.getX();
    const juce::Line<float> line (selected.toFloat().getCentre(),
                                  { static_cast<float> (panelEdgeX), panel.toFloat().getCentreY() });
    const float dashes[] = { 5.0f, 5.0f };

    g.setColour (guideAmberSoft.withAlpha (0.62f * alpha));
    g.drawDashedLine (line, dashes, 2, 1.15f);
}

void GuideOverlayComponent::paintGuidePanel (juce::Graphics& g, juce::Rectangle<int> panel, float alpha)
{
    g.setColour (juce::Colours::black.withAlpha (0.28f * alpha));
    g.fillRoundedRectangle (panel.toFloat().translated (0.0f, 10.0f).expanded (8.0f, 4.0f), 9.0f);

    theme::drawPanel (g, panel.toFloat(), theme::cardElevated.withAlpha (0.94f * alpha),
                      theme::backgroundLift.withAlpha (0.9f * alpha), guideAmberSoft.withAlpha (0.74f * alpha), 7.0f,
                      0.85f);

    if (activeSection == Section::workflows)
    {
        paintWorkflowViewer (g, panel, alpha);
        return;
    }

    // The paint methods below take this area by reference and use it up from the top.
    auto content = panel.reduced (24, 18);

    if (selectedTopic == Topic::introduction)
        paintIntroduction (g, content, alpha);
    else if (activeSection == Section::project)
        paintProjectTopic (g, content, alpha);
    else
        paintCalculatorTopic (g, content, alpha);
}

//==============================================================================
void GuideOverlayComponent::paintIntroduction (juce::Graphics& g, juce::Rectangle<int>& area, float alpha)
{
    // Both sections share the introduction topic and the size of its card, whose table text speaks
    // of the calculator alone, so the words are chosen here.
    const auto isProject = activeSection == Section::project;

    drawTextRow (g, area, 34, isProject ? "Project" : "Calculator", theme::headingFont (26.0f, juce::Font::bold),
                 theme::text.withAlpha (alpha), juce::Justification::centredLeft, false);
    area.removeFromTop (7);
    drawFittedRows (g, area, 78,
                    isProject ? "Select any highlighted Project section to display its description."
                              : "Select any highlighted Calculator section to display its description.",
                    theme::uiFont (15.4f, juce::Font::plain), theme::textMuted.withAlpha (alpha),
                    juce::Justification::topLeft, 3);
}

void GuideOverlayComponent::paintCalculatorTopic (juce::Graphics& g, juce::Rectangle<int>& area, float alpha)
{
    drawTextRow (g, area, 34, titleForTopic (selectedTopic), theme::headingFont (26.0f, juce::Font::bold),
                 theme::text.withAlpha (alpha), juce::Justification::centredLeft, false);
    area.removeFromTop (5);
    // The calculation mode topic has the most sub-sections, so its description gives up 16 px to
    // them.
    drawFittedRows (g, area, selectedTopic == Topic::calculationMode ? 42 : 58, bodyForTopic (selectedTopic),
                    theme::uiFont (15.5f, juce::Font::plain), theme::textMuted.withAlpha (alpha),
                    juce::Justification::topLeft, 3);

    for (const auto& section : guide::topicSections (topicNumber (selectedTopic)))
        drawGuideSection (g, area, alpha, section.title, section.body, section.bodyHeight);
}

void GuideOverlayComponent::paintProjectTopic (juce::Graphics& g, juce::Rectangle<int>& area, float alpha)
{
    drawTextRow (g, area, 34, titleForTopic (selectedTopic), theme::headingFont (26.0f, juce::Font::bold),
                 theme::text.withAlpha (alpha), juce::Justification::centredLeft, false);
    area.removeFromTop (5);
    // Title and gap take 39 px and the padding 36, so a card of height h leaves h - 75. Asking for
    // h - 72 therefore takes all that remains, in a panel shortened by a small window as well.
    drawFittedRows (g, area, getGuideCardSize().getHeight() - 72, bodyForTopic (selectedTopic),
                    theme::uiFont (15.5f, juce::Font::plain), theme::textMuted.withAlpha (alpha),
                    juce::Justification::topLeft, 10);
}

void GuideOverlayComponent::drawGuideSection (juce::Graphics& g, juce::Rectangle<int>& area, float alpha,
                                              const juce::String& title, const juce::String& body, int bodyHeight)
{
    // Each section uses 24 px plus its body height. When the area runs out, removeFromTop hands
    // over what is left, so the last body gets less height instead of running below the panel.
    area.removeFromTop (3);
    drawTextRow (g, area, 21, title, theme::headingFont (15.2f, juce::Font::bold), theme::text.withAlpha (alpha),
                 juce::Justification::centredLeft, false);
    drawFittedRows (g, area, bodyHeight, body, theme::uiFont (14.2f, juce::Font::plain),
                    theme::textMuted.withAlpha (alpha), juce::Justification::topLeft, 4);
}

} // namespace quorvel
