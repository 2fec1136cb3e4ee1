#pragma once

#include "ui/DialogKeyboard.h"

#include <memory>
#include <vector>

namespace quorvel
{

// Gives JUCE's own file chooser the keyboard as every other dialog has it: the file name box takes
// what is typed from the moment the chooser opens, its proposed name selected so that a typed name
// replaces it, and Escape closes the chooser from any of its fields, as Cancel does.
//
// JUCE 7.0.5 keeps Escape inside the file name box and inside the path box while its text is being
// edited: Cancel, which waits for Escape at the chooser's window, never hears it from there.
class FileChooserKeyboard : private juce::KeyListener, private juce::Label::Listener
{
public:
    // The chooser must outlive nothing here: the helper only keeps safe pointers into it.
    explicit FileChooserKeyboard (juce::FileChooserDialogBox& chooser);
    ~FileChooserKeyboard() override;

    juce::TextEditor* getFileNameBox() const;
    juce::Button* getCancelButton() const;
    // The component that gets the keys until the chooser's window has the focus.
    juce::Component* getIntendedComponent() const;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor& editor) override;

    void listenTo (juce::Component& component);

    juce::Component::SafePointer<juce::FileChooserDialogBox> chooser;
    juce::Component::SafePointer<juce::TextEditor> fileNameBox;
    juce::Component::SafePointer<juce::Button> cancelButton;
    std::vector<juce::Component::SafePointer<juce::Component>> listenedTo;
    std::vector<juce::Component::SafePointer<juce::Label>> editableLabels;
    std::unique_ptr<DialogKeyboard> keyboard;

    JUCE_DECLARE_NON_COPYABLE (FileChooserKeyboard)
};

} // namespace quorvel
