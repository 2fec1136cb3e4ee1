/*
 * Fills the project information form and the summary figures from the document, and turns edits of
 * the form back into one document update. refreshProjectInfo copies the stored info into the
 * controls; commitProjectInfo reads the controls, parses them and hands a complete ProjectInfo to
 * the document. Both share the refreshing flag, which keeps a commit from running while the form
 * is being filled. When a commit is refused or has to wait for an answer about the date range, the
 * form goes back to the stored values.
 */
#include "ui/project/ProjectModeComponent.h"

#include "app/theme/Theme.h"
#include "core/FrameRateOption.h"
#include "core/WholeNumberText.h"
#include "export/ExportText.h"
#include "ui/DesktopServices.h"
#include "ui/project/ProjectControlStyle.h"
#include "ui/project/ProjectPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The project information form, the summary's figures and the date and frame-rate texts they use.
namespace quorvel
{

namespace
{
    // Whole seconds, halves away from zero; negative and non-numbers are 0, and values beyond
    // 64 bits stop there.
    std::int64_t roundedWholeSeconds (double seconds)
    {
        // The negated test also catches NaN, for which every comparison is false; "seconds <= 0.0"
        // would let it through to the cast.
        if (! (seconds > 0.0))
            return 0;

        const auto rounded = std::round (seconds);
        // The limit is tested before the cast because converting a double outside the 64-bit range
        // is undefined. Infinity ends here too.
        return rounded >= 9.0e18 ? static_cast<std::int64_t> (9.0e18) : static_cast<std::int64_t> (rounded);
    }

