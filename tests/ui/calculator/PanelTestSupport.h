#pragma once

#include "app/theme/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace quorvel::testing
{

// Every descendant of the component that passes the test, in depth-first order.
inline std::vector<juce::Component*> findDescendants (juce::Component& parent,
                                                      const std::function<bool (juce::Component&)>& matches)
{
    std::vector<juce::Component*> found;

    for (auto* child : parent.getChildren())
    {
        if (matches (*child))
            found.push_back (child);

        const auto below = findDescendants (*child, matches);
        found.insert (found.end(), below.begin(), below.end());
    }

    return found;
}

template <typename ComponentType>
ComponentType* findFirst (juce::Component& parent)
{
    const auto found = findDescendants (parent, [] (juce::Component& c) { return dynamic_cast<ComponentType*> (&c) != nullptr; });
    return found.empty() ? nullptr : dynamic_cast<ComponentType*> (found.front());
}

inline juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    const auto found = findDescendants (parent, [&text] (juce::Component& c)
    {
        auto* button = dynamic_cast<juce::Button*> (&c);
        return button != nullptr && button->getButtonText() == text;
    });
    return found.empty() ? nullptr : dynamic_cast<juce::Button*> (found.front());
}

// A mouse event on the component at the position, pressed at pressPosition.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position,
                                      juce::Point<int> pressPosition, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, pressPosition.toFloat(), now, 1, dragged);
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position)
{
    return mouseEventAt (component, position, position);
}

// The component painted alone (children included) on an opaque ground.
inline juce::Image paintOnGround (juce::Component& component, juce::Colour ground = theme::background)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (ground);
    component.paintEntireComponent (g, true);
    return image;
}

// True when the two images hold the same pixels.
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// The largest difference in any one channel between two images of one size, with where it is.
struct ChannelDifference
{
    int largest = 0;
    juce::String where;
};

inline ChannelDifference largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    ChannelDifference found;

    if (a.getBounds() != b.getBounds())
        return { 255, "size " + a.getBounds().toString() + " against " + b.getBounds().toString() };

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour (x, y);
            const auto pb = db.getPixelColour (x, y);
            const auto difference = std::max ({ std::abs (pa.getRed() - pb.getRed()), std::abs (pa.getGreen() - pb.getGreen()),
                                                std::abs (pa.getBlue() - pb.getBlue()), std::abs (pa.getAlpha() - pb.getAlpha()) });

            if (difference > found.largest)
                found = { difference, juce::Point<int> (x, y).toString() + ": " + pa.toDisplayString (true) + " against "
                                          + pb.toDisplayString (true) };
        }
    }

    return found;
}

// A ground that runs through dark and light levels in every channel, so a blend's rounding is
// tried against many backdrop values.
inline void fillVariedGround (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff000000), (float) area.getX(), 0.0f,
                                             juce::Colour (0xffffffff), (float) area.getRight(), 0.0f, false));
    g.fillRect (area);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00ff2000), 0.0f, (float) area.getY(),
                                             juce::Colour (0xc02080ff), 0.0f, (float) area.getBottom(), false));
    g.fillRect (area);
}

inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

} // namespace quorvel::testing

namespace quorvel::testing
{

// A software renderer that also notes every character it draws, in drawing order and without
// whitespace, so a test can tell which texts a component painted without reading text pixels.
class TextRecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit TextRecordingContext (const juce::Image& image)
        : juce::LowLevelGraphicsSoftwareRenderer (image)
    {
    }

    // Like a vector device it wants the drawing calls themselves, so no painting hands it a kept
    // bitmap in their place.
    bool isVectorDevice() const override { return true; }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        const auto character = characterOf (glyphNumber, getFont());
        drawn += character;
        drawnGlyphs.push_back ({ character, transform.getTranslationX(), getFont().getHeight() });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    // One drawn glyph: its character, where its origin lies across, and the height of its font.
    struct Glyph
    {
        juce::String character;
        float x = 0.0f;
        float fontHeight = 0.0f;
    };

    juce::String drawn;
    std::vector<Glyph> drawnGlyphs;

private:
    juce::String characterOf (int glyphNumber, const juce::Font& font)
    {
        const auto key = font.getTypefaceName() + "/" + font.getTypefaceStyle() + "/" + juce::String (font.isBold() ? 1 : 0);
        auto& map = glyphMaps[key];

        if (map.empty())
        {
            for (juce::juce_wchar c = 33; c < 127; ++c)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                font.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

                if (glyphs.size() == 1)
                    map.emplace (glyphs[0], c);
            }
        }

        const auto found = map.find (glyphNumber);
        return found != map.end() ? juce::String::charToString (found->second) : juce::String ("?");
    }

    std::map<juce::String, std::map<int, juce::juce_wchar>> glyphMaps;
};

// The characters the component draws when painted whole, without whitespace.
inline juce::String drawnText (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    TextRecordingContext context (image);
    juce::Graphics g (context);
    component.paintEntireComponent (g, true);
    return context.drawn;
}

inline juce::String withoutWhitespace (const juce::String& text)
{
    return text.removeCharacters (" \t\r\n");
}

} // namespace quorvel::testing

namespace quorvel::testing
{

// JUCE 7 lays an AlertWindow out against the monitor it would appear on, and finds none without a
// display. Headless tests that build one get a single plain monitor in the desktop's list.
inline void ensureHeadlessMonitor()
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    if (! displays.displays.isEmpty())
        return;

    juce::Displays::Display monitor;
    monitor.totalArea = monitor.userArea = juce::Rectangle<int> (0, 0, 1920, 1080);
    monitor.isMain = true;
    monitor.scale = 1.0;
    monitor.dpi = 96.0;
    displays.displays.add (monitor);
}

} // namespace quorvel::testing
