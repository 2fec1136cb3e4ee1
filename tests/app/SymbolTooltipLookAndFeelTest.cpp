#include "app/theme/AppLookAndFeel.h"
#include "app/theme/EmbeddedFontLookAndFeel.h"
#include "app/theme/Theme.h"
#include "project/TimelineDocument.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/ProjectInfoBadgeButton.h"
#include "ui/project/ProjectModeComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvel
{
namespace
{
    constexpr juce::juce_wchar eighthNote = 0x266a;

    // The application makes the embedded-font look-and-feel the default, so tooltip text is set in
    // Inter, which has no eighth note. Typefaces are cached by name, so the cache is emptied on both
    // sides to keep faces resolved under another default out of this test and this one's out of others.
    struct ScopedApplicationFonts
    {
        ScopedApplicationFonts()
        {
            juce::Typeface::clearTypefaceCache();
            juce::LookAndFeel::setDefaultLookAndFeel (&fonts);
        }

        ~ScopedApplicationFonts()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            juce::Typeface::clearTypefaceCache();
        }

        theme::EmbeddedFontLookAndFeel fonts;
    };

    // The tooltip as the tooltip window paints it: sized by the look-and-feel's bounds for a tip
    // shown near the top left of a large parent, on an opaque ground.
    juce::Image paintTooltip (juce::LookAndFeel& lookAndFeel, const juce::String& text)
    {
        const auto bounds = lookAndFeel.getTooltipBounds (text, { 10, 10 }, { 0, 0, 1920, 1080 });
        juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        lookAndFeel.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
        return image;
    }

    // Where the framework's own tooltip layout puts each eighth note, in the painted tooltip's
    // coordinates: its advance by the line's ascent and descent, and a row more above and below,
    // where the missing-glyph box reaches. The glyph is found by its character: the Linux typefaces
    // use characters as glyph codes.
    std::vector<juce::Rectangle<int>> noteCells (const juce::String& text, juce::Rectangle<int> tooltipArea)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::centred);
        attributed.append (text, juce::Font (13.0f, juce::Font::bold), juce::Colours::white);
        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);

        const auto origin = juce::Justification (juce::Justification::centred)
                                .appliedToRectangle (juce::Rectangle<float> (layout.getWidth(), layout.getHeight()),
                                                     tooltipArea.toFloat())
                                .getPosition();
        std::vector<juce::Rectangle<int>> cells;

        for (const auto& line : layout)
            for (const auto* run : line.runs)
                for (const auto& glyph : run->glyphs)
                    if (glyph.glyphCode == static_cast<int> (eighthNote))
                        cells.push_back (juce::Rectangle<float> (origin.x + line.lineOrigin.x + glyph.anchor.x,
                                                                 origin.y + line.lineOrigin.y - line.ascent, glyph.width,
                                                                 line.ascent + line.descent)
                                             .getSmallestIntegerContainer()
                                             .expanded (0, 1));

        return cells;
    }

    bool inAny (const std::vector<juce::Rectangle<int>>& cells, int x, int y)
    {
        for (const auto& cell : cells)
            if (cell.contains (x, y))
                return true;

        return false;
    }

    // The rectangle around the pixels that differ from the tooltip's background colour.
    juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
    {
        juce::Rectangle<int> ink;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (testing::colourDistance (image.getPixelAt (x, y), ground) > 60)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        return ink;
    }

    bool inked (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
    {
        return ! inkBounds (image, area, ground).isEmpty();
    }

    juce::String badgeTooltip()
    {
        testing::ensureHeadlessMonitor();
        TimelineDocument document;
        ProjectModeComponent view (document);
        auto* badge = testing::findFirst<ProjectInfoBadgeButton> (view);
        return badge != nullptr ? badge->getTooltip() : juce::String();
    }

    std::vector<std::unique_ptr<juce::LookAndFeel>> themeLookAndFeels()
    {
        std::vector<std::unique_ptr<juce::LookAndFeel>> lookAndFeels;
        lookAndFeels.push_back (std::make_unique<theme::AppLookAndFeel>());
        lookAndFeels.push_back (std::make_unique<theme::EmbeddedFontLookAndFeel>());
        return lookAndFeels;
    }
} // namespace

