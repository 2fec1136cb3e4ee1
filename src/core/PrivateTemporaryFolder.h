#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

// What preparing a folder in the shared temporary folder found. Another user may have put a link,
// a file or a folder of their own at the path first, to make this program write where they choose.
enum class PrivateFolderStatus
{
    ready,
    couldNotCreate,
    symbolicLink,
    notAFolder,
    otherOwner,
    couldNotMakePrivate
};

// Creates the folder with mode 0700 when it is missing, refuses a symbolic link, a file or a folder
// of another user, and makes a folder of ours that others can reach private again. Never follows a
// link at the path itself.
PrivateFolderStatus preparePrivateFolder (const juce::File& folder);

// "<prefix>-<numeric user id>" inside the system's temporary folder (TMPDIR, else /tmp).
juce::File privateTemporaryFolder (const juce::String& prefix);

// Creates a new, empty file in the folder named "<baseName><extension>", or "<baseName>-2<extension>",
// "-3" and so on when a name is taken, with exclusive creation so that no existing file is ever
// reused or replaced. Returns the file, or a default juce::File when none could be created.
juce::File createUniqueFile (const juce::File& folder, const juce::String& baseName, const juce::String& extension);

// Deletes the regular files directly inside the folder last modified before the cut-off. Links are
// removed as links; sub-folders are left alone. Returns how many entries were removed.
int removeFilesModifiedBefore (const juce::File& folder, juce::Time cutOff);

} // namespace quorvel