    juce::String formatMusicDuration (double seconds)
    {
        // Rounding comes before the split so that a carry reaches the minutes: 59.6 becomes 60 and
        // shows "1:00", not "0:60". 3725.4 becomes 3725, which gives 1 hour, 62 % 60 = 2 minutes
        // and 5 seconds: "1:02:05".
        const auto total = roundedWholeSeconds (seconds);
        const auto hours = total / 3600;
        const auto minutes = (total / 60) % 60;
        const auto secondsPart = total % 60;
        const auto twoDigits = [] (std::int64_t value) { return juce::String (value).paddedLeft ('0', 2); };

        if (hours == 0)
            return juce::String (minutes) + ":" + twoDigits (secondsPart);

        return juce::String (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (secondsPart);
    }

    juce::String completionText (double ratio)
    {
        // A ratio of 0.456 gives "46%", and 1.25 gives "125%", as nothing stops at 100. A ratio
        // that is not finite shows "0%", and the clamp keeps the cast below in range.
        const auto percent = std::isfinite (ratio) ? std::clamp (std::round (ratio * 100.0), -1.0e9, 1.0e9) : 0.0;
        return juce::String (static_cast<std::int64_t> (percent)) + "%";
    }
} // namespace

//==============================================================================
void ProjectModeComponent::initialiseProjectInfoControls()
{
    styleFieldLabel (projectNameLabel, "PROJECT NAME");
    styleFieldLabel (projectTypeLabel, "PROJECT TYPE");
    styleFieldLabel (directorLabel, "DIRECTOR");
    styleFieldLabel (composerLabel, "COMPOSER");
    styleFieldLabel (fpsLabel, "FPS");
    styleFieldLabel (reelsLabel, "REELS");
    styleFieldLabel (startDateLabel, "START DATE");
    styleFieldLabel (deadlineLabel, "DEADLINE");

    for (auto* label : { &projectNameLabel, &projectTypeLabel, &directorLabel, &composerLabel, &fpsLabel,
                         &reelsLabel, &startDateLabel, &deadlineLabel })
        addAndMakeVisible (*label);

    // This has to follow the loop above, since addAndMakeVisible would show the labels again.
    for (auto* label : { &projectTypeLabel, &directorLabel, &composerLabel })
        label->setVisible (false);

    for (auto* editor : { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor })
        configureEditor (*editor, false, false);

    for (auto* editor : { &reelsEditor, &startDateEditor, &deadlineEditor })
        configureEditor (*editor, false, true);

    // A maximum length of 0 means no limit in JUCE, so only the kind of character is restricted
    // here.
    reelsEditor.setInputRestrictions (0, "0123456789");

    for (auto* editor : { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor, &reelsEditor,
                          &startDateEditor, &deadlineEditor })
        addAndMakeVisible (*editor);

    // Hidden editors still take part: refreshProjectInfo fills them and commitProjectInfo reads
    // them, so their values survive a commit.
    for (auto* editor : { &projectTypeEditor, &directorEditor, &composerEditor })
        editor->setVisible (false);

    configureComboBox (fpsBox, true);

    // Ids count from 1 because JUCE keeps 0 for "nothing selected", which commitProjectInfo tests
    // for.
    for (const auto& option : getFrameRateOptions())
        fpsBox.addItem (option.label, fpsBox.getNumItems() + 1);

    addAndMakeVisible (fpsBox);
}

void ProjectModeComponent::refreshProjectInfo()
{
    // The setter restores the earlier value on return, so a call made while refreshing is already
    // true does not end that state early.
    const juce::ScopedValueSetter<bool> filling (refreshing, true);
    const auto& info = document.getProject().getInfo();

    projectNameEditor.setStoredText (info.projectName);
    projectTypeEditor.setStoredText (info.projectType);
    directorEditor.setStoredText (info.director);
    composerEditor.setStoredText (info.composer);
    // A label that matches no item leaves the box with selected id 0, and commitProjectInfo then
    // refuses the form.
    fpsBox.setText (juce::String::fromUTF8 (info.fps.label.c_str()), juce::dontSendNotification);
    reelsEditor.setText (juce::String (info.reels), juce::dontSendNotification);
    startDateEditor.setText (formatDate (info.startDate), juce::dontSendNotification);
    deadlineEditor.setText (formatDate (info.deadline), juce::dontSendNotification);

    const auto dirty = document.isDirty();
    const auto name = info.projectName.empty() ? juce::String ("Untitled Project")
                                               : juce::String::fromUTF8 (info.projectName.c_str());
    projectTitleLabel.setText (dirty ? name + " *" : name, juce::dontSendNotification);
    projectTitleLabel.setColour (juce::Label::textColourId, dirty ? theme::warning : projectBlueGlow);
    // Taken last, so the snapshot holds the texts exactly as the form shows them before any edit.
    projectInfoAsFilled = projectInfoTexts();
}

// The order is fixed so that two lists can be compared position by position. The frame rate is not
// part of the list.
juce::StringArray ProjectModeComponent::projectInfoTexts() const
{
    return { projectNameEditor.getText(), projectTypeEditor.getText(), directorEditor.getText(),
             composerEditor.getText(),    reelsEditor.getText(),       startDateEditor.getText(),
             deadlineEditor.getText() };
}

void ProjectModeComponent::refreshProjectSummary()
{
    const auto& project = document.getProject();
    const auto stats = project.calculateStatsFrom (todayLocalDate());
    summaryCompletionRatio = stats.completionRatio();

    totalMusicValue.setText (formatMusicDuration (stats.totalSeconds), juce::dontSendNotification);
    completedMusicValue.setText (formatMusicDuration (stats.completedSeconds), juce::dontSendNotification);
    remainingMusicValue.setText (formatMusicDuration (stats.remainingSeconds), juce::dontSendNotification);
    workingDaysLeftValue.setText (juce::String (stats.workingDaysLeft), juce::dontSendNotification);
    summaryDeadlineValue.setText (formatDate (project.getCalendar().getDeadline()), juce::dontSendNotification);
    completionValue.setText (completionText (summaryCompletionRatio), juce::dontSendNotification);
    totalCuesValue.setText (juce::String (stats.totalCues), juce::dontSendNotification);
    completedCuesValue.setText (juce::String (stats.completedCues), juce::dontSendNotification);
    remainingCuesValue.setText (juce::String (stats.remainingCues), juce::dontSendNotification);
    averageOutputValue.setText (formatMusicDuration (stats.requiredSecondsPerDay), juce::dontSendNotification);

    // The labels repaint themselves when their text changes, but the bar's area belongs to this
    // component and must be marked by hand.
    repaint (completionBarBounds.expanded (2));
}

// Returns true when the info was stored or a refresh is running, and false when it was refused or
// the date question is still open.
bool ProjectModeComponent::commitProjectInfo()
{
    if (refreshing)
        return true;

    if (fpsBox.getSelectedId() == 0)
    {
        showDocumentResult ("Project Info", ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                                           "FPS selection is invalid.", {}));
        refreshProjectInfo();
        return false;
    }

