#pragma once

#include "ui/calculator/MainComponentOnScreenSupport.h"

#include <cstdlib>

namespace quorvel::onscreen
{

// A small window of another program, made by the X11 probe (QUORVEL_X11_PROBE, which on_screen.sh
// sets), that takes the keyboard focus when given it.
struct OtherProgramWindow
{
    juce::ChildProcess process;
    juce::String windowId;

    ~OtherProgramWindow() { process.kill(); }

    bool show()
    {
        const auto* probe = std::getenv ("QUORVEL_X11_PROBE");

        if (probe == nullptr || ! process.start (juce::StringArray { probe, "window", "Another Program" }, 0))
            return false;

        // A slow machine can take seconds to map it.
        return pumpUntil ([this]
                          {
                              windowId = outputWhilePumping ({ "xdotool", "search", "--onlyvisible", "--name", "^Another Program$" })
                                             .upToFirstOccurrenceOf ("\n", false, false);
                              return windowId.isNotEmpty();
                          },
                          10000);
    }

    bool takeKeyboard() const { return giveKeyboardTo (windowId); }

    // Gives a window the keyboard focus as the user does by clicking into it: through the window
    // manager when there is one, straight from the server when there is none.
    static bool giveKeyboardTo (const juce::String& id) { return runXdotool (giveKeyboardArguments (id)); }

    // The same, with the message loop standing still, so that the news of it waits unread by JUCE.
    static bool giveKeyboardUnreadTo (const juce::String& id)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (giveKeyboardArguments (id));
        juce::ChildProcess process;
        return process.start (command, 0) && process.waitForProcessToFinish (60000) && process.getExitCode() == 0;
    }

    static juce::StringArray giveKeyboardArguments (const juce::String& id)
    {
        return { underWindowManager() ? "windowactivate" : "windowfocus", "--sync", id };
    }

    // What a tool prints on its standard output, run while the message loop keeps going.
    static juce::String outputWhilePumping (const juce::StringArray& command)
    {
        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut))
            return {};

        pumpUntil ([&process] { return ! process.isRunning(); }, 60000);
        return process.readAllProcessOutput().trim();
    }
};

} // namespace quorvel::onscreen
