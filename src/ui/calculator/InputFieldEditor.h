#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{

// A text field of the calculator's input column. JUCE posts a TextEditor's focus loss, so other
// clicks could write the state before the field's commit arrives; this one also reports focus
// changes at once, while the focus moves, so the screen can commit before anything else happens.
class InputFieldEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    std::function<void()> onFocusGainedNow;
    std::function<void()> onFocusLostNow;

    // Reads the field and writes it into the segment; installed by the screen for the field's kind.
    std::function<void()> commitField;

    void focusGained (FocusChangeType cause) override
    {
        juce::TextEditor::focusGained (cause);

        if (onFocusGainedNow != nullptr)
            onFocusGainedNow();
    }

    void focusLost (FocusChangeType cause) override
    {
        juce::TextEditor::focusLost (cause);

        if (onFocusLostNow != nullptr)
            onFocusLostNow();
    }
};

} // namespace quorvel
