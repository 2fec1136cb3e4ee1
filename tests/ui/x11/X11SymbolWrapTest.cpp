// Before Xlib's macros (None, Bool), which its own names clash with.
#include <gtest/gtest.h>

#include "ui/x11/X11SymbolWrap.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The wrapper of a JUCE X11 symbol put in and taken out in every order, with another part of the
// program wrapping the same symbol on top of it, as a plain function pointer swap does. No X server
// is needed: the symbol's slot is given a stand-in for Xlib's own function.
namespace quorvel
{
namespace
{
    struct Calls
    {
        int xlib = 0;
        int ours = 0;
        int other = 0;
        // How deep the calls went into the wrappers: more than the two there are means they went round.
        int depth = 0;
        int deepest = 0;
    };

    Calls calls;

    bool goDeeper()
    {
        calls.deepest = std::max (calls.deepest, ++calls.depth);
        return calls.depth <= 8;
    }

    void xlibMapWindow (::Display*, ::Window)
    {
        ++calls.xlib;
    }

    void ourMapWindow (::Display* display, ::Window window);
    using OurWrap = X11SymbolWrap<&juce::X11Symbols::xMapWindow, &ourMapWindow>;

    void ourMapWindow (::Display* display, ::Window window)
    {
        if (goDeeper())
        {
            if (OurWrap::isInstalled())
                ++calls.ours;

            OurWrap::callThrough (display, window);
        }

        --calls.depth;
    }

    // Another part's wrapper, swapped in and out by hand: it takes itself out only from the top.
    juce::X11Symbols::XMapWindow otherNext = nullptr;

    void otherMapWindow (::Display* display, ::Window window)
    {
        if (goDeeper())
        {
            ++calls.other;
            otherNext (display, window);
        }

        --calls.depth;
    }
} // namespace

TEST (X11SymbolWrap, CallsGoThroughEachWrapperOnceWhateverTheOrderOfInstallingAndRemoving)
{
    struct Case
    {
        // "o+" installs one of ours, "o-" removes the newest; "x+" and "x-" the other part's.
        std::vector<std::string> steps;
        int ours;
        int other;
        // The slot holds Xlib's own function again.
        bool xlibInPlace;
    };

    const Case cases[] = {
        { { "o+" }, 1, 0, false },
        { { "o+", "o-" }, 0, 0, true },
        { { "o+", "o+", "o-" }, 1, 0, false },
        { { "o+", "x+" }, 1, 1, false },
        // Removed under the other wrapper, which still calls it: it only calls through.
        { { "o+", "x+", "o-" }, 0, 1, false },
        // Installed again while still under the other wrapper: once, never round in a circle.
        { { "o+", "x+", "o-", "o+" }, 1, 1, false },
        { { "o+", "x+", "o-", "o+", "x-" }, 1, 0, false },
        { { "o+", "x+", "o-", "x-" }, 0, 0, false },
        { { "o+", "x+", "o-", "x-", "o+" }, 1, 0, false },
        { { "o+", "x+", "o-", "x-", "o+", "o-" }, 0, 0, true },
        { { "x+", "o+", "o-" }, 0, 1, false },
        { { "x+", "o+", "x-", "o-", "o+" }, 1, 1, false },
    };

    auto& slot = juce::X11Symbols::getInstance()->xMapWindow;
    const auto xlibOwn = slot;

    for (const auto& c : cases)
    {
        std::string trace;

        for (const auto& step : c.steps)
            trace += step + " ";

        SCOPED_TRACE (trace);
        slot = xlibMapWindow;
        std::vector<std::unique_ptr<OurWrap>> ours;

        for (const auto& step : c.steps)
        {
            if (step == "o+")
            {
                ours.push_back (std::make_unique<OurWrap>());
            }
            else if (step == "o-")
            {
                ours.pop_back();
            }
            else if (step == "x+")
            {
                otherNext = slot;
                slot = otherMapWindow;
            }
            else if (step == "x-" && slot == otherMapWindow)
            {
                slot = otherNext;
            }
        }

        calls = {};
        slot (nullptr, 0);
        EXPECT_LE (calls.deepest, 2) << "the calls went round";
        EXPECT_EQ (calls.xlib, 1);
        EXPECT_EQ (calls.ours, c.ours);
        EXPECT_EQ (calls.other, c.other);
        EXPECT_EQ (slot == xlibMapWindow, c.xlibInPlace);

        // Every wrapper out, from the top down, as each part leaves.
        ours.clear();

        if (slot == otherMapWindow)
            slot = otherNext;

        ours.push_back (std::make_unique<OurWrap>());
        ours.clear();
    }

    slot = xlibOwn;
}

} // namespace quorvel