TEST (SymbolTooltipLookAndFeel, DrawsTheBadgesEighthNotesWhereTheirGlyphsGoAndNoMissingGlyphBox)
{
    const auto tip = badgeTooltip();
    ASSERT_EQ (tip.length() - tip.removeCharacters (juce::String::charToString (eighthNote)).length(), 2);

    ScopedApplicationFonts fonts;
    juce::LookAndFeel_V4 framework;
    const auto plain = paintTooltip (framework, tip);
    const auto ground = framework.findColour (juce::TooltipWindow::backgroundColourId);
    const auto cells = noteCells (tip, plain.getBounds());
    ASSERT_EQ (cells.size(), 2u);
    EXPECT_LT (cells[0].getY(), cells[1].getY()) << "the notes stand in two paragraphs";

    // The face has no note: the framework draws its missing-glyph box there.
    for (const auto& cell : cells)
        ASSERT_TRUE (inked (plain, cell, ground));

    for (const auto& lookAndFeel : themeLookAndFeels())
    {
        EXPECT_EQ (lookAndFeel->getTooltipBounds (tip, { 10, 10 }, { 0, 0, 1920, 1080 }),
                   framework.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 1920, 1080 }));

        const auto drawn = paintTooltip (*lookAndFeel, tip);
        ASSERT_EQ (drawn.getBounds(), plain.getBounds());

        // Every pixel outside the notes' cells is the framework's: the rest of the text keeps its place.
        int differing = 0;

        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                if (! inAny (cells, x, y) && drawn.getPixelAt (x, y) != plain.getPixelAt (x, y))
                    ++differing;

        EXPECT_EQ (differing, 0);

        for (const auto& cell : cells)
        {
            // A note and not a box: ink about as tall as a capital, narrower than the cell, its head
            // low on the left, and nothing in the top left and bottom right corners, through which
            // a box's outline would run.
            const auto ink = inkBounds (drawn, cell, ground);
            ASSERT_FALSE (ink.isEmpty());
            EXPECT_NE (ink, inkBounds (plain, cell, ground));
            EXPECT_GE (ink.getHeight(), 8);
            EXPECT_LE (ink.getHeight(), cell.getHeight());
            EXPECT_LT (ink.getWidth(), cell.getWidth());

            const auto quarterWidth = juce::jmax (1, ink.getWidth() / 4);
            const auto quarterHeight = juce::jmax (1, ink.getHeight() / 4);
            EXPECT_TRUE (inked (drawn, ink.withTrimmedTop (ink.getHeight() - quarterHeight).withWidth (quarterWidth * 2), ground))
                << "head";
            EXPECT_FALSE (inked (drawn, ink.withSize (quarterWidth, quarterHeight), ground)) << "top left corner";
            EXPECT_FALSE (inked (drawn, ink.withTrimmedLeft (ink.getWidth() - quarterWidth).withTrimmedTop (ink.getHeight() - quarterHeight), ground))
                << "bottom right corner";
        }
    }
}

TEST (SymbolTooltipLookAndFeel, TooltipsWithoutAnEighthNoteAreTheFrameworksPixelForPixel)
{
    ScopedApplicationFonts fonts;
    juce::LookAndFeel_V4 framework;

    const juce::String texts[] = {
        "Drag tempo map into your DAW.",
        "Tempo Tolerance\n\nTempo Tolerance defines the acceptable tempo range used by Perfect Fit and Cue Optimiser "
        "when generating musical recommendations.\n\nSmaller values preserve the original tempo more closely.",
        juce::String::fromUTF8 ("Quarter-note BPM\n\nQuorvel\xc2\xb2 uses quarter-note BPM regardless of the selected meter."),
        juce::String::charToString (0x2139) + " information",
    };

    for (const auto& lookAndFeel : themeLookAndFeels())
    {
        for (const auto& text : texts)
        {
            for (const auto position : { juce::Point<int> (10, 10), juce::Point<int> (1900, 1060), juce::Point<int> (700, 20) })
                EXPECT_EQ (lookAndFeel->getTooltipBounds (text, position, { 0, 0, 1280, 860 }),
                           framework.getTooltipBounds (text, position, { 0, 0, 1280, 860 }))
                    << text;

            EXPECT_TRUE (testing::samePixels (paintTooltip (*lookAndFeel, text), paintTooltip (framework, text))) << text;
        }
    }
}

} // namespace quorvel
