/*
 * Looks at the mode selector from outside, through the buttons and the label found in its
 * component tree: the style each button takes, what a click reports, and where everything lands at
 * different sizes. The tests name a button by an index from 0 to 4 into one table of captions, and
 * that index is also its place from left to right. Clicks are made by calling a button's onClick
 * directly, so no mouse event or message loop takes part. Each test, and each row of a table,
 * builds its own selector, so no state carries over.
 */
#include "ui/calculator/ModeSelectorComponent.h"

#include "app/theme/Theme.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    // Buttons are looked up by these captions, so a changed caption has to be changed here too.
    // The order is the one on screen, which the layout test relies on when it works out x from the
    // index.
    const char* const buttonTexts[] = { "Bars / Beats", "Tempo", "Time Length", "Perfect Fit", "Cue Optimiser" };

    juce::TextButton& modeButton (ModeSelectorComponent& selector, int index)
    {
        auto* button = dynamic_cast<juce::TextButton*> (testing::findButton (selector, buttonTexts[index]));
        EXPECT_NE (button, nullptr) << buttonTexts[index];
        return *button;
    }

    // The properties that differ between the expected styles. The toggled text colour is the same
    // in every case, so it is checked on its own.
    struct Style
    {
        bool enabled;
        float alpha;
        juce::Colour background;
        juce::Colour textOff;
        juce::Colour outline;
    };

    Style styleOf (juce::TextButton& button)
    {
        // TextButton has no colour id for its outline. JUCE's look and feel takes the one of
        // ComboBox for it, so that is where the border colour is read.
        return { button.isEnabled(), button.getAlpha(), button.findColour (juce::TextButton::buttonColourId),
                 button.findColour (juce::TextButton::textColourOffId), button.findColour (juce::ComboBox::outlineColourId) };
    }
} // namespace

TEST (ModeSelectorComponent, StylesEachButtonByActiveModeAndAvailability)
{
    const Style activeStyle { true, 1.0f, theme::accentStrong, theme::text, theme::accentGlow };
    const Style idleStyle { true, 1.0f, theme::cardElevated, theme::textMuted, theme::borderSoft };
    // An unavailable button has dim text and a darker border whether active or not; only the
    // background still tells the two apart.
    const Style unavailableIdle { false, 0.36f, theme::cardElevated, theme::textDim, theme::borderSoft.darker (0.18f) };
    const Style unavailableActive { false, 0.36f, theme::accentStrong, theme::textDim, theme::borderSoft.darker (0.18f) };

    struct Case
    {
        CalcMode active;
        bool durationAvailable;
        int index;
        Style expected;
    };
    // Availability touches index 2 alone: with Tempo active and durations unavailable, index 3
    // keeps the idle style.
    const Case cases[] = {
        { CalcMode::barsBeats, true, 0, activeStyle },
        { CalcMode::barsBeats, true, 2, idleStyle },
        { CalcMode::cueOptimiser, true, 4, activeStyle },
        { CalcMode::cueOptimiser, true, 0, idleStyle },
        { CalcMode::duration, true, 2, activeStyle },
        { CalcMode::tempo, false, 1, activeStyle },
        { CalcMode::tempo, false, 2, unavailableIdle },
        { CalcMode::tempo, false, 3, idleStyle },
        { CalcMode::duration, false, 2, unavailableActive },
        { CalcMode::duration, false, 0, idleStyle },
    };

    for (const auto& c : cases)
    {
        ModeSelectorComponent selector ({});
        selector.setDurationModeAvailable (c.durationAvailable);
        // Comes after the availability, so the rows with duration and false show that an
        // unavailable mode can still be made active.
        selector.setActiveMode (c.active);

        auto& button = modeButton (selector, c.index);
        const auto style = styleOf (button);
        const auto label = juce::String (buttonTexts[c.index]) + " active " + juce::String (static_cast<int> (c.active))
                           + " available " + juce::String (static_cast<int> (c.durationAvailable));

        EXPECT_EQ (style.enabled, c.expected.enabled) << label;
        // For example 0.36 x 255 is 91.8, which comes back as 91/255 or 92/255, and both are less
        // than one step away.
        EXPECT_NEAR (style.alpha, c.expected.alpha, 1.0f / 255.0f) << label;  // stored in 8 bits
        EXPECT_EQ (style.background, c.expected.background) << label;
        EXPECT_EQ (style.textOff, c.expected.textOff) << label;
        EXPECT_EQ (style.outline, c.expected.outline) << label;
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), theme::text) << label;
        // The active mode is shown by colours alone; the toggle state stays off even on the active
        // button.
        EXPECT_FALSE (button.getToggleState()) << label;
    }
}

