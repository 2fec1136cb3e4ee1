/*
 * Switches between the calculator and the Project view, slides the guide overlay in and out, opens
 * the manual and sends calculator segments to the project. A send commits the field being edited,
 * converts the segments to a cue and then follows a decision: add a cue, update one, ask first or
 * refuse. Questions are answered through callbacks, which carry copies of the cues and a pointer
 * that turns null with the screen. The reel is checked before a cue is written, and the Project
 * view is refreshed after a success.
 */
#include "ui/calculator/MainComponent.h"

#include "core/MakerContacts.h"
#include "project/FreshCueId.h"
#include "project/SendToProjectDecision.h"
#include "ui/DesktopServices.h"

#include <algorithm>
#include <cmath>

// The view switch, the guide's slide, the save toast, the manual and the road that turns the
// calculator's active cue into a cue of the open project.
namespace quorvel
{
namespace
{
    constexpr double guideSlideMs = 220.0;
    constexpr int guideSlideTimerHz = 60;

    const juce::String sendTitle ("Send To Project");

    GuideOverlayComponent::Section guideSectionFor (MainComponent::AppViewMode mode)
    {
        return mode == MainComponent::AppViewMode::project ? GuideOverlayComponent::Section::project
                                                           : GuideOverlayComponent::Section::calculator;
    }

    double nowMs()
    {
        return desktopServices().getMillisecondCounterHiRes();
    }

    // Names the encoding and passes the length, because a JUCE string built straight from a char
    // pointer does not expect UTF-8.
    juce::String fromUtf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
    }

    // "Reel 1 / Cue 1M1: Opening", the way the questions name a project cue.
    juce::String describeCue (const Cue& cue)
    {
        return "Reel " + juce::String (cue.reelNumber) + " / Cue " + cueNumberText (cue) + ": " + fromUtf8 (cue.cueName);
    }

    juce::String buildCueIdentityClashMessage (const Cue& projectCue)
    {
        return "A project cue already exists with " + describeCue (projectCue) + ".";
    }

    // Names the one cue that will change and lists the others, joined by semicolons, so the user
    // sees which cues keep their old timing.
    juce::String buildMergedCuesMessage (const Cue& updated, const std::vector<Cue>& notUpdated)
    {
        juce::StringArray others;

        for (const auto& cue : notUpdated)
            others.add (describeCue (cue));

        return "These segments come from more than one project cue.\n\n" + describeCue (updated)
               + " will take the timing and structure of all of them.\nNot updated: " + others.joinIntoString ("; ")
               + ".\n\nUpdate this cue?";
    }

    CueId makeUniqueProjectCueId (const Project& project)
    {
        return makeFreshCueId (project);
    }

    // The document's own words, except those about identifiers, which mean nothing to the user.
    juce::String failureText (const ProjectDocumentResult& result, const juce::String& fallback)
    {
        // The message is tried first, then the first detail, then the fallback. The test for
        // identifiers comes after both, so it also covers a text taken from the details.
        auto text = fromUtf8 (result.message);

        if (text.isEmpty() && ! result.details.empty())
            text = fromUtf8 (result.details.front());

        if (text.isEmpty() || text.containsIgnoreCase ("cue id"))
            return fallback;

        return text;
    }

    void warn (const juce::String& title, const juce::String& message)
    {
        desktopServices().showMessage (MessageIcon::warning, title, message);
    }
} // namespace

//==============================================================================
void MainComponent::setAppViewMode (AppViewMode mode)
{
    if (mode == appViewMode)
        return;

    // The field being typed in is about to be hidden: its value belongs to its view's model first.
    if (! commitPendingEdit())
        return;

    // Changed only once the edit has been committed; if that is refused, the old view stays up
    // with its field.
    appViewMode = mode;

    if (mode == AppViewMode::project)
        projectView.refresh();

    // A guide that is open or sliding in moves to the new view's section. A closed one gets its
    // section when showGuideOverlay opens it.
    if (guideOverlay.isVisible() || guideOverlayTargetOpen)
        guideOverlay.resetSelection (guideSectionFor (mode));

    refreshModeVisibility();
    refreshModeButtons();
    // Called by hand because a switch of view does not change the window's size, so JUCE would not
    // ask for a layout.
    resized();
    repaint();
}

void MainComponent::showGuideOverlay()
{
    guideOverlayTargetOpen = true;
    guideAnimationStartMs = nowMs() - (double) guideAnimationProgress * guideSlideMs;
    guideOverlay.resetSelection (guideSectionFor (appViewMode));
    // resized leaves these areas out while the Project view is waiting for its first show, so they
    // are placed here before the overlay appears.
    placeProjectGuideTopics();
    guideOverlay.setVisible (true);
    guideOverlay.toFront (false);
    positionGuideOverlay();
    refreshModeButtons();
    startTimerHz (guideSlideTimerHz);
}

