#pragma once

#include "ui/BoundedTextEditor.h"

#include <functional>

namespace quorvel
{

// A text field of the calculator's input column. JUCE posts a TextEditor's focus loss, so other
// clicks could write the state before the field's commit arrives; this one also reports focus
// changes at once, while the focus moves, so the screen can commit before anything else happens.
// Its words, bound and line rule are those of every single-line field.
class InputFieldEditor : public BoundedTextEditor
{
public:
    using BoundedTextEditor::BoundedTextEditor;

    std::function<void()> onFocusGainedNow;
    std::function<void()> onFocusLostNow;

    // Reads the field and writes it into the segment; installed by the screen for the field's kind.
    std::function<void()> commitField;

    void focusGained (FocusChangeType cause) override
    {
        BoundedTextEditor::focusGained (cause);

        if (onFocusGainedNow != nullptr)
            onFocusGainedNow();
    }

    void focusLost (FocusChangeType cause) override
    {
        BoundedTextEditor::focusLost (cause);

        if (onFocusLostNow != nullptr)
            onFocusLostNow();
    }
};

} // namespace quorvel
