#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

// The texts a report or cue sheet adds to a project, and the style of the PDF report.
struct ProjectReportDetails
{
    juce::String composer;
    juce::String director;
    juce::String producer;
    juce::String publisher;
    juce::String proSociety;
    juce::String ipiCaeNumber;
    bool darkMode = true;
};

} // namespace quorvel
