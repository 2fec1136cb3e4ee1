#include "ui/ApplicationWindows.h"

namespace quorvel
{

bool isApplicationWindowOnShow (const juce::Component& window)
{
    auto* peer = window.getPeer();
    return peer != nullptr && window.isShowing() && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0;
}

juce::Component* frontApplicationWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    // The desktop lists its windows from the back to the front.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && isApplicationWindowOnShow (*window))
            return window;

    return nullptr;
}

} // namespace quorvel
