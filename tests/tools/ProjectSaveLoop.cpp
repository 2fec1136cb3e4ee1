// Saves one of two versions of a project over the target, alternately, until it is killed, and
// prints a dot after each save. The save-kill test runs it and kills it at random moments.

#include "project/ProjectFileService.h"
#include "project/ProjectSaveLoopVersions.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: quorvel_project_save_loop TARGET.qvproj" << std::endl;
        return 2;
    }

    const juce::File target (juce::String::fromUTF8 (argv[1]));
    const auto versions = quorvel::testing::makeSaveLoopVersions();
    const quorvel::ProjectFileService service;

    for (std::size_t count = 0;; ++count)
    {
        // The target starts as the first version, so the loop starts with the other.
        if (const auto saved = service.saveProject (versions[(count + 1) % 2], target); ! saved.succeeded())
        {
            std::cerr << saved.message << std::endl;
            return 1;
        }

        std::cout << '.' << std::flush;
    }
}
