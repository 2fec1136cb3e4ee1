#include "ui/x11/FramedPlacement.h"

#include <algorithm>

namespace quorvel
{

FramedPlacement::~FramedPlacement()
{
    for (auto& box : boxes)
        if (auto* window = box.window.getComponent())
            window->removeComponentListener (this);
}

void FramedPlacement::mapped (juce::Component& window)
{
    forget (window);
    window.addComponentListener (this);
    boxes.push_back ({ &window, window.getPosition() });
}

void FramedPlacement::forget (juce::Component& window)
{
    window.removeComponentListener (this);
    boxes.erase (std::remove_if (boxes.begin(), boxes.end(),
                                 [&window] (const Box& box) { return box.window == nullptr || box.window == &window; }),
                 boxes.end());
}

void FramedPlacement::componentMovedOrResized (juce::Component& window, bool wasMoved, bool)
{
    auto* peer = window.getPeer();
    const auto found = std::find_if (boxes.begin(), boxes.end(), [&window] (const Box& box) { return box.window == &window; });

    // Only the X server's word counts as seen: the move put back here reports itself at once,
    // before the window manager has carried it out, and a reading of the old place may still
    // follow it.
    if (! wasMoved || restoring || found == boxes.end() || peer == nullptr)
        return;

    const auto frame = peer->getFrameSizeIfPresent();

    if (! frame)
        return;

    const auto placedAt = found->placedAt;
    const auto shift = window.getPosition() - placedAt;

    if (shift.isOrigin())
    {
        forget (window);
    }
    else if (const juce::Point<int> edges ((*frame).getLeft(), (*frame).getTop());
             shift == edges || window.getPosition() == edges)
    {
        const juce::ScopedValueSetter<bool> putting (restoring, true);
        window.setTopLeftPosition (placedAt);
    }
}

void FramedPlacement::componentBeingDeleted (juce::Component& window)
{
    forget (window);
}

} // namespace quorvel
