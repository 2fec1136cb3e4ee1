// Test helper for the application's window under Xvfb:
//   quorvel_x11_probe size  "Title"   prints WIDTHxHEIGHT of the first mapped window with that title
//   quorvel_x11_probe list  "Title"   prints the id, width and height of every mapped window with that title
//   quorvel_x11_probe close "Title"   sends it WM_DELETE_WINDOW, as a window manager's close button does
//   quorvel_x11_probe closeid ID      the same to the window with that id (decimal, or hex with 0x), for
//                                     a window whose title another window has too
//   quorvel_x11_probe atoms ""        creates the window-manager atoms, as a window manager does on start:
//                                     JUCE only looks them up, so without them it cannot be asked to close
//                                     (run the server with -noreset so that they outlive this client)
//   quorvel_x11_probe expose ""       covers the whole screen in black for a moment: every window is asked
//                                     to paint itself anew
//   quorvel_x11_probe expose "WxH+X+Y" the same over that area only
//   quorvel_x11_probe window "Title"  shows a small window of another program with that title, which
//                                     takes the keyboard focus when given it, until the probe is ended
//   quorvel_x11_probe managed ""      maps a small window of its own and waits up to 2 s until it is viewable,
//                                     then destroys it: under a window manager, that manager has taken a
//                                     window mapped after it claimed the screen, so it now handles the
//                                     requests of new windows (exit 0; 2 when the window was not mapped)
//   quorvel_x11_probe firstmap PROGRAM [ARG...]
//                                     starts the program and prints "pid N" at once, then, when the first
//                                     top-level window of that process is mapped, "map 0xID WxH+X+Y TITLE":
//                                     its size and place (X and Y within its parent: the screen without a
//                                     window manager, the frame under one) as they stood at that moment,
//                                     which no later read of the window can tell. Leaves the program running.
//                                     Needs the server's RECORD extension.
// Exit code 0 when the window was found, 2 when it was not, 1 on a usage or display error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
// A window may be destroyed while the tree is walked (a dialog closing under a window manager): it is
// then simply not there. Any other error still ends the probe, as Xlib's own handler would.
int skipVanishedWindows (Display* display, XErrorEvent* event)
{
    if (event->error_code == BadWindow)
        return 0;

    char text[128] {};
    XGetErrorText (display, event->error_code, text, static_cast<int> (sizeof (text)));
    std::fprintf (stderr, "X error: %s (request %d)\n", text, static_cast<int> (event->request_code));
    std::exit (1);
}

std::string windowTitle (Display* display, Window window)
{
    std::string title;
    XTextProperty property {};

    if (XGetWMName (display, window, &property) != 0 && property.value != nullptr)
    {
        title.assign (reinterpret_cast<const char*> (property.value), property.nitems);
        XFree (property.value);
    }

    return title;
}

bool isMapped (Display* display, Window window, XWindowAttributes& attributes)
{
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Every mapped window with the title, in stacking order from the bottom.
void listWindows (Display* display, Window parent, const std::string& title)
{
    XWindowAttributes attributes {};

    if (windowTitle (display, parent) == title && isMapped (display, parent, attributes))
        std::printf ("0x%lx %dx%d\n", parent, attributes.width, attributes.height);

    Window root = 0, ownParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &ownParent, &children, &count) == 0)
        return;

    for (unsigned int i = 0; i < count; ++i)
        listWindows (display, children[i], title);

    if (children != nullptr)
        XFree (children);
}

Window findWindow (Display* display, Window parent, const std::string& title)
{
    if (windowTitle (display, parent) == title)
        return parent;

    Window root = 0, ownParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, parent, &root, &ownParent, &children, &count) == 0)
        return 0;

    Window found = 0;

    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findWindow (display, children[i], title);

    if (children != nullptr)
        XFree (children);

    return found;
}
long processOf (Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;

    if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                            &type, &format, &count, &remaining, &data)
            == Success
        && data != nullptr)
    {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = static_cast<long> (*reinterpret_cast<unsigned long*> (data));

        XFree (data);
    }

    return pid;
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

// The size and place of a window at its first map are gone by the time anyone can ask the server, so
// they are followed through the events from the window's creation on, in the order they happened.
// A window manager reparents the window into its frame and maps it there, where the screen's own
// events no longer tell of it, and a loaded machine can have done all that before this probe had read
// that the window exists: the probe would select the window's events too late and miss its map for
// good. So the server itself hands over every such event it delivers to any of its clients (the RECORD
// extension), recording from before the program starts: the window's creation reaches this probe, which
// listens to the screen, and its changes and its map reach the program itself, which listens to its
// own window. Nothing is missed however late the probe reads it.
struct FirstMapWatch
{
    Display* control = nullptr;
    pid_t child = 0;
    std::map<Window, Geometry> windows;
    bool recording = false;
    bool reported = false;
    bool ended = false;

