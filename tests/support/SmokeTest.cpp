/*
 * Checks that juce::String reads five UTF-8 bytes as four characters and gives the same bytes
 * back.
 */
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

TEST (Toolchain, JuceStringsAreUtf8)
{
    const juce::String name = juce::String::fromUTF8 ("Jos\xc3\xa9");
    EXPECT_EQ (name.length(), 4);
    EXPECT_EQ (name.toStdString(), "Jos\xc3\xa9");
}
