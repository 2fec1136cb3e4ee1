#include "app/HeapSettings.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{
    bool hasDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != '\0';
    }

    // Starts this program again, with the same arguments, inside a private Xvfb server that ends
    // with it; returns only when that could not be done.
    void runAgainUnderPrivateXvfb (int argc, char** argv)
    {
        char self[PATH_MAX] {};
        const auto length = ::readlink ("/proc/self/exe", self, sizeof (self) - 1);

        if (length <= 0)
            return;

        std::vector<char*> arguments { const_cast<char*> ("xvfb-run"), const_cast<char*> ("-a"),
                                       const_cast<char*> ("-s"),
                                       const_cast<char*> ("-screen 0 1920x1080x24 -noreset"), self };

        for (int i = 1; i < argc; ++i)
            arguments.push_back (argv[i]);

        arguments.push_back (nullptr);
        ::execvp (arguments[0], arguments.data());
    }
} // namespace

// The views need JUCE's GUI side (fonts, the message manager) and paint into images. Without
// DISPLAY, JUCE opens display :0, which on a shared machine may be another user's server: the run
// would then measure against that server and end with it. A run with no display of its own gets a
// private Xvfb server instead, as the window tests do.
int main (int argc, char** argv)
{
    if (! hasDisplay())
    {
        runAgainUnderPrivateXvfb (argc, argv);
        std::fprintf (stderr, "%s needs an X display: DISPLAY is not set, and xvfb-run, which would give it a "
                              "private one, could not be started. Install Debian's xvfb (scripts/setup does), or "
                              "run it as: xvfb-run -a %s\n", argv[0], argv[0]);
        return 1;
    }

    quorvel::useApplicationHeapSettings();
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
