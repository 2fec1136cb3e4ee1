#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/fsuid.h>
#include <unistd.h>

namespace quorvel::testing
{

// Runs a command (an independent reader such as qpdf, jq or Debian's Python), returning its exit
// code and collecting what it printed.
inline int runCommand (const juce::StringArray& arguments, juce::String& output,
                       int flags = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)
{
    juce::ChildProcess process;

    if (! process.start (arguments, flags))
        return -1;

    output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return static_cast<int> (process.getExitCode());
}

// A temporary folder for one test, removed with everything in it when the test ends. ctest runs
// tests in parallel processes, so the folder is made by mkdtemp: its name holds this process's id
// and a random part, and the call fails rather than hand out a folder that already exists.
struct ScratchFolder
{
    explicit ScratchFolder (const juce::String& prefix = "quorvel-test-")
        : folder (makeUniqueFolder (prefix))
    {
    }

    // std::filesystem removes sockets too, which juce::File::deleteRecursively leaves behind.
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), ignored);
    }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;

private:
    static juce::File makeUniqueFolder (const juce::String& prefix)
    {
        const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto pattern = base.getChildFile (prefix + juce::String (static_cast<int> (::getpid())) + "-XXXXXX")
                           .getFullPathName().toStdString();

        if (::mkdtemp (pattern.data()) == nullptr)
        {
            std::perror (("mkdtemp in " + base.getFullPathName().toStdString()).c_str());
            std::abort();
        }

        return juce::File (juce::String::fromUTF8 (pattern.c_str()));
    }
};

// HOME pointed at a folder for one test, restored after: where settings live and where file
// dialogs start.
struct ScopedHome
{
    explicit ScopedHome (const juce::File& home)
        : previous (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "")
    {
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome() { ::setenv ("HOME", previous.c_str(), 1); }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

    std::string previous;
};

// Runs the work with the file-system identity of an ordinary user, so that file permissions apply
// even when the tests run as root, as they do on CI. Only a thread of its own changes identity, so
// the rest of the process keeps its own. False when this process may not take the identity; the
// work has then not run.
template <typename Work>
bool runAsOrdinaryUser (Work&& work)
{
    if (::geteuid() != 0)
    {
        work();
        return true;
    }

    constexpr uid_t nobody = 65534;
    auto ran = false;

    std::thread ([&work, &ran]
    {
        ::setfsuid (nobody);

        // setfsuid answers with the identity before the call, so a second call shows the first took.
        if (::setfsuid (nobody) == nobody)
        {
            work();
            ran = true;
        }

        ::setfsuid (0);
    }).join();

    return ran;
}

} // namespace quorvel::testing
