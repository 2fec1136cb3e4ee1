#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The look of the Project view's captions, labels, buttons, combo boxes and text editors, shared by
// every panel of the view so that they all look alike.
void styleCaption (juce::Label& label, const juce::String& text);
void styleFieldLabel (juce::Label& label, const juce::String& text);
void styleToolbarLabel (juce::Label& label, const juce::String& text);
void styleSummaryValue (juce::Label& label);
// theme::accentStrong marks the emphasised button; any other colour gives the plain one.
void styleButton (juce::TextButton& button, juce::Colour colour);
// A numeric box shows its text and its menu in the monospaced face.
void configureComboBox (juce::ComboBox& box, bool numeric);
void configureEditor (juce::TextEditor& editor, bool readOnly, bool numeric);

} // namespace quorvel