    void take (const xEvent& event)
    {
        // A window manager's own reports (the send_event bit) are in root coordinates and describe no change.
        if ((event.u.u.type & 0x80) != 0)
            return;

        const auto root = DefaultRootWindow (control);

        switch (event.u.u.type)
        {
            case CreateNotify:
            {
                const auto& created = event.u.createNotify;

                if (created.parent == root)
                    windows[created.window] = { created.x, created.y, created.width, created.height };

                break;
            }
            case ConfigureNotify:
            {
                const auto& configured = event.u.configureNotify;

                if (const auto known = windows.find (configured.window); known != windows.end())
                    known->second = { configured.x, configured.y, configured.width, configured.height };

                break;
            }
            case ReparentNotify:
            {
                if (const auto known = windows.find (event.u.reparent.window); known != windows.end())
                {
                    known->second.x = event.u.reparent.x;
                    known->second.y = event.u.reparent.y;
                }

                break;
            }
            case MapNotify:
            {
                const Window window = event.u.mapNotify.window;
                const auto known = windows.find (window);

                if (reported || known == windows.end() || processOf (control, window) != static_cast<long> (child))
                    break;

                const auto& geometry = known->second;
                std::printf ("map 0x%lx %dx%d+%d+%d %s\n", window, geometry.width, geometry.height, geometry.x, geometry.y,
                             windowTitle (control, window).c_str());
                std::fflush (stdout);
                reported = true;
                break;
            }
            default:
                break;
        }
    }

    static void intercepted (XPointer closure, XRecordInterceptData* data)
    {
        auto& watch = *reinterpret_cast<FirstMapWatch*> (closure);

        if (data->category == XRecordStartOfData)
            watch.recording = true;
        else if (data->category == XRecordEndOfData)
            watch.ended = true;
        else if (data->category == XRecordFromServer && data->data_len * 4 >= sz_xEvent && ! data->client_swapped)
            watch.take (*reinterpret_cast<const xEvent*> (data->data));

        XRecordFreeData (data);
    }
};

// Hands what the server has recorded to the watch, waiting up to 2 ms for it.
void readRecorded (Display* recorded)
{
    pollfd connection { ConnectionNumber (recorded), POLLIN, 0 };
    poll (&connection, 1, 2);
    XRecordProcessReplies (recorded);
}

