#include "app/theme/SymbolTooltipLookAndFeel.h"

#include "app/theme/Theme.h"

#include <vector>

namespace quorvel::theme
{
namespace
{
    constexpr juce::juce_wchar eighthNote = 0x266a;

    // The framework's own tooltip text: 13 px bold in the default face, centred, in lines balanced
    // within 400 px. Laying out the same way keeps the measured window and the drawn text in step
    // with every tooltip the framework draws itself.
    juce::TextLayout layoutTooltipText (const juce::String& tipText, juce::Colour colour)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::centred);
        attributed.append (tipText, juce::Font (13.0f, juce::Font::bold), colour);

        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
        return layout;
    }

    struct SymbolCell
    {
        juce::Rectangle<float> area;
        juce::Font font;
    };

    // Removes the eighth notes' glyphs from the layout and returns the cells they held (advance wide,
    // line ascent to descent), relative to the layout's origin. Without its glyph the face has no
    // advance of its own for the note, so the missing-glyph advance is the room the text left for it.
    std::vector<SymbolCell> takeOutEighthNotes (juce::TextLayout& layout)
    {
        std::vector<SymbolCell> cells;

        for (int index = 0; index < layout.getNumLines(); ++index)
        {
            auto& line = layout.getLine (index);

            for (auto* run : line.runs)
            {
                juce::Array<int> codes;
                juce::Array<float> offsets;
                run->font.getGlyphPositions (juce::String::charToString (eighthNote), codes, offsets);

                // Code 0 is shared by every character a face can neither draw nor stand in for.
                if (codes.isEmpty() || codes.getFirst() == 0)
                    continue;

                const auto noteCode = codes.getFirst();

                run->glyphs.removeIf ([&] (const juce::TextLayout::Glyph& glyph)
                {
                    if (glyph.glyphCode != noteCode)
                        return false;

                    const auto left = line.lineOrigin.x + glyph.anchor.x;
                    const auto top = line.lineOrigin.y + glyph.anchor.y - line.ascent;
                    cells.push_back ({ { left, top, glyph.width, line.ascent + line.descent }, run->font });
                    return true;
                });
            }
        }

        return cells;
    }
} // namespace

juce::Rectangle<int> SymbolTooltipLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                                 juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    const auto width = static_cast<int> (layout.getWidth() + 14.0f);
    const auto height = static_cast<int> (layout.getHeight() + 6.0f);

    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (width + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (height + 6) : screenPos.y + 6,
                                 width, height)
        .constrainedWithin (parentArea);
}

void SymbolTooltipLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& tipText, int width, int height)
{
    if (! tipText.containsChar (eighthNote))
    {
        juce::LookAndFeel_V4::drawTooltip (g, tipText, width, height);
        return;
    }

    // The framework's background and outline alone: an empty text lays out no line.
    juce::LookAndFeel_V4::drawTooltip (g, {}, width, height);

    const auto textColour = findColour (juce::TooltipWindow::textColourId);
    auto layout = layoutTooltipText (tipText, textColour);
    const auto cells = takeOutEighthNotes (layout);
    const auto area = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height));
    layout.draw (g, area);

    // Where the layout's own drawing puts its first line's origin.
    const auto origin = juce::Justification (juce::Justification::centred)
                            .appliedToRectangle (juce::Rectangle<float> (layout.getWidth(), layout.getHeight()), area)
                            .getPosition();
    g.setColour (textColour);

    for (const auto& cell : cells)
        drawEighthNoteSymbol (g, cell.area + origin, cell.font);
}

} // namespace quorvel::theme