    const auto& project = document.getProject();
    const auto previousStart = project.getCalendar().getStartDate();
    const auto previousDeadline = project.getCalendar().getDeadline();

    // Starting from a copy keeps the fields that the form does not edit.
    auto info = project.getInfo();
    info.projectName = projectNameEditor.getStoredTextAsString().trim().toStdString();
    info.projectType = projectTypeEditor.getStoredTextAsString().trim().toStdString();
    info.director = directorEditor.getStoredTextAsString().trim().toStdString();
    info.composer = composerEditor.getStoredTextAsString().trim().toStdString();
    info.fps = frameRateFromLabel (fpsBox.getText());
    info.reels = readWholeNumber (reelsEditor.getText().trim()).value;
    info.startDate = parseDisplayDate (startDateEditor.getText().trim());
    info.deadline = parseDisplayDate (deadlineEditor.getText().trim());

    // Only a changed range can raise the question, so renaming a project never asks about its
    // blocks.
    const auto rangeChanged = previousStart != info.startDate || previousDeadline != info.deadline;

    if (rangeChanged)
    {
        const auto& blocks = project.getScheduleAssignments();
        const auto blockFallsOutside = std::any_of (blocks.begin(), blocks.end(), [&info] (const ScheduleAssignment& block)
        {
            // Both ends belong to the range: a block ending on the deadline is inside, one ending
            // a day later is not. Blocks without a valid range are ignored.
            return block.hasValidDateRange() && (block.startDate < info.startDate || block.endDate > info.deadline);
        });

        if (blockFallsOutside)
        {
            // The answer arrives later in a callback, which makes the update itself, so this
            // commit ends as not done.
            askDateRangeQuestion (info);
            return false;
        }
    }

    const auto result = document.updateProjectInfo (info);

    if (result.succeeded())
    {
        refresh();
        return true;
    }

    showDocumentResult ("Project Info", result);
    refreshProjectInfo();
    return false;
}

void ProjectModeComponent::askDateRangeQuestion (const ProjectInfo& newInfo)
{
    // Resetting the form first means Cancel has nothing to undo; the new values live on in the
    // lambda's own copy of newInfo, which outlasts the caller's local.
    refreshProjectInfo();

    desktopServices().askOkCancel (
        MessageIcon::warning, "Project Date Range Changed",
        "One or more scheduled cues would fall outside the new project date range.\n\nContinue anyway?", "Continue",
        "Cancel", this,
        [safeThis = juce::Component::SafePointer<ProjectModeComponent> (this), newInfo] (int result)
        {
            auto* view = safeThis.getComponent();

            // The view may be gone by the time the answer comes, and 0 is the Cancel result.
            if (view == nullptr || result == 0)
                return;

            // The document is updated directly because commitProjectInfo would read the reset form
            // instead of the new values.
            const auto update = view->document.updateProjectInfo (newInfo);

            if (update.succeeded())
            {
                view->refresh();
                return;
            }

            view->showDocumentResult ("Project Info", update);
            view->refreshProjectInfo();
        });
}

FrameRateSetting ProjectModeComponent::frameRateFromLabel (const juce::String& label)
{
    const auto& option = findFrameRate (label);
    FrameRateSetting setting;
    // The stored label is that of the option found, not the text passed in.
    setting.label = option.label.toStdString();
    setting.framesPerSecond = option.framesPerSecond;
    setting.dropFrame = option.dropFrame;
    return setting;
}

LocalDate ProjectModeComponent::parseDisplayDate (const juce::String& text)
{
    const auto trimmed = text.trim();

    // Checking the length first keeps the fixed positions below inside the text. "5-3-2024" has 8
    // characters and gives an empty date.
    if (trimmed.length() != 10 || trimmed[2] != '-' || trimmed[5] != '-')
        return {};

    // The fields go in as year, month, day: "05-03-2024" yields 2024, 3 and 5.
    const LocalDate date { trimmed.substring (6, 10).getIntValue(), trimmed.substring (3, 5).getIntValue(),
                           trimmed.substring (0, 2).getIntValue() };
    return date.isValid() ? date : LocalDate {};
}

juce::String ProjectModeComponent::formatDate (LocalDate date)
{
    return dayMonthYearText (date, {});
}

} // namespace quorvel
