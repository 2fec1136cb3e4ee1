#include "ui/x11/JuceXDisplay.h"

#include "ui/X11ClipboardText.h"

#include <algorithm>

#if JUCE_LINUX || JUCE_BSD
 #include <poll.h>

namespace juce
{
// JUCE's hidden window that holds the application's own selections and receives their answers.
extern ::Window juce_messageWindowHandle;
} // namespace juce
#endif

namespace quorvel
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
    using juce::XWindowSystemUtilities::ScopedXLock;

    // Where answers are written: a name of our own, so that an answer JUCE asked for (its JUCE_SEL)
    // is never taken for ours.
    constexpr const char* answerPropertyName = "QUORVEL_CLIPBOARD";

    struct Request
    {
        ::Display* display = nullptr;
        ::Atom property = None;
        juce::uint32 deadline = 0;

        bool timeIsUp() const { return juce::Time::getMillisecondCounter() >= deadline; }

        // Sleeps until the X connection has something to read, at most a short while.
        void awaitData() const
        {
            int connection = 0;

            {
                const ScopedXLock lock;
                connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);
            }

            pollfd readable { connection, POLLIN, 0 };
            ::poll (&readable, 1, 20);
        }

        // Answers left from a request that timed out would otherwise be taken for the next one.
        void dropStaleAnswers() const
        {
            const ScopedXLock lock;
            XEvent stale;

            while (juce::X11Symbols::getInstance()->xCheckTypedWindowEvent (display, juce::juce_messageWindowHandle,
                                                                            SelectionNotify, &stale))
            {
            }
        }

        // Asks the holder of the selection for its text in the given form; the text, or nullopt
        // when it refused that form or did not answer in time.
        std::optional<juce::String> ask (::Atom selection, ::Atom target) const
        {
            auto* x11 = juce::X11Symbols::getInstance();
            dropStaleAnswers();

            {
                const ScopedXLock lock;
                x11->xConvertSelection (display, selection, target, property, juce::juce_messageWindowHandle, CurrentTime);
                x11->xFlush (display);
            }

            for (;;)
            {
                XEvent event;
                bool answered = false;

                {
                    const ScopedXLock lock;
                    answered = x11->xCheckTypedWindowEvent (display, juce::juce_messageWindowHandle, SelectionNotify, &event);
                }

                if (answered && event.xselection.selection == selection && event.xselection.target == target)
                {
                    if (event.xselection.property == None)
                        return std::nullopt;

                    return readAnswer();
                }

                if (timeIsUp())
                    return std::nullopt;

                awaitData();
            }
        }

        // As JUCE decodes its own reads: UTF-8, or STRING's bytes as they are.
        juce::String readAnswer() const
        {
            const ScopedXLock lock;
            const juce::XWindowSystemUtilities::GetXProperty answer (display, juce::juce_messageWindowHandle, property,
                                                                     0L, 100000, true, AnyPropertyType);

            if (! answer.success || answer.actualFormat != 8)
                return {};

            const auto* bytes = reinterpret_cast<const char*> (answer.data);

            if (answer.actualType == juce::XWindowSystem::getInstance()->getAtoms().utf8String)
                return juce::String::fromUTF8 (bytes, static_cast<int> (answer.numItems));

            if (answer.actualType == XA_STRING)
                return juce::String (bytes, answer.numItems);

            return {};
        }

        juce::String read (::Atom selection) const
        {
            ::Window holder = None;

            {
                const ScopedXLock lock;
                holder = juce::X11Symbols::getInstance()->xGetSelectionOwner (display, selection);
            }

            if (holder == None)
                return {};

            if (holder == juce::juce_messageWindowHandle)
                return juce::XWindowSystem::getInstance()->getLocalClipboardContent();

            if (timeIsUp())
                return {};

            const auto utf8 = juce::XWindowSystem::getInstance()->getAtoms().utf8String;

            if (auto text = ask (selection, utf8))
                return *text;

            return timeIsUp() ? juce::String() : ask (selection, XA_STRING).value_or (juce::String());
        }
    };
} // namespace

std::optional<juce::String> readX11ClipboardText (int answerLimitMs)
{
    auto* display = juceXDisplay();

    if (display == nullptr || juce::juce_messageWindowHandle == 0)
        return std::nullopt;

    Request request;
    request.display = display;
    request.deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (std::max (0, answerLimitMs));

    {
        const ScopedXLock lock;
        request.property = juce::X11Symbols::getInstance()->xInternAtom (display, answerPropertyName, False);
    }

    if (auto text = request.read (juce::XWindowSystem::getInstance()->getAtoms().clipboard); text.isNotEmpty())
        return text;

    return request.read (XA_PRIMARY);
}
#else
std::optional<juce::String> readX11ClipboardText (int)
{
    return std::nullopt;
}
#endif

} // namespace quorvel
