#include "ui/calculator/MainComponent.h"

#include "core/FrameRateOption.h"
#include "core/Timecode.h"
#include "core/WholeNumberText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Typing into the input column and the steppers. A field writes every change into the segment at
// once; Return or leaving the field commits it: the text is tidied, written once more and shown.
namespace quorvel
{
namespace
{
    juce::String formatThreeDecimals (double value)
    {
        return juce::String (value, 3);
    }

    double readDecimal (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return trimmed.isEmpty() ? 0.0 : trimmed.getDoubleValue();
    }

    // Held at int's limits: a wrapped digit run would store a negative bar count or numerator.
    int readInteger (const juce::String& text)
    {
        return readWholeNumber (text.trim()).value;
    }
} // namespace

void MainComponent::updateTimecodeField (InputFieldEditor& editor, TextFieldSetter setter)
{
    editor.onTextChange = [this, &editor, setter]
    {
        if (refreshingFromState || ! takeFieldEdit (editor))
            return;

        const auto text = Timecode::sanitizeInput (editor.getText());
        writeToSegmentInEdit ([setter, text] (SegmentData& segment) { setter (segment, text); });
    };

    editor.commitField = [this, &editor, setter] { commitTimecodeField (editor, setter); };

    // The refresh in between shows a chained segment's timeline start, which a second commit would
    // store as the typed one.
    installFieldHandlers (editor, false);
}

void MainComponent::updateDoubleField (InputFieldEditor& editor, DecimalFieldSetter setter)
{
    editor.onTextChange = [this, &editor, setter]
    {
        if (refreshingFromState || ! takeFieldEdit (editor))
            return;

        const auto text = editor.getText().trim();

        // A lone point is the start of a number, not a value.
        if (text == ".")
            return;

        const auto value = text.isEmpty() ? 0.0 : text.getDoubleValue();
        writeToSegmentInEdit ([setter, value] (SegmentData& segment) { setter (segment, value); });
    };

    editor.commitField = [this, &editor, setter] { commitDecimalField (editor, setter); };
    installFieldHandlers (editor, true);
}

void MainComponent::updateIntegerField (InputFieldEditor& editor, IntegerFieldSetter setter)
{
    editor.onTextChange = [this, &editor, setter]
    {
        if (refreshingFromState || ! takeFieldEdit (editor))
            return;

        const auto value = readInteger (editor.getText());
        writeToSegmentInEdit ([setter, value] (SegmentData& segment) { setter (segment, value); });
    };

    editor.commitField = [this, &editor, setter] { commitIntegerField (editor, setter); };
    installFieldHandlers (editor, true);
}

void MainComponent::installFieldHandlers (InputFieldEditor& editor, bool commitsAgainOnFocusLoss)
{
    editor.onFocusGainedNow = [this, &editor] { beginFieldEdit (editor); };
    editor.onFocusLostNow = [this, &editor] { finishFieldEdit (editor); };

    editor.onReturnKey = [this, &editor, commitsAgainOnFocusLoss]
    {
        if (refreshingFromState || ! takeFieldEdit (editor))
            return;

        editor.commitField();

        // Decimal and whole-number fields commit again as the focus leaves, reading the tidied text.
        if (! commitsAgainOnFocusLoss)
            fieldInEdit = nullptr;

        leaveField (editor);
    };

    // The focus loss arrives posted, after other clicks may have written the state; the field was
    // committed while the focus moved, so this only catches a loss that was not reported then.
    editor.onFocusLost = [this, &editor]
    {
        if (fieldInEdit == &editor && ! editor.hasKeyboardFocus (true))
            finishFieldEdit (editor);
    };
}

bool MainComponent::takeFieldEdit (InputFieldEditor& editor)
{
    if (fieldInEdit == &editor)
        return true;

    // A posted change of a field that has been committed and left since must not write again.
    if (! editor.hasKeyboardFocus (true))
        return false;

    beginFieldEdit (editor);
    return true;
}

void MainComponent::beginFieldEdit (InputFieldEditor& editor)
{
    if (fieldInEdit != nullptr && fieldInEdit != &editor)
        finishFieldEdit (*fieldInEdit);

    fieldInEdit = &editor;
    fieldInEditSegmentId = appState.getActiveSegment().id;
}

void MainComponent::finishFieldEdit (InputFieldEditor& editor)
{
    if (fieldInEdit != &editor)
        return;

    if (! refreshingFromState && editor.commitField != nullptr)
        editor.commitField();

    fieldInEdit = nullptr;
}

void MainComponent::leaveField (InputFieldEditor& editor)
{
    takeFocusFromField (editor);

    // Without a window the focus never moved, so nothing reported the loss.
    finishFieldEdit (editor);
}

void MainComponent::takeFocusFromField (juce::TextEditor& editor)
{
    if (! editor.hasKeyboardFocus (true))
        return;

    // Given away, the focus would rest on no component, and no shortcut would be heard until a click.
    if (isShowing())
        grabKeyboardFocus();
    else
        editor.giveAwayKeyboardFocus();
}

void MainComponent::commitFocusedInputField()
{
    if (fieldInEdit == nullptr)
        return;

    auto& editor = *fieldInEdit;
    finishFieldEdit (editor);

    // A field that kept the focus would hide what the other road is about to write.
    takeFocusFromField (editor);
}

bool MainComponent::commitPendingEdit()
{
    commitFocusedInputField();
    return projectView.commitPendingEdit();
}

const SegmentData& MainComponent::segmentInEdit() const
{
    if (fieldInEdit != nullptr)
        for (const auto& segment : appState.getSegments())
            if (segment.id == fieldInEditSegmentId)
                return segment;

    return appState.getActiveSegment();
}

void MainComponent::writeToSegmentInEdit (const AppState::SegmentEdit& edit)
{
    const auto& segments = appState.getSegments();
    auto index = appState.getActiveIndex();

    if (fieldInEdit != nullptr)
    {
        const auto found = std::find_if (segments.begin(), segments.end(), [this] (const SegmentData& segment)
                                         { return segment.id == fieldInEditSegmentId; });

        // The segment the text was typed for is gone: the text belongs to no other one.
        if (found == segments.end())
            return;

        index = static_cast<int> (std::distance (segments.begin(), found));
    }

    if (index == appState.getActiveIndex())
    {
        appState.updateActiveSegment (edit);
        return;
    }

    appState.updateSegment (index, [edit] (SegmentData& segment)
                            {
                                edit (segment);
                                segment.selectedCueOptimiserStrategy.reset();
                                segment.selectedPerfectFitOption.reset();
                            });
}

void MainComponent::commitTimecodeField (juce::TextEditor& editor, TextFieldSetter setter)
{
    if (refreshingFromState)
        return;

    const auto text = Timecode::normalizeInput (editor.getText(), findFrameRate (segmentInEdit().fpsLabel));
    writeToSegmentInEdit ([setter, text] (SegmentData& segment) { setter (segment, text); });
    editor.setText (text, false);
}

void MainComponent::commitDecimalField (juce::TextEditor& editor, DecimalFieldSetter setter)
{
    if (refreshingFromState)
        return;

    const auto value = readDecimal (editor.getText());
    writeToSegmentInEdit ([setter, value] (SegmentData& segment) { setter (segment, value); });
    editor.setText (formatThreeDecimals (value), false);
}

void MainComponent::commitIntegerField (juce::TextEditor& editor, IntegerFieldSetter setter)
{
    if (refreshingFromState)
        return;

    const auto value = readInteger (editor.getText());
    writeToSegmentInEdit ([setter, value] (SegmentData& segment) { setter (segment, value); });
    editor.setText (juce::String (value), false);
}

void MainComponent::nudgeTempoField (double delta)
{
    if (refreshingFromState)
        return;

    commitFocusedInputField();

    const auto text = tempoEditor.getText().trim();
    const auto base = text.isEmpty() ? appState.getActiveSegment().tempo : text.getDoubleValue();
    const auto tempo = std::max (1.0, base + delta);
    appState.updateActiveSegment ([tempo] (SegmentData& segment) { segment.tempo = tempo; });
}

void MainComponent::nudgeBarsField (int delta)
{
    if (refreshingFromState)
        return;

    commitFocusedInputField();

    const auto text = barsEditor.getText().trim();
    const auto base = text.isEmpty() ? appState.getActiveSegment().bars : readInteger (text);
    const auto bars = static_cast<int> (std::clamp<std::int64_t> (static_cast<std::int64_t> (base) + delta, 0,
                                                                  std::numeric_limits<int>::max()));
    appState.updateActiveSegment ([bars] (SegmentData& segment) { segment.bars = bars; });
}

} // namespace quorvel
