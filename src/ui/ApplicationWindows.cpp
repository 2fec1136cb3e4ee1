#include "ui/ApplicationWindows.h"

namespace quorvel
{

juce::Component* frontApplicationWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // The desktop lists its windows from the back to the front.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* window = desktop.getComponent (i);
        auto* peer = window != nullptr ? window->getPeer() : nullptr;

        if (peer != nullptr && window->isShowing() && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0)
            return window;
    }

    return nullptr;
}

} // namespace quorvel
