#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quorvel
{

// Gives a dialog the keyboard the moment it opens, so that nothing typed into it is lost.
//
// JUCE 7.0.5 can only focus a component whose window already has the window system's focus, and a
// window that has just been mapped has not: the dialog's own grab comes to nothing. Keys typed until
// the window manager (or, on a bare X server, nobody) hands the focus over reach the window beneath,
// where JUCE gives them to the modal dialog itself, which drops the text and lets a Tab move the
// focus of the screen behind it.
//
// This keeps the component that should have the keyboard (the first field at first), feeds it the
// keys that arrive before the window does, asks the window system for the focus until it comes, and
// then hands the real focus over with the text and selection as typed. The fields, then the buttons,
// are given an explicit focus order, so Tab and Shift+Tab walk them as they stand, inside the dialog.
//
// Only Tab and Shift+Tab select a field's whole text. When the focus comes back to a field by any
// other road (the window regains the window system's focus, a box over the dialog closes, the
// dialog is brought to the front again), the field keeps its caret and selection, so the next key
// goes on with what was typed instead of replacing it.
class DialogKeyboard : public juce::KeyListener, private juce::MouseListener, private juce::Timer
{
public:
    // The dialog must outlive nothing here: the helper only keeps safe pointers to it.
    explicit DialogKeyboard (juce::AlertWindow& dialog);
    // A dialog whose fields stand deeper than its own children and that already walks them in its
    // own order (JUCE's file chooser): order is that walk, and the keys go to first until the
    // dialog's window has the focus.
    DialogKeyboard (juce::Component& dialog, std::vector<juce::Component*> order, juce::Component* first);
    ~DialogKeyboard() override;

    // The components that take the keyboard: the fields top to bottom, then the buttons left to right.
    static std::vector<juce::Component*> focusOrder (juce::AlertWindow& dialog);

    // The component the keys go to until the dialog's window has the focus.
    juce::Component* getIntendedComponent() const;

    // Listens to the dialog and every component in it. A key that reached the dialog while its window
    // lacks the focus goes to the intended component (Tab and Shift+Tab move it); one that arrives
    // once the window has it hands the focus over first, and so does one that finds the keyboard on
    // the dialog window itself, which drops text. The rest is left to the dialog (its buttons' keys,
    // Escape).
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    // For a dialog that was brought to the front again: asks the window system for the focus until
    // it comes, then gives the component that had the keyboard its caret and selection back. Only
    // the helper of the foremost dialog does so: a dialog below it (a chooser under the question it
    // asked) would take the keys away from the one the user must answer. False when the foremost
    // dialog has no helper.
    static bool takeKeyboardBackInForemostDialog();

private:
    void start (std::vector<juce::Component*> components, juce::Component* first);
    void mouseDown (const juce::MouseEvent& event) override;
    void timerCallback() override;

    bool windowHasFocus() const;
    // True when one of the dialog's components has the keyboard (not the dialog window itself).
    bool keyboardIsInside() const;
    void handOver();
    void followFocus();
    void moveIntended (bool forwards);
    void rememberTyping();
    bool takeKeyboardBack();
    void pollForFocus();

    juce::Component::SafePointer<juce::Component> dialog;
    std::vector<juce::Component::SafePointer<juce::Component>> order;
    std::size_t intended = 0;
    juce::Range<int> typedSelection;
    bool handedOver = false;
    int attemptsLeft = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogKeyboard)
};

} // namespace quorvel
