/*
 * Picks the desktop that screens talk to: the JUCE one, unless a scoped object has put another in
 * its place. The date and overwrite helpers go through the same lookup, so a replacement answers
 * them too.
 */
#include "ui/DesktopServices.h"

#include "ui/JuceDesktopServices.h"

namespace quorvel
{
namespace
{
    DesktopServices* replacement = nullptr;

    JuceDesktopServices& juceDesktop()
    {
        // Built on the first call, so a run that keeps a replacement in force need not create it.
        static JuceDesktopServices instance;
        return instance;
    }
} // namespace

DesktopServices& desktopServices()
{
    return replacement != nullptr ? *replacement : juceDesktop();
}

void releaseDesktopServices()
{
    // Addresses the JUCE desktop directly, so a replacement in force is not touched.
    juceDesktop().releasePendingChoosers();
    juceDesktop().releaseLaunchWatches();
}

ScopedDesktopServices::ScopedDesktopServices (DesktopServices& services)
    : previous (replacement)
{
    // Only the address is kept: services must outlive this scope, and nested scopes must end in
    // reverse order.
    replacement = &services;
}

ScopedDesktopServices::~ScopedDesktopServices()
{
    replacement = previous;
}

LocalDate todayLocalDate()
{
    return LocalDate::fromLocalTime (desktopServices().getCurrentTime());
}

juce::File defaultDialogFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    if (documents.isDirectory())
        return documents;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void confirmReplaceAdjustedFile (const juce::File& chosen, const juce::File& adjusted,
                                 juce::Component* associatedComponent, std::function<void (bool)> onDecision)
{
    if (onDecision == nullptr)
        return;

    // The dialog asked about the file it returned; a name the flow changed afterwards was never
    // asked about.
    if (adjusted == chosen || ! adjusted.exists())
    {
        // Runs before this function returns, whereas the question's answer comes later.
        onDecision (true);
        return;
    }

    desktopServices().askOkCancel (MessageIcon::warning, "File Already Exists",
                                   "A file named \"" + adjusted.getFileName() + "\" already exists. Replace it?",
                                   "Replace", "Cancel", associatedComponent,
                                   [onDecision] (int result) { onDecision (result == 1); });
}

} // namespace quorvel
