#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The word keys and the double-click of a single-line field, by the rule every field shares
// (WordCharacters.h), and what a field does with a key pressed with Ctrl held. JUCE 7.0.5's
// TextEditor sorts characters with iswalnum under the process's locale, so in the "C" locale
// Ctrl+Right stops inside "caf|é" and a double-click selects "caf". These act through the editor's
// public calls only, so they serve BoundedTextEditor (from its keyPressed and mouseDoubleClick)
// and the fields JUCE makes itself (a dialog's) alike.
namespace fieldwords
{
    enum class WordKey
    {
        none,
        wordLeft,
        wordRight,
        deleteWordBackwards,
        deleteWordForwards
    };

    // Ctrl+Left and Ctrl+Right (Shift extends the selection), Ctrl+BackSpace and Ctrl+Delete.
    // Alt+Left, Alt+Right and Alt+BackSpace, which JUCE's fields also take as word keys, follow
    // the same rule.
    WordKey wordKeyOf (const juce::KeyPress& key);

    // Performs a word key in the field; false for any other key, and in a read-only field, so the
    // key goes on as before. A deletion is an undo step of its own, made with the field's own
    // insertion, so the field's input filter, bound and undo history see it as any edit.
    bool perform (juce::TextEditor& editor, const juce::KeyPress& key);

    // The key as a field should take it. With Ctrl held it carries no character: on X11 Ctrl+letter
    // carries a control character, which no field inserts, but Ctrl+comma, Ctrl+period, Ctrl+1 and
    // others carry the printable character itself, which juce::TextEditor would insert and report
    // used, and the window's shortcut for it (Preferences on Ctrl+comma) would never be heard. A field
    // still knows its own Ctrl keys (select all, the clipboard, undo and redo, the word keys) by
    // their key code, and returns false for the rest, which travel on to the window. AltGr is not
    // Ctrl to JUCE (X11's ISO_Level3_Shift), so what it types still comes in.
    juce::KeyPress fieldKeyOf (const juce::KeyPress& key);

    // What a field that JUCE made does with a key before the field's own keyPressed: the word keys,
    // the paste keys (paste), and a key with Ctrl held given to the field without its character
    // (fieldKeyOf). True when the
    // key is done with; such a Ctrl key is then done with even when the field had no use for it,
    // since the field would insert its character were it left to it. Nothing in this field's
    // parents hears that key, then: no shortcut of a modal box uses one.
    bool performWordOrCtrlKey (juce::TextEditor& editor, const juce::KeyPress& key);

    // Ctrl+V and Shift+Insert, the keys a field pastes with.
    bool isPasteKey (const juce::KeyPress& key);

    // Pastes into the field, as an undo step of its own, what desktopServices() reads from the
    // clipboard: every field pastes the same way, NOTES included. JUCE's own paste reads the X11
    // clipboard its way: it gives a holder 200 ms, and then pastes the application's own older copy
    // (which also holds PRIMARY) or nothing. Nothing happens in a read-only field.
    void paste (juce::TextEditor& editor);

    // Shows the field's own menu, as the field makes it (addPopupMenuItems), with its Paste calling
    // paste() (JUCE's field calls its own paste from its menu), through desktopServices(), which
    // gives the keyboard back to the field once the menu has closed. Each menu is shown once, in
    // place of the field's: a menu dismissed as it opens has JUCE bring the field's window to the
    // front, and a window manager's restack of that window's frame reads to JUCE as its title bar
    // being dragged, which dismisses the menu that took its place unless the pointer is over it.
    void showMenu (juce::TextEditor& editor, const juce::MouseEvent& event);

    // Selects the word around a character index, as a double-click does; the caret goes to its end.
    void selectWordAround (juce::TextEditor& editor, int index);

    // Gives a field that JUCE made (a dialog's, a file chooser's) the same word keys, Ctrl keys,
    // menu and double-click, through a key listener heard before the field (performWordOrCtrlKey), a
    // mouse listener heard after it (the double-click), and a cover over the field that takes its
    // right-clicks, and only those, before the field can put up a menu of its own (showMenu).
    // Calling it again for the same field changes nothing.
    void follow (juce::TextEditor& editor);
} // namespace fieldwords

} // namespace quorvel
