#pragma once

#include "app/theme/EmbeddedFontLookAndFeel.h"
#include "project/ProjectStressTestGenerator.h"

#include <string>

#include <sys/resource.h>

// What the window tests and the GUI benchmarks share to measure what a window costs.
namespace quorvel::testing
{

// The process's minor page faults so far: one for each page of fresh memory first touched.
inline long minorPageFaults()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The application's default look-and-feel, which gives its windows their faces and renderer, for
// as long as this lives.
struct ApplicationLookAndFeel
{
    ApplicationLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~ApplicationLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    ApplicationLookAndFeel (const ApplicationLookAndFeel&) = delete;
    ApplicationLookAndFeel& operator= (const ApplicationLookAndFeel&) = delete;

    theme::EmbeddedFontLookAndFeel lookAndFeel;
};

// The stress project, its first cue's notes a megabyte of short words.
inline Project projectWithLongNote()
{
    auto project = ProjectStressTestGenerator::create100CueProject();
    std::string notes;

    while (notes.size() < (1u << 20))
        notes += "notes ";

    project.cues[0].notes = notes;
    return project;
}

// Selects the first cue of the Project view's list, as a click on it does.
inline void selectFirstCue (juce::Component& projectView)
{
    for (auto* child : projectView.getChildren())
        if (auto* list = dynamic_cast<juce::ListBox*> (child))
            list->selectRow (0);
}

} // namespace quorvel::testing
