/*
 * Searches a JUCE file chooser once for its name field, Cancel button and editable labels, then
 * listens for Escape on the window and the name field. Editors that labels create later join
 * through editorShown. Escape from these places arrives in keyPressed, which clicks Cancel, while
 * DialogKeyboard is handed the Tab order and the field to start in.
 */
#include "ui/FileChooserKeyboard.h"

#include "ui/FieldWords.h"
#include "ui/FileChooserWindow.h"

namespace quorvel
{
namespace
{
    // Depth-first, a match before its own descendants; the parent passed in is never tested
    // itself.
    template <typename Wanted>
    void collect (juce::Component& parent, std::vector<Wanted*>& found)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* wanted = dynamic_cast<Wanted*> (child))
                found.push_back (wanted);

            collect (*child, found);
        }
    }

    template <typename Wanted>
    std::vector<Wanted*> allOf (juce::Component& parent)
    {
        std::vector<Wanted*> found;
        collect (parent, found);
        return found;
    }

    bool isEscape (const juce::KeyPress& key)
    {
        return key.isKeyCode (juce::KeyPress::escapeKey);
    }
} // namespace

FileChooserKeyboard::FileChooserKeyboard (juce::FileChooserDialogBox& box)
    : chooser (&box)
{
    // The browser's own field: the path box's editor exists only while the path is edited.
    for (auto* browser : allOf<juce::FileBrowserComponent> (box))
        for (auto* child : browser->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child); editor != nullptr && fileNameBox == nullptr)
                fileNameBox = editor;

    cancelButton = FileChooserWindow::findCancelButton (box);

    // Tab walks the chooser in the order JUCE gives it once the window has the focus.
    keyboard = std::make_unique<DialogKeyboard> (box, juce::KeyboardFocusTraverser().getAllComponents (&box),
                                                 fileNameBox.getComponent());

    // Added after the keyboard helper's, so heard before it: Escape never reaches a field.
    listenTo (box);

    if (auto* nameBox = fileNameBox.getComponent())
        listenTo (*nameBox);

    // A label's editor lives only for one edit, so the label is watched and its editor caught as
    // it appears.
    for (auto* label : allOf<juce::Label> (box))
    {
        if (label->isEditable())
        {
            label->addListener (this);
            editableLabels.emplace_back (label);
        }
    }
}

FileChooserKeyboard::~FileChooserKeyboard()
{
    keyboard.reset();

    // Safe pointers turn null once a component is deleted, so either side may go first; a
    // component still alive must drop this listener or it would call a destroyed object.
    for (auto& label : editableLabels)
        if (label != nullptr)
            label->removeListener (this);

    for (auto& component : listenedTo)
        if (component != nullptr)
            component->removeKeyListener (this);
}

juce::TextEditor* FileChooserKeyboard::getFileNameBox() const
{
    return fileNameBox.getComponent();
}

juce::Button* FileChooserKeyboard::getCancelButton() const
{
    return cancelButton.getComponent();
}

juce::Component* FileChooserKeyboard::getIntendedComponent() const
{
    return keyboard->getIntendedComponent();
}

bool FileChooserKeyboard::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! isEscape (key))
        return false;

    auto* cancel = cancelButton.getComponent();

    // Without a visible Cancel the key is left unused and travels on.
    if (cancel == nullptr || ! cancel->isShowing())
        return false;

    // The click is posted, not run here, so the chooser is not closed while this key is being
    // dispatched.
    cancel->triggerClick();
    return true;
}

void FileChooserKeyboard::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // JUCE asks the listener added last first, so Escape is taken before follow's listener hears
    // it.
    fieldwords::follow (editor);
    listenTo (editor);
}

void FileChooserKeyboard::listenTo (juce::Component& component)
{
    component.addKeyListener (this);
    listenedTo.emplace_back (&component);
}

} // namespace quorvel
