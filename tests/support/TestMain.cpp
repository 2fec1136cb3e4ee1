#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

// One message manager for the whole run: asynchronous change broadcasts and timers need it,
// and it works without a display.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
