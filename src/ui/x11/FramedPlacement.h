#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quorvel
{

// A window manager frames a new window with the frame's corner where the window was placed,
// unless it knows the frame's size by then, and JUCE tells it that size only once the window is
// framed: a box JUCE centred over the window it blocks comes out shifted by its frame's left and
// top edges. And JUCE reads a window's place as the window is put into its frame, which a window
// manager makes in the screen's top-left corner before moving it where the window goes: on a busy
// machine JUCE can read the place inside that frame, keep it, and send the box there. Both
// readings, and only those, are undone whenever they are seen, until the box has been seen where
// it was placed with its frame known; from then on it is left alone.
class FramedPlacement final : private juce::ComponentListener
{
public:
    FramedPlacement() = default;
    ~FramedPlacement() override;

    // The box is being mapped where it stands now: that is where it was placed.
    void mapped (juce::Component& window);

private:
    struct Box
    {
        juce::Component::SafePointer<juce::Component> window;
        juce::Point<int> placedAt;
    };

    void forget (juce::Component& window);
    void componentMovedOrResized (juce::Component& window, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& window) override;

    std::vector<Box> boxes;
    bool restoring = false;

    JUCE_DECLARE_NON_COPYABLE (FramedPlacement)
};

} // namespace quorvel
