#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/X11ClipboardText.h"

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

    // Written on the window of a holder taken for hung. The server hands a window's id to another
    // program once the window is gone, and a new window starts with no properties: the mark tells the
    // holder that hung from a program that came after it.
    constexpr const char* hungMarkName = "QUORVEL_CLIPBOARD_HUNG";

    // The holder that let the last read run out, and the selection it held then.
    struct HungHolder
    {
        ::Atom selection = None;
        ::Window window = None;
    };

    HungHolder hungHolder;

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
            auto* x11 = juce::X11Symbols::getInstance();
            XEvent stale;

            while (x11->xCheckTypedWindowEvent (display, juce::juce_messageWindowHandle, SelectionNotify, &stale))
            {
            }

            x11->xDeleteProperty (display, juce::juce_messageWindowHandle, property);
        }

        bool hasProperty (::Window window, ::Atom name) const
        {
            const ScopedXLock lock;
            const juce::XWindowSystemUtilities::GetXProperty found (display, window, name, 0L, 1L, false, AnyPropertyType);
            return found.success && found.actualType != None;
        }

        ::Atom hungMark() const
        {
            const ScopedXLock lock;
            return juce::X11Symbols::getInstance()->xInternAtom (display, hungMarkName, False);
        }

        void markHung (::Atom selection, ::Window holder) const
        {
            hungHolder = { selection, holder };
            const unsigned char mark = 1;
            const ScopedXLock lock;
            juce::X11Symbols::getInstance()->xChangeProperty (display, holder, hungMark(), XA_CARDINAL, 8, PropModeReplace, &mark, 1);
            juce::X11Symbols::getInstance()->xFlush (display);
        }

        // Still the holder that let a read run out, and no answer of its has come since. JUCE's own
        // event loop reads the news of a late answer, but the answer itself stays on our window.
        bool isStillHung (::Atom selection, ::Window holder) const
        {
            if (hungHolder.selection != selection || hungHolder.window != holder)
                return false;

            if (hasProperty (holder, hungMark()) && ! hasProperty (juce::juce_messageWindowHandle, property))
                return true;

            hungHolder = {};
            return false;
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

        // The selection's text from its holder, who is known to be another program.
        juce::String askHolder (::Atom selection, ::Window holder) const
        {
            if (isStillHung (selection, holder))
                return {};

            if (timeIsUp())
                return {};

            const auto utf8 = juce::XWindowSystem::getInstance()->getAtoms().utf8String;

            if (auto text = ask (selection, utf8))
                return *text;

            if (! timeIsUp())
                if (auto text = ask (selection, XA_STRING))
                    return *text;

            // A refusal of both forms answers in time; only silence runs the read out.
            if (timeIsUp())
                markHung (selection, holder);

            return {};
        }
    };

    ::Window holderOf (::Display* display, ::Atom selection)
    {
        const ScopedXLock lock;
        return juce::X11Symbols::getInstance()->xGetSelectionOwner (display, selection);
    }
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

    auto selection = juce::XWindowSystem::getInstance()->getAtoms().clipboard;
    auto holder = holderOf (display, selection);

    if (holder == None)
    {
        selection = XA_PRIMARY;
        holder = holderOf (display, selection);
    }

    if (holder == None)
        return juce::String();

    if (holder == juce::juce_messageWindowHandle)
    {
        // JUCE's copy takes both selections, so holding PRIMARY without CLIPBOARD means another
        // program has copied since, and may have quit: what PRIMARY holds is the older copy.
        if (selection == XA_PRIMARY)
            return juce::String();

        return juce::XWindowSystem::getInstance()->getLocalClipboardContent();
    }

    return request.askHolder (selection, holder);
}
#else
std::optional<juce::String> readX11ClipboardText (int)
{
    return std::nullopt;
}
#endif

} // namespace quorvel