TEST (ModeSelectorComponent, ClickReportsModeAgainAndUnavailableTimeLengthNothing)
{
    std::vector<CalcMode> reported;
    ModeSelectorComponent selector ([&reported] (CalcMode mode) { reported.push_back (mode); });

    modeButton (selector, 3).onClick();
    // A second click on the mode that is already active is reported again, not swallowed.
    modeButton (selector, 3).onClick();
    EXPECT_EQ (reported, (std::vector<CalcMode> { CalcMode::perfectFit, CalcMode::perfectFit }));
    EXPECT_EQ (styleOf (modeButton (selector, 3)).background, theme::accentStrong);

    selector.setDurationModeAvailable (false);
    EXPECT_EQ (styleOf (modeButton (selector, 3)).background, theme::accentStrong) << "the active mode stays";

    // Calling onClick directly goes past the check for disabled buttons in juce::Button, so it is
    // the selector's own handler that has to ignore this click.
    modeButton (selector, 2).onClick();
    EXPECT_EQ (reported.size(), 2u);
    EXPECT_EQ (styleOf (modeButton (selector, 2)).background, theme::cardElevated);

    // setActiveMode never reports, not even for the unavailable mode.
    selector.setActiveMode (CalcMode::duration);
    EXPECT_EQ (reported.size(), 2u);
}

TEST (ModeSelectorComponent, ClickWithoutCallbackStillRestyles)
{
    // The empty braces give an empty callback. Calling an empty std::function throws, so the
    // handler has to test for it before reporting.
    ModeSelectorComponent selector ({});
    modeButton (selector, 1).onClick();
    EXPECT_EQ (styleOf (modeButton (selector, 1)).background, theme::accentStrong);
    EXPECT_EQ (styleOf (modeButton (selector, 0)).background, theme::cardElevated);
}

TEST (ModeSelectorComponent, LaysOutFiveEqualButtonsUnderTheCaption)
{
    struct Case
    {
        int width;
        int height;
        int buttonWidth;
        int buttonHeight;
    };
    // The expected height is the component's height less 28, held between 0 and 29: 57 gives 29,
    // 50 gives 22 and 29 gives 1.
    const Case cases[] = {
        { 400, 80, 72, 29 },   // 5 x 72 + 4 x 10 fills the row exactly
        { 403, 80, 72, 29 },   // three pixels stay empty on the right
        { 400, 57, 72, 29 },
        { 400, 50, 72, 22 },   // below 57 the row takes what is left below caption and gap
        { 400, 29, 72, 1 },
        { 400, 28, 72, 0 },    // at 28 or less the buttons get no height
        { 400, 10, 72, 0 },
    };

    for (const auto& c : cases)
    {
        ModeSelectorComponent selector ({});
        selector.setSize (c.width, c.height);

        for (int i = 0; i < 5; ++i)
        {
            const auto bounds = modeButton (selector, i).getBounds();
            // For a width of 72 the left edges are 0, 82, 164, 246 and 328, and the last button
            // ends at 400.
            EXPECT_EQ (bounds.getX(), i * (c.buttonWidth + 10)) << c.width << "x" << c.height << " button " << i;
            EXPECT_EQ (bounds.getWidth(), c.buttonWidth) << c.width << "x" << c.height;
            EXPECT_EQ (bounds.getHeight(), c.buttonHeight) << c.width << "x" << c.height;

            if (c.buttonHeight > 0)
            {
                // The top edge does not move with the height. At 400 x 50 the buttons reach from
                // 27 to 49, which leaves one pixel free below them. Buttons without height are not
                // held to a position.
                EXPECT_EQ (bounds.getY(), 27) << c.width << "x" << c.height;
            }
        }

        auto* caption = testing::findFirst<juce::Label> (selector);
        ASSERT_NE (caption, nullptr);
        EXPECT_EQ (caption->getText(), "CALCULATION MODE");
        // The caption spans the full width, including pixels the buttons leave empty, and is cut
        // to the component's height: 10 pixels high at 400 x 10.
        EXPECT_EQ (caption->getBounds(), juce::Rectangle<int> (0, 0, c.width, juce::jmin (18, c.height)));
    }
}

} // namespace quorvel
