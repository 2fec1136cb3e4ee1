#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

#if QUORVEL_WINDOW_TESTS
#include <X11/Xlib.h>

#include <cstdio>

namespace
{
// A window can vanish between JUCE asking for it and the server answering: a dialog closed under a
// window manager is the common case. JUCE's own handler ignores such errors, but JUCE installs it only
// in a standalone application, and this process is none, so Xlib's default handler would end the
// whole test run. The application's behaviour is the one to test: report, then go on.
int reportXErrorAndGoOn (Display* display, XErrorEvent* event)
{
    char text[128] {};
    XGetErrorText (display, event->error_code, text, static_cast<int> (sizeof (text)));
    std::fprintf (stderr, "X error ignored, as the application does: %s (request %d)\n", text,
                  static_cast<int> (event->request_code));
    return 0;
}
} // namespace
#endif

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Settings files live under HOME. Each test process gets a HOME of its own before anything can
    // open one, so parallel tests never share a settings file and none touches the user's.
    const quorvel::testing::ScratchFolder home { "quorvel-home-" };
    ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    // Without DISPLAY JUCE opens display :0, and with it whatever server it names: on a shared machine
    // either may be another session's, and a test would then depend on that server and end with it
    // ("XIO: fatal IO error"). These tests paint into images and need none, so they get a name that
    // names no display (it has no colon): Xlib refuses it at once, without trying any server. The
    // on-screen tests, which on_screen.sh runs inside a private Xvfb server and marks, keep theirs.
    if (std::getenv ("QUORVEL_ON_SCREEN_TESTS") == nullptr)
        ::setenv ("DISPLAY", "no-display", 1);

#if QUORVEL_WINDOW_TESTS
    XSetErrorHandler (reportXErrorAndGoOn);
#endif

    // One message manager for the whole run: asynchronous change broadcasts and timers need it,
    // and it works without a display.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