// Only starts the slide. The overlay stays visible until updateGuideOverlayAnimation reaches the
// end and hides it, and the mode buttons are refreshed at both moments.
void MainComponent::hideGuideOverlay()
{
    guideOverlayTargetOpen = false;
    guideAnimationStartMs = nowMs() - (1.0 - (double) guideAnimationProgress) * guideSlideMs;
    refreshModeButtons();
    startTimerHz (guideSlideTimerHz);
}

void MainComponent::updateGuideOverlayAnimation()
{
    if (! guideOverlay.isVisible() && ! guideOverlayTargetOpen)
        return;

    // Computed from the clock, not counted in ticks, so a slower timer only means fewer frames.
    const auto t = std::clamp ((nowMs() - guideAnimationStartMs) / guideSlideMs, 0.0, 1.0);
    // Moves fast at first and slowly towards the end. After 110 of the 220 ms t is 0.5 and eased
    // is 1 - 0.125 = 0.875, so an opening overlay stands at 0.875 and a closing one at 0.125.
    const auto eased = 1.0 - std::pow (1.0 - t, 3.0);
    guideAnimationProgress = static_cast<float> (guideOverlayTargetOpen ? eased : 1.0 - eased);

    if (t >= 1.0)
    {
        if (guideOverlayTargetOpen)
        {
            guideAnimationProgress = 1.0f;
        }
        else
        {
            guideAnimationProgress = 0.0f;
            guideOverlay.setVisible (false);
            refreshModeButtons();
        }
    }

    guideOverlay.setAnimationProgress (guideAnimationProgress);
    positionGuideOverlay();
}

void MainComponent::showSaveToast()
{
    positionSaveToast();
    saveToast.showToast();
}

void MainComponent::openManual()
{
    // The callback needs nothing of the screen, so it may arrive after the screen is gone.
    desktopServices().openWebAddress (MakerContacts::userManual, [] (bool opened)
                                      {
                                          if (! opened)
                                              warn ("Help", "The user manual could not be opened in the default browser.");
                                      });
}

//==============================================================================
void MainComponent::sendSegmentsToProject (const std::vector<SegmentData>& handedOver)
{
    // A value still being typed belongs to the cue being sent. The list was read before it was
    // committed, so when it is the active cue's it is read again.
    if (! commitPendingEdit())
        return;

    const auto activeCue = appState.getActiveCueSegments();
    // Only the ids are compared, since the commit may have changed what the segments hold. With
    // both ends given, std::equal returns false for lists of different lengths instead of reading
    // past the shorter one.
    const auto isActiveCue = std::equal (handedOver.begin(), handedOver.end(), activeCue.begin(), activeCue.end(),
                                         [] (const SegmentData& a, const SegmentData& b) { return a.id == b.id; });
    const auto& segments = isActiveCue ? activeCue : handedOver;

    // The decision below needs a project to compare with, so a send without one starts an empty
    // project.
    if (! timelineDocument.hasOpenProject())
        timelineDocument.newProject (Project {});

    const auto conversion = segmentToCueConverter.convert (segments);

    if (! conversion.succeeded())
    {
        warn (sendTitle, fromUtf8 (conversion.result.message));
        return;
    }

    const auto& calculatorCue = conversion.cue;
    const auto& project = timelineDocument.getProject();
    const auto decision = decideSendToProject (project, segments, calculatorCue);

    switch (decision.road)
    {
        case SendToProjectRoad::updateSourceCue:
            // A single source cue is updated without a question. With several, one cue takes the
            // timing of all and the others stay as they are, so the user has to agree first.
            if (decision.otherSourceCues.empty())
            {
                updateProjectCueFromCalculator (calculatorCue, *decision.projectCue);
                return;
            }

            // The answer may come after this function has returned, so the callback owns copies of
            // both cues. safeThis turns null if the screen is deleted, and a result other than 1
            // changes nothing.
            desktopServices().askOkCancel (MessageIcon::question, sendTitle,
                                           buildMergedCuesMessage (*decision.projectCue, decision.otherSourceCues),
                                           "Update", "Cancel", this,
                                           [safeThis = juce::Component::SafePointer<MainComponent> (this),
                                            calculatorCue, projectCue = *decision.projectCue] (int result)
                                           {
                                               if (result == 1 && safeThis != nullptr)
                                                   safeThis->updateProjectCueFromCalculator (calculatorCue, projectCue);
                                           });
            return;

        case SendToProjectRoad::cueOrReelNumberMissing:
            warn (sendTitle, "Cue Number and Reel Number are required before sending a cue to Project.");
            return;

        case SendToProjectRoad::reelOutsideProject:
            validateCueReelForImport (calculatorCue); // shows the reel warning
            return;

        case SendToProjectRoad::confirmIdentityUpdate:
            desktopServices().askOkCancel (MessageIcon::question, sendTitle,
                                           buildCueIdentityClashMessage (*decision.projectCue) + "\n\nUpdate this cue?",
                                           "Update", "Cancel", this,
                                           [safeThis = juce::Component::SafePointer<MainComponent> (this), calculatorCue,
                                            projectCue = *decision.projectCue] (int result)
                                           {
                                               if (result == 1 && safeThis != nullptr)
                                                   safeThis->updateProjectCueFromCalculator (calculatorCue, projectCue);
                                           });
            return;

        case SendToProjectRoad::addNewCue:
            break;
    }

    auto newCue = calculatorCue;
    // Only the copy gets a fresh id, made from the project it is about to join; the converted cue
    // keeps its own.
    newCue.id = makeUniqueProjectCueId (project);
    addProjectCueFromCalculator (std::move (newCue));
}

