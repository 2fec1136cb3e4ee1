#pragma once

#include "ui/x11/JuceXDisplay.h"

#include <type_traits>
#include <utility>

namespace quorvel
{

#if JUCE_LINUX || JUCE_BSD
// Puts `wrapper` in the place of one of the Xlib functions that JUCE calls through juce::X11Symbols
// (`symbol`, such as &juce::X11Symbols::xMapWindow), for as long as an instance lives. The wrapper does
// its work only while isInstalled() holds, and calls on through callThrough(), which reaches whatever
// stood in that place before it: JUCE's own function, or another program part's wrapper.
//
// Something else may wrap the same symbol on top of this one and go on calling it after the last
// instance is gone. The wrapper is therefore taken out only while it still stands on top, and
// otherwise stays in the chain, calling through and nothing more, until it is installed again. So
// what it calls on to is recorded only when it is put in place, and it is put in place only when it
// is in no chain: it never records a function that leads back to itself, and calls cannot go round.
template <auto symbol, auto wrapper>
class X11SymbolWrap final
{
public:
    X11SymbolWrap()
    {
        auto* symbols = juce::X11Symbols::getInstance();

        // A table JUCE made anew since (after its X11 support was shut down and started again) holds
        // JUCE's own functions only.
        if (linkedInto != symbols)
        {
            next = symbols->*symbol;
            symbols->*symbol = wrapper;
            linkedInto = symbols;
        }

        ++instances;
    }

    ~X11SymbolWrap()
    {
        if (--instances > 0)
            return;

        auto* symbols = juce::X11Symbols::getInstanceWithoutCreating();

        // Gone with its table, or still on top; under another wrapper it stays.
        if (symbols == nullptr || symbols != linkedInto)
        {
            linkedInto = nullptr;
        }
        else if (symbols->*symbol == wrapper)
        {
            symbols->*symbol = next;
            linkedInto = nullptr;
        }
    }

    static bool isInstalled() { return instances > 0; }

    template <typename... Args>
    static auto callThrough (Args... args)
    {
        return next (args...);
    }

private:
    using Function = std::remove_reference_t<decltype (std::declval<juce::X11Symbols&>().*symbol)>;
    static_assert (std::is_same_v<Function, decltype (wrapper)>, "the wrapper takes and gives what the symbol does");

    static inline Function next = nullptr;
    static inline juce::X11Symbols* linkedInto = nullptr;
    static inline int instances = 0;

    JUCE_DECLARE_NON_COPYABLE (X11SymbolWrap)
};
#endif

} // namespace quorvel
