#pragma once

#include "ui/project/ProjectModeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace quorvel
{

// The in-app guide, laid over the calculator screen while it is open: it tints the screen, numbers
// the areas of the current view with amber dots and explains the one the user clicks in a floating
// panel, or browses the built-in workflows. The owner places it, slides it in and out through
// setAnimationProgress and hands it the areas of both views on every layout pass. Clickable parts
// are recorded while painting, so a press always refers to what was last drawn.
class GuideOverlayComponent : public juce::Component
{
public:
    enum class Section
    {
        calculator = 0,
        project = 1,
        workflows = 2
    };

    // 0 introduces a section; 1 to 16 are the calculator's areas and 17 to 33 the project's, in the
    // order their owners report them.
    enum class Topic
    {
        introduction = 0,
        inputMode,
        timeInputs,
        calculationMode,
        musicalParameters,
        results,
        segmentList,
        timelineTotal,
        addSegment,
        removeSegment,
        editCue,
        sendToProject,
        calculatorDragToDaw,
        clearAll,
        copyResult,
        exportCsv,
        musicalMode,
        projectInfo,
        cueList,
        cueViewMode,
        newShellCue,
        cueDetails,
        difficulty,
        status,
        projectDragToDaw,
        scheduleBlock,
        scheduleDates,
        workingDays,
        focus,
        projectSummary,
        averageOutputPerDay,
        exportFormat,
        workingDaysLeft,
        deadline
    };

    struct TopicTarget
    {
        Topic topic = Topic::introduction;
        juce::Rectangle<int> bounds;
    };

    struct WorkflowStep
    {
        juce::String title;
        juce::String detail;
    };

    struct WorkflowDefinition
    {
        juce::String title;
        juce::String summary;
        juce::String description;
        juce::String estimatedTime;
        juce::String resultText;
        std::vector<WorkflowStep> steps;
    };

    GuideOverlayComponent();
    ~GuideOverlayComponent() override;

    // Called when the "User Manual" tab is clicked.
    std::function<void()> onOpenManual;

    void setAnimationProgress (float progress);
    void resetSelection (Section section);
    void setActiveSection (Section section);
    Section getActiveSection() const noexcept { return activeSection; }

    // Areas in the overlay's own coordinates, the n-th becoming topic n.
    void setCalculatorTopicBounds (juce::Rectangle<int> r1, juce::Rectangle<int> r2, juce::Rectangle<int> r3,
                                   juce::Rectangle<int> r4, juce::Rectangle<int> r5, juce::Rectangle<int> r6,
                                   juce::Rectangle<int> r7, juce::Rectangle<int> r8, juce::Rectangle<int> r9,
                                   juce::Rectangle<int> r10, juce::Rectangle<int> r11, juce::Rectangle<int> r12,
                                   juce::Rectangle<int> r13, juce::Rectangle<int> r14, juce::Rectangle<int> r15,
                                   juce::Rectangle<int> r16);
    // The project screen's areas come in its own coordinates: viewOrigin is its top-left corner in the
    // owner's coordinates and overlayTop the overlay's top edge there.
    void setProjectTopicBounds (const ProjectModeComponent::GuideTopicBounds& areas, juce::Point<int> viewOrigin,
                                int overlayTop);
    // The marker key's display text, shown in the tap-tempo workflow.
    void setTapTempoMarkerKeyLabel (const juce::String& keyLabel);

    // The guide's content and layout.
    juce::String titleForTopic (Topic) const;
    juce::String bodyForTopic (Topic) const;
    juce::Rectangle<int> getGuideCardSize() const;
    const std::vector<TopicTarget>& getActiveTargets() const;
    juce::Rectangle<int> getSelectedTopicBounds() const;
    juce::Rectangle<int> getGuideTabBounds (int index) const;
    juce::Rectangle<int> getGuidePanelBounds (juce::Rectangle<int> localBounds) const;

    // The workflow browser.
    const WorkflowDefinition& getCurrentWorkflow() const;
    const std::vector<WorkflowDefinition>& getWorkflows() const noexcept { return workflowDefinitions; }
    void advanceWorkflow (int delta);
    void resetWorkflowBrowser();

    // What the owner and tests read back.
    float getAnimationProgress() const noexcept { return animationProgress; }
    Section getHomeSection() const noexcept { return homeSection; }
    Topic getSelectedTopic() const noexcept { return selectedTopic; }
    int getWorkflowIndex() const noexcept { return workflowIndex; }
    juce::Rectangle<int> getPreviousButtonBounds() const noexcept { return previousButtonBounds; }
    juce::Rectangle<int> getNextButtonBounds() const noexcept { return nextButtonBounds; }
    juce::Rectangle<int> getCloseButtonBounds() const noexcept { return closeButtonBounds; }
    juce::Rectangle<int> getStepListBounds() const noexcept { return stepListBounds; }
    int getStepScroll() const noexcept { return stepScroll; }
    int getMaxStepScroll() const noexcept { return maxStepScroll; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    void paintNavigationTabs (juce::Graphics&, float alpha);
    void paintTargetDots (juce::Graphics&, float alpha);
    void paintTopicHighlight (juce::Graphics&, float alpha);
    void repaintTopicHighlightRings();
    void paintConnectorLine (juce::Graphics&, juce::Rectangle<int> panel, float alpha);
    void paintGuidePanel (juce::Graphics&, juce::Rectangle<int> panel, float alpha);
    void paintIntroduction (juce::Graphics&, juce::Rectangle<int>& area, float alpha);
    void paintCalculatorTopic (juce::Graphics&, juce::Rectangle<int>& area, float alpha);
    void paintProjectTopic (juce::Graphics&, juce::Rectangle<int>& area, float alpha);
    void drawGuideSection (juce::Graphics&, juce::Rectangle<int>& area, float alpha, const juce::String& title,
                           const juce::String& body, int bodyHeight);
    void paintWorkflowViewer (juce::Graphics&, juce::Rectangle<int> bounds, float alpha);
    void drawGuideActionButton (juce::Graphics&, juce::Rectangle<int> bounds, const juce::String& text, float alpha,
                                bool selected);

    float animationProgress = 0.0f;
    Section homeSection = Section::calculator;
    Section activeSection = Section::calculator;
    Topic selectedTopic = Topic::introduction;
    std::vector<TopicTarget> calculatorTargets;
    std::vector<TopicTarget> projectTargets;
    std::vector<WorkflowDefinition> workflowDefinitions;
    int workflowIndex = 0;
    Section rememberedSection = Section::calculator;
    Topic rememberedTopic = Topic::introduction;
    juce::Rectangle<int> previousButtonBounds;
    juce::Rectangle<int> nextButtonBounds;
    juce::Rectangle<int> closeButtonBounds;
    juce::Rectangle<int> stepListBounds;
    int stepScroll = 0;
    int maxStepScroll = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuideOverlayComponent)
};

} // namespace quorvel