// Returns true silently when the reel fits; otherwise it warns and returns false, so a caller only
// has to stop. Adding and updating both ask it before they touch the document, while
// sendSegmentsToProject calls it just for the warning.
bool MainComponent::validateCueReelForImport (const Cue& cue)
{
    const auto& project = timelineDocument.getProject();

    if (isReelInProject (project, cue.reelNumber))
        return true;

    const auto reelCount = reelCountForImport (project);

    warn ("Invalid Reel Number",
          "This project currently contains " + juce::String (reelCount) + " " + (reelCount == 1 ? "reel" : "reels")
              + ".\n\nThe Calculator cue is assigned to Reel " + juce::String (cue.reelNumber)
              + ".\n\nPlease select a valid reel or update the Project Information before importing this cue.");
    return false;
}

void MainComponent::addProjectCueFromCalculator (Cue newCue)
{
    if (! validateCueReelForImport (newCue))
        return;

    const auto result = timelineDocument.addCue (std::move (newCue));

    if (! result.succeeded())
    {
        warn (sendTitle, failureText (result, "Cue could not be added to the project."));
        return;
    }

    desktopServices().showMessage (MessageIcon::information, sendTitle, "Cue added to the current project.");
    projectView.refresh();
}

void MainComponent::updateProjectCueFromCalculator (Cue calculatorCue, const Cue& projectCue)
{
    // From here on the prepared cue is used, because it is what will be written: its reel is
    // checked, and its id finds the schedule.
    auto prepared = prepareCueUpdate (std::move (calculatorCue), projectCue);

    if (! validateCueReelForImport (prepared))
        return;

    if (! hasSplitSchedule (timelineDocument.getProject(), prepared.id))
    {
        finishProjectCueUpdateFromCalculator (std::move (prepared), false);
        return;
    }

    auto window = std::make_unique<juce::AlertWindow> ("This cue has a split schedule.",
                                                       "Choose how Quorvel should handle the existing schedule blocks.",
                                                       juce::MessageBoxIconType::QuestionIcon, nullptr);
    // The numbers come back as the dialog's result: 1 keeps the blocks, 2 keeps only the original
    // one, and anything else abandons the update. Return picks 1 and Escape picks 0.
    window->addButton ("Keep existing split schedule", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Keep only original schedule block", 2);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The callback keeps its own copy of the prepared cue, as the local one may be gone by the
    // time the user answers.
    desktopServices().showDialog (std::move (window),
                                  [safeThis = juce::Component::SafePointer<MainComponent> (this),
                                   prepared] (int result, juce::AlertWindow&)
                                  {
                                      if (safeThis == nullptr || (result != 1 && result != 2))
                                          return;

                                      safeThis->finishProjectCueUpdateFromCalculator (prepared, result == 2);
                                  });
}

// Writes the cue first and trims the schedule second. If the trimming fails the cue has already
// been updated, and the user gets a warning about the schedule instead of the success message.
void MainComponent::finishProjectCueUpdateFromCalculator (Cue preparedCue, bool keepOnlyOriginalScheduleBlock)
{
    const auto updated = timelineDocument.updateCue (preparedCue);

    if (! updated.succeeded())
    {
        warn (sendTitle, failureText (updated, "Cue could not be updated in the project."));
        return;
    }

    if (keepOnlyOriginalScheduleBlock)
    {
        // Looked up after the update, so it is the block as the document now holds it. When there
        // is no original block the schedule is left alone and the update still counts as done.
        const auto original = originalScheduleBlock (timelineDocument.getProject(), preparedCue.id);

        if (original.has_value())
        {
            // The document takes the cue's stored blocks, invalid ones included, as what undo puts
            // back: a block with a broken date from a file must not vanish with the undo.
            const auto trimmed = timelineDocument.replaceCueScheduleAssignments (preparedCue.id, { *original },
                                                                                 "Keep Original Schedule Block");

            if (! trimmed.succeeded())
            {
                const auto message = fromUtf8 (trimmed.message);
                warn (sendTitle, message.isNotEmpty() ? message : juce::String ("Cue schedule could not be updated."));
                return;
            }
        }
    }

    desktopServices().showMessage (MessageIcon::information, sendTitle, "Project cue updated.");
    projectView.refresh();
}

} // namespace quorvel
