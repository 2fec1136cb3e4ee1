#include "ui/FieldWords.h"

#include "ui/DesktopServices.h"
#include "ui/WordCharacters.h"

#include <string>

namespace quorvel::fieldwords
{
namespace
{
    std::u32string charactersOf (const juce::String& text)
    {
        std::u32string characters;
        characters.reserve (static_cast<std::size_t> (text.length()));

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            characters.push_back (static_cast<char32_t> (p.getAndAdvance()));

        return characters;
    }

    // JUCE keeps the selection's anchor to itself: it is whichever end the caret is not at.
    int anchorOf (const juce::TextEditor& editor)
    {
        const auto selection = editor.getHighlightedRegion();
        return editor.getCaretPosition() == selection.getStart() ? selection.getEnd() : selection.getStart();
    }

    // With the caret first at the anchor, setHighlightedRegion leaves it at the other end, where
    // the motion went.
    void select (juce::TextEditor& editor, int anchor, int caret)
    {
        editor.setCaretPosition (anchor);
        editor.setHighlightedRegion (juce::Range<int>::between (anchor, caret));
    }

    // A field starts a new undo step in each of its own caret motions; newTransaction() itself is
    // out of reach of a field JUCE made, so one of those motions starts it and the caret and
    // selection are put back.
    void beginUndoStep (juce::TextEditor& editor)
    {
        const auto anchor = anchorOf (editor);
        const auto caret = editor.getCaretPosition();
        editor.moveCaretToTop (false);
        select (editor, anchor, caret);
    }

    void deleteRange (juce::TextEditor& editor, juce::Range<int> range)
    {
        if (range.isEmpty())
            return;

        beginUndoStep (editor);
        select (editor, range.getStart(), range.getEnd());
        editor.insertTextAtCaret ({});
        beginUndoStep (editor);
    }

    juce::TextEditor* editorOf (const juce::MouseEvent& event)
    {
        for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (c))
                return editor;

        return nullptr;
    }

    // Over a field that JUCE made, and hit only by a press with the menu's button: the press reaches
    // this cover instead of the field, whose own mouseDown would put up JUCE's menu, with JUCE's
    // paste. Any other press, the pointer's moves and the wheel go to the field as before. The click
    // gives the field the keyboard as a click on the field would (the cover takes none itself, so
    // JUCE hands it to the parent).
    class MenuPressCover final : public juce::Component
    {
    public:
        MenuPressCover()
        {
            setInterceptsMouseClicks (true, false);
            setAccessible (false);
            setAlwaysOnTop (true);
            setMouseCursor (juce::MouseCursor::IBeamCursor);
        }

        // JUCE sets the pressed button among the held modifiers before it looks for the component
        // under the press.
        bool hitTest (int, int) override { return juce::ModifierKeys::currentModifiers.isPopupMenu(); }

        void parentSizeChanged() override
        {
            if (auto* parent = getParentComponent())
                setBounds (parent->getLocalBounds());
        }

        void mouseDown (const juce::MouseEvent& event) override
        {
            auto* editor = dynamic_cast<juce::TextEditor*> (getParentComponent());

            if (editor != nullptr && editor->isPopupMenuEnabled() && event.mods.isPopupMenu())
                showMenu (*editor, event.getEventRelativeTo (editor));
        }
    };

    // The field owns its cover through its properties, which it lets go after it has let its
    // children go.
    struct CoverHolder final : public juce::ReferenceCountedObject
    {
        MenuPressCover cover;
    };

    const juce::Identifier coverProperty { "quorvelMenuPressCover" };

    void coverForMenuPresses (juce::TextEditor& editor)
    {
        if (editor.getProperties().contains (coverProperty))
            return;

        auto* holder = new CoverHolder();
        editor.getProperties().set (coverProperty, juce::var (holder));
        editor.addAndMakeVisible (holder->cover);
        holder->cover.setBounds (editor.getLocalBounds());
    }

    struct Listener : public juce::KeyListener, public juce::MouseListener
    {
        bool keyPressed (const juce::KeyPress& key, juce::Component* component) override
        {
            auto* editor = dynamic_cast<juce::TextEditor*> (component);

            return editor != nullptr && performWordOrCtrlKey (*editor, key);
        }

        // Heard after the field's own double-click, whose selection this one replaces.
        void mouseDoubleClick (const juce::MouseEvent& event) override
        {
            auto* editor = editorOf (event);

            if (editor != nullptr && event.getNumberOfClicks() == 2 && ! event.mods.isPopupMenu())
                selectWordAround (*editor, editor->getTextIndexAt (event.getEventRelativeTo (editor).getPosition()));
        }
    };

    // Stateless, so one serves every field; it is never deleted, as fields may outlive any owner.
    Listener& sharedListener()
    {
        static Listener listener;
        return listener;
    }
} // namespace

