#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Settings files live under HOME. Each test process gets a HOME of its own before anything can
    // open one, so parallel tests never share a settings file and none touches the user's.
    const quorvel::testing::ScratchFolder home { "quorvel-home-" };
    ::setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    // One message manager for the whole run: asynchronous change broadcasts and timers need it,
    // and it works without a display.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
