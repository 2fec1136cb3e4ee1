/*
 * Puts a function in place of JUCE's X input focus call that drops requests for the application's
 * own key-ignoring windows and forwards the rest. The wrap is held by the owner object and lives
 * as long as it does.
 */
#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/KeylessWindowFocus.h"

#include "ui/x11/ApplicationPeer.h"
#include "ui/x11/X11SymbolWrap.h"

namespace quorvel
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    // Whether the X window is one of the application's that takes no keys.
    bool ignoresKeyPresses (::Window window)
    {
        auto* peer = applicationPeerOf (window);
        // A window without a peer here, such as another program's, counts as taking keys, so its
        // call is forwarded.
        return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses) != 0;
    }

    void setInputFocusUnlessKeyless (::Display*, ::Window, int, ::Time);
    using SetInputFocusWrap = X11SymbolWrap<&juce::X11Symbols::xSetInputFocus, &setInputFocusUnlessKeyless>;

    void setInputFocusUnlessKeyless (::Display* display, ::Window window, int revertTo, ::Time time)
    {
        // The thread is tested before the peer lookup because JUCE's peer list belongs to the
        // message thread; calls from other threads are forwarded unexamined.
        if (SetInputFocusWrap::isInstalled() && juce::MessageManager::getInstance()->isThisTheMessageThread()
            && ignoresKeyPresses (window))
            return;

        SetInputFocusWrap::callThrough (display, window, revertTo, time);
    }
} // namespace

struct KeylessWindowFocus::Wrap
{
    SetInputFocusWrap setInputFocus;
};
#else
struct KeylessWindowFocus::Wrap
{
};
#endif

KeylessWindowFocus::KeylessWindowFocus()
    : wrap (std::make_unique<Wrap>())
{
}

KeylessWindowFocus::~KeylessWindowFocus() = default;

} // namespace quorvel
