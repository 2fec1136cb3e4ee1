#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// A modal dialog whose content keeps exactly its own size. It is what the framework's dialog launch
// options build, except that the native title bar is chosen before the content arrives: JUCE 7's
// launch options size the window for their own title bar first and hand the fixed-size content the
// difference once the native one takes over.
class FixedSizeDialogWindow : public juce::DialogWindow
{
public:
    // Escape closes the window; it is centred around centreAround (the screen's middle when null).
    FixedSizeDialogWindow (const juce::String& title, std::unique_ptr<juce::Component> content,
                           juce::Component* centreAround);

    // Hiding a modal window dismisses it, and the modal manager then deletes it.
    void closeButtonPressed() override;

    // Opens a new window modally without blocking and returns at once; the window and its content are
    // deleted when it closes, and the keyboard focus goes back to the component that had it (or, when
    // nothing had it, to the one the window in front last had focused).
    static FixedSizeDialogWindow* launchAsync (const juce::String& title, std::unique_ptr<juce::Component> content,
                                               juce::Component* centreAround);
};

} // namespace quorvel