int reportFirstMap (Display* display, char** command)
{
    int major = 0, minor = 0;

    if (XRecordQueryVersion (display, &major, &minor) == 0)
    {
        std::fprintf (stderr, "the X server has no RECORD extension\n");
        return 1;
    }

    // The screen's changes are delivered to this connection, and so recorded, with or without a
    // window manager listening too.
    XSelectInput (display, DefaultRootWindow (display), SubstructureNotifyMask);

    // Recorded data comes on a connection of its own.
    Display* recorded = XOpenDisplay (nullptr);

    if (recorded == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 1;
    }

    fcntl (ConnectionNumber (recorded), F_SETFD, FD_CLOEXEC);

    XRecordRange* range = XRecordAllocRange();
    range->delivered_events.first = CreateNotify;
    range->delivered_events.last = ConfigureNotify;
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext (display, 0, &clients, 1, &range, 1);
    XFree (range);
    XSync (display, False);

    FirstMapWatch watch;
    watch.control = display;

    if (context == 0 || XRecordEnableContextAsync (recorded, context, FirstMapWatch::intercepted, reinterpret_cast<XPointer> (&watch)) == 0)
    {
        std::fprintf (stderr, "could not record the X server's events\n");
        XCloseDisplay (recorded);
        return 1;
    }

    // Recording starts when the server says so: only then may the program start.
    while (! watch.recording)
        readRecorded (recorded);

    std::fflush (stdout);
    watch.child = fork();

    if (watch.child < 0)
    {
        std::perror ("fork");
        return 1;
    }

    if (watch.child == 0)
    {
        execvp (command[0], command);
        std::perror (command[0]);
        _exit (127);
    }

    std::printf ("pid %ld\n", static_cast<long> (watch.child));
    std::fflush (stdout);

    for (int status = 0; ! watch.reported;)
    {
        if (waitpid (watch.child, &status, WNOHANG) == watch.child)
        {
            std::fprintf (stderr, "the program ended before it mapped a window\n");
            return 2;
        }

        readRecorded (recorded);

        // This connection's own events are recorded as they reach it; read only so that they do not pile up.
        while (XPending (display) > 0)
        {
            XEvent event {};
            XNextEvent (display, &event);
        }
    }

    // The recording connection is in the middle of one long reply until the server ends it.
    XRecordDisableContext (display, context);
    XFlush (display);

    while (! watch.ended)
        readRecorded (recorded);

    XRecordFreeContext (display, context);
    XCloseDisplay (recorded);
    return 0;
}
// A window manager claims the screen (and says so on the root window) before it has finished starting:
// openbox loads its theme and fonts first, and the map and configure requests of a window made in that
// time are never answered, which leaves that window unmapped for good. So the tests wait until the
// manager has taken a window of this probe's, made after it claimed the screen; each try is a new one.
int waitUntilManaged (Display* display)
{
    const int screen = DefaultScreen (display);
    const Window window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 16, 16, 0,
                                               BlackPixel (display, screen), WhitePixel (display, screen));
    XStoreName (display, window, "quorvel_x11_probe managed");
    XMapWindow (display, window);
    XSync (display, False);

    bool viewable = false;

    for (int tries = 0; tries < 100 && ! viewable; ++tries)
    {
        XWindowAttributes attributes {};
        viewable = isMapped (display, window, attributes);

        if (! viewable)
            usleep (20000);
    }

    XDestroyWindow (display, window);
    XSync (display, False);
    return viewable ? 0 : 2;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc >= 3 && std::strcmp (argv[1], "firstmap") == 0)
    {
        Display* display = XOpenDisplay (nullptr);

        if (display == nullptr)
        {
            std::fprintf (stderr, "no display\n");
            return 1;
        }

        XSetErrorHandler (skipVanishedWindows);
        // The program must not share the probe's connection.
        fcntl (ConnectionNumber (display), F_SETFD, FD_CLOEXEC);
        const int result = reportFirstMap (display, argv + 2);
        XCloseDisplay (display);
        return result;
    }

    if (argc != 3 || (std::strcmp (argv[1], "size") != 0 && std::strcmp (argv[1], "close") != 0
                      && std::strcmp (argv[1], "closeid") != 0 && std::strcmp (argv[1], "list") != 0
                      && std::strcmp (argv[1], "atoms") != 0 && std::strcmp (argv[1], "expose") != 0
                      && std::strcmp (argv[1], "window") != 0 && std::strcmp (argv[1], "managed") != 0))
    {
        std::fprintf (stderr, "usage: %s size|list|close|atoms|expose|window|managed TITLE, %s closeid ID, or %s firstmap PROGRAM [ARG...]\n",
                      argv[0], argv[0], argv[0]);
        return 1;
    }

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "no display\n");
        return 1;
    }

    XSetErrorHandler (skipVanishedWindows);

    if (std::strcmp (argv[1], "atoms") == 0)
    {
        // WM_STATE too: a window asked whether it is minimised reads it.
        for (const char* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE" })
            XInternAtom (display, name, False);

        XCloseDisplay (display);
        return 0;
    }

    if (std::strcmp (argv[1], "expose") == 0)
    {
        // Black, so that nothing shown before survives where a window fails to paint.
        const int screen = DefaultScreen (display);
        unsigned int width = static_cast<unsigned int> (DisplayWidth (display, screen));
        unsigned int height = static_cast<unsigned int> (DisplayHeight (display, screen));
        int x = 0;
        int y = 0;

        if (argv[2][0] != '\0' && std::sscanf (argv[2], "%ux%u+%d+%d", &width, &height, &x, &y) != 4)
        {
            std::fprintf (stderr, "expose wants WIDTHxHEIGHT+X+Y or \"\"\n");
            XCloseDisplay (display);
            return 1;
        }

        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel (display, screen);
        const Window cover = XCreateWindow (display, DefaultRootWindow (display), x, y, width, height, 0,
                                            CopyFromParent, InputOutput, nullptr /* the parent's visual */,
                                            CWOverrideRedirect | CWBackPixel, &attributes);
        XMapWindow (display, cover);
        XSync (display, False);
        XDestroyWindow (display, cover);
        XSync (display, False);
        XCloseDisplay (display);
        return 0;
    }

    if (std::strcmp (argv[1], "window") == 0)
    {
        const int screen = DefaultScreen (display);
        const Window window = XCreateSimpleWindow (display, DefaultRootWindow (display), 600, 600, 240, 120, 0,
                                                   BlackPixel (display, screen), WhitePixel (display, screen));
        XStoreName (display, window, argv[2]);
        XWMHints hints {};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints (display, window, &hints);
        XSelectInput (display, window, FocusChangeMask | ExposureMask);
        XMapRaised (display, window);
        XFlush (display);

        // Answers nothing; the events are only read so that the connection stays healthy.
        for (;;)
        {
            XEvent event {};
            XNextEvent (display, &event);
        }
    }

    if (std::strcmp (argv[1], "managed") == 0)
    {
        const int result = waitUntilManaged (display);
        XCloseDisplay (display);
        return result;
    }

    if (std::strcmp (argv[1], "list") == 0)
    {
        listWindows (display, DefaultRootWindow (display), argv[2]);
        XCloseDisplay (display);
        return 0;
    }

    const Window window = std::strcmp (argv[1], "closeid") == 0 ? static_cast<Window> (std::strtoul (argv[2], nullptr, 0))
                                                                 : findWindow (display, DefaultRootWindow (display), argv[2]);
    int result = 2;

    if (window != 0 && std::strcmp (argv[1], "size") == 0)
    {
        XWindowAttributes attributes {};

        if (isMapped (display, window, attributes))
        {
            std::printf ("%dx%d\n", attributes.width, attributes.height);
            result = 0;
        }
    }
    else if (window != 0)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const Status sent = XSendEvent (display, window, False, NoEventMask, &event);
        std::fprintf (stderr, "close request to window 0x%lx: %s\n", window, sent != 0 ? "sent" : "not sent");
        XFlush (display);
        result = 0;
    }

    XCloseDisplay (display);
    return result;
}
