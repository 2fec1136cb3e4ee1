/*
 * Owns the X11 clipboard, the primary selection or both on a connection of its own, and answers
 * requests for their text from a background thread after a chosen delay, or not at all. The
 * constructor takes the selections and starts the thread, which alone uses the connection until it
 * is joined. The delay, the stop flag and the two counters are atomics shared with the caller's
 * thread. Quitting stops the thread, closes the connection and waits until the X server no longer
 * names the window as owner.
 */
#include "ui/LateClipboardHolder.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace quorvel::testing
{

struct LateClipboardHolder::Server
{
    Server (std::string textToHold, int answerDelayMs, Form formToGive, Selections selectionsToHold, std::string stringToHold)
        : text (std::move (textToHold)), stringText (std::move (stringToHold)), delayMs (answerDelayMs), form (formToGive),
          display (XOpenDisplay (nullptr))
    {
        // Without a display no thread starts and held stays false, so holds() reports the failure.
        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        utf8 = XInternAtom (display, "UTF8_STRING", False);
        const auto clipboard = XInternAtom (display, "CLIPBOARD", False);
        std::vector<Atom> selections;

        if (selectionsToHold != Selections::primaryOnly)
            selections.push_back (clipboard);

        if (selectionsToHold != Selections::clipboardOnly)
            selections.push_back (XA_PRIMARY);

        held = true;

        // Asking for the owner is a round trip, so the server has dealt with the claim by then.
        // One refused selection makes held false for good.
        for (const auto selection : selections)
        {
            XSetSelectionOwner (display, selection, window, CurrentTime);
            held = held && XGetSelectionOwner (display, selection) == window;
        }

        XFlush (display);
        // Started last: serve() uses the window, the atom and the connection set up above.
        thread = std::thread ([this] { serve(); });
    }

    ~Server() { close(); }

    // The join must come before XCloseDisplay, as the thread may still be using the connection.
    // After quit() the destructor calls this again and finds nothing left to do.
    void close()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();

        if (display != nullptr)
            XCloseDisplay (display);

        display = nullptr;
    }

    // Asked on a connection of its own: the server lets a closed connection's selections go once it
    // has read the close.
    bool holdsNoSelection() const
    {
        auto* observer = XOpenDisplay (nullptr);

        if (observer == nullptr)
            return false;

        const auto clipboard = XInternAtom (observer, "CLIPBOARD", False);
        const auto gone = XGetSelectionOwner (observer, clipboard) != window && XGetSelectionOwner (observer, XA_PRIMARY) != window;
        XCloseDisplay (observer);
        return gone;
    }

    void serve()
    {
        while (! stopping)
        {
            // Events Xlib has already queued no longer make the socket readable, so the queue is
            // drained before poll. The 20 ms timeout there lets the thread notice stopping when no
            // event comes.
            while (! stopping && XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);

                if (event.type == SelectionRequest)
                    answer (event.xselectionrequest);
            }

            pollfd readable { ConnectionNumber (display), POLLIN, 0 };
            ::poll (&readable, 1, 20);
        }
    }

    void answer (const XSelectionRequestEvent& request)
    {
        ++requests;
        const int delay = delayMs;

        // A negative delay leaves the request counted but without a reply, so requests runs ahead
        // of answers.
        if (delay < 0)
            return;

        // Waits in 10 ms steps so that close() can cut it short; the reply is then sent early.
        // Requests are served one at a time: two arriving together with a 200 ms delay are
        // answered after about 200 and 400 ms.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (delay);
             ! stopping && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        XSelectionEvent reply {};
        reply.type = SelectionNotify;
        reply.display = display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // None tells the requestor it was refused. It stays so for a target the form doesn't give,
        // and that reply counts as an answer too.
        reply.property = None;

        const auto givesUtf8 = form != Form::string;
        const auto givesString = form != Form::utf8;
        const std::string* given = nullptr;

        if (request.target == utf8 && givesUtf8)
            given = &text;
        else if (request.target == XA_STRING && givesString)
            given = form == Form::both ? &stringText : &text;

        if (request.property != None && given != nullptr)
        {
            // The text must be in the property before the notification goes out, since the
            // requestor reads it on hearing that.
            XChangeProperty (display, request.requestor, request.property, request.target, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (given->data()), static_cast<int> (given->size()));
            reply.property = request.property;
        }

        XSendEvent (display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*> (&reply));
        XFlush (display);
        ++answers;
    }

    const std::string text;
    const std::string stringText;
    std::atomic<int> delayMs;
    const Form form;
    Display* display = nullptr;
    Window window = 0;
    Atom utf8 = 0;
    bool held = false;
    std::atomic<bool> stopping { false };
    std::atomic<int> requests { 0 };
    std::atomic<int> answers { 0 };
    std::thread thread;
};

LateClipboardHolder::LateClipboardHolder (std::string text, int answerDelayMs, Form form, Selections selections,
                                          std::string stringText)
    : server (std::make_unique<Server> (std::move (text), answerDelayMs, form, selections, std::move (stringText)))
{
}

LateClipboardHolder::~LateClipboardHolder() = default;

bool LateClipboardHolder::holds() const
{
    return server->held;
}

int LateClipboardHolder::requestsSeen() const
{
    return server->requests;
}

int LateClipboardHolder::answersSent() const
{
    return server->answers;
}

void LateClipboardHolder::answerAfter (int answerDelayMs)
{
    // A request already being waited on keeps the delay it started with.
    server->delayMs = answerDelayMs;
}

bool LateClipboardHolder::quit()
{
    server->close();

    // Up to 300 tries with 10 ms pauses, so about three seconds before giving up.
    for (int tries = 0; tries < 300; ++tries)
    {
        if (server->holdsNoSelection())
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    return false;
}

} // namespace quorvel::testing
