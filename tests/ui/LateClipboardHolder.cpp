#include "ui/LateClipboardHolder.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace quorvel::testing
{

struct LateClipboardHolder::Server
{
    Server (std::string textToHold, int answerDelayMs, Form formToGive)
        : text (std::move (textToHold)), delayMs (answerDelayMs), form (formToGive), display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        utf8 = XInternAtom (display, "UTF8_STRING", False);
        const Atom selections[] = { XInternAtom (display, "CLIPBOARD", False), XA_PRIMARY };
        held = true;

        for (const auto selection : selections)
        {
            XSetSelectionOwner (display, selection, window, CurrentTime);
            held = held && XGetSelectionOwner (display, selection) == window;
        }

        XFlush (display);
        thread = std::thread ([this] { serve(); });
    }

    ~Server()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();

        if (display != nullptr)
            XCloseDisplay (display);
    }

    void serve()
    {
        while (! stopping)
        {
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

        if (delayMs < 0)
            return;

        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (delayMs);
             ! stopping && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        XSelectionEvent reply {};
        reply.type = SelectionNotify;
        reply.display = display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;

        if (request.property != None && request.target == (form == Form::utf8 ? utf8 : XA_STRING))
        {
            XChangeProperty (display, request.requestor, request.property, request.target, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (text.data()), static_cast<int> (text.size()));
            reply.property = request.property;
        }

        XSendEvent (display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*> (&reply));
        XFlush (display);
    }

    const std::string text;
    const int delayMs;
    const Form form;
    Display* display = nullptr;
    Window window = 0;
    Atom utf8 = 0;
    bool held = false;
    std::atomic<bool> stopping { false };
    std::atomic<int> requests { 0 };
    std::thread thread;
};

LateClipboardHolder::LateClipboardHolder (std::string text, int answerDelayMs, Form form)
    : server (std::make_unique<Server> (std::move (text), answerDelayMs, form))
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

} // namespace quorvel::testing