WordKey wordKeyOf (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto ctrl = mods.isCtrlDown();
    const auto ctrlOrAlt = ctrl || mods.isAltDown();

    if (key.isKeyCode (juce::KeyPress::leftKey) && ctrlOrAlt)
        return WordKey::wordLeft;

    if (key.isKeyCode (juce::KeyPress::rightKey) && ctrlOrAlt)
        return WordKey::wordRight;

    if (key.isKeyCode (juce::KeyPress::backspaceKey) && ctrlOrAlt)
        return WordKey::deleteWordBackwards;

    if (key.isKeyCode (juce::KeyPress::deleteKey) && ctrlOrAlt)
        return WordKey::deleteWordForwards;

    return WordKey::none;
}

bool perform (juce::TextEditor& editor, const juce::KeyPress& key)
{
    const auto wordKey = wordKeyOf (key);

    if (wordKey == WordKey::none || editor.isReadOnly())
        return false;

    const auto text = charactersOf (editor.getText());
    const auto caret = editor.getCaretPosition();
    const auto selection = editor.getHighlightedRegion();
    const auto selecting = key.getModifiers().isShiftDown();
    const auto collapse = ! selecting && ! selection.isEmpty();

    const auto moveTo = [&editor, selecting] (int position)
    {
        beginUndoStep (editor);
        select (editor, selecting ? anchorOf (editor) : position, position);
    };

    switch (wordKey)
    {
        case WordKey::wordLeft:
            moveTo (collapse ? selection.getStart() : previousWordStart (text, caret));
            break;
        case WordKey::wordRight:
            moveTo (collapse ? selection.getEnd() : nextWordEnd (text, caret));
            break;
        case WordKey::deleteWordBackwards:
            deleteRange (editor, ! selection.isEmpty() ? selection : juce::Range<int> (previousWordStart (text, caret), caret));
            break;
        case WordKey::deleteWordForwards:
            deleteRange (editor, ! selection.isEmpty() ? selection : juce::Range<int> (caret, nextWordEnd (text, caret)));
            break;
        case WordKey::none:
            break;
    }

    return true;
}

juce::KeyPress fieldKeyOf (const juce::KeyPress& key)
{
    // Control characters stay: no field inserts them, and a dialog's buttons may be waiting for
    // them (Ctrl+S, Ctrl+D). Delete's own character, 0x7f, goes with the rest: the field knows
    // Delete by its key code.
    if (! key.getModifiers().isCtrlDown() || key.getTextCharacter() < ' ')
        return key;

    return juce::KeyPress (key.getKeyCode(), key.getModifiers(), 0);
}

bool performWordOrCtrlKey (juce::TextEditor& editor, const juce::KeyPress& key)
{
    if (perform (editor, key))
        return true;

    // A read-only field leaves the key to its parents, as JUCE's does.
    if (isPasteKey (key))
    {
        if (editor.isReadOnly())
            return false;

        paste (editor);
        return true;
    }

    const auto fieldKey = fieldKeyOf (key);

    if (fieldKey.getTextCharacter() == key.getTextCharacter())
        return false;

    editor.keyPressed (fieldKey);
    return true;
}

bool isPasteKey (const juce::KeyPress& key)
{
    return key == juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0)
           || key == juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys::shiftModifier, 0);
}

void paste (juce::TextEditor& editor)
{
    if (editor.isReadOnly())
        return;

    const auto text = desktopServices().getTextFromClipboard();

    if (text.isEmpty())
        return;

    beginUndoStep (editor);
    editor.insertTextAtCaret (text);
    beginUndoStep (editor);
}

void showMenu (juce::TextEditor& editor, const juce::MouseEvent& event)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&editor.getLookAndFeel());
    const auto onEditor = event.getEventRelativeTo (&editor);
    editor.addPopupMenuItems (menu, &onEditor);

    desktopServices().showPopupMenu (menu, juce::PopupMenu::Options(),
                                     [safe = juce::Component::SafePointer<juce::TextEditor> (&editor)] (int chosen)
    {
        auto* field = safe.getComponent();

        if (field == nullptr || chosen == 0)
            return;

        if (chosen == juce::StandardApplicationCommandIDs::paste)
            paste (*field);
        else
            field->performPopupMenuAction (chosen);
    });
}

void selectWordAround (juce::TextEditor& editor, int index)
{
    const auto word = wordAround (charactersOf (editor.getText()), index);
    select (editor, word.start, word.end);
}

void follow (juce::TextEditor& editor)
{
    auto& listener = sharedListener();
    editor.removeKeyListener (&listener);
    editor.addKeyListener (&listener);
    editor.removeMouseListener (&listener);
    editor.addMouseListener (&listener, true);
    coverForMenuPresses (editor);
}

} // namespace quorvel::fieldwords
