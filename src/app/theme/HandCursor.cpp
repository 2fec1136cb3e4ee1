#include "app/theme/HandCursor.h"

namespace quorvel::theme
{
namespace
{
    constexpr float outlineWidth = 1.0f;
    constexpr int hotSpot = handCursorSize / 2;

    struct HandPart
    {
        juce::Rectangle<float> bounds;
        juce::AffineTransform placement;
    };

    // Four fingers side by side on a palm and a thumb leaning out to the left, on a grid of
    // handCursorSize units.
    std::vector<HandPart> handParts()
    {
        constexpr float fingerWidth = 4.0f;
        constexpr float fingersLeft = 5.0f;
        constexpr float fingerTops[] = { 5.0f, 3.0f, 3.5f, 6.0f };

        std::vector<HandPart> parts;

        for (size_t finger = 0; finger < std::size (fingerTops); ++finger)
            parts.push_back ({ { fingersLeft + (float) finger * fingerWidth, fingerTops[finger], fingerWidth,
                                 14.0f - fingerTops[finger] },
                               {} });

        parts.push_back ({ { fingersLeft, 10.0f, 4.0f * fingerWidth, 11.0f }, {} });
        parts.push_back ({ { -fingerWidth * 0.5f, -4.5f, fingerWidth, 9.0f },
                           juce::AffineTransform::rotation (-0.75f).translated (5.0f, 15.0f) });
        return parts;
    }

    juce::Path handPath (float inset)
    {
        juce::Path path;

        for (const auto& part : handParts())
        {
            const auto bounds = part.bounds.reduced (inset);
            juce::Path shape;
            shape.addRoundedRectangle (bounds, bounds.getWidth() * 0.5f);
            path.addPath (shape, part.placement);
        }

        return path;
    }
} // namespace

juce::Image makeHandCursorImage()
{
    juce::Image image (juce::Image::ARGB, handCursorSize, handCursorSize, true);
    juce::Graphics g (image);

    // The outline is the whole hand in black with each part, one outline's width smaller, in white
    // over it: the parts merge inside the palm and keep a black line between the fingers.
    g.setColour (juce::Colours::black);
    g.fillPath (handPath (0.0f));
    g.setColour (juce::Colours::white);
    g.fillPath (handPath (outlineWidth));
    return image;
}

juce::MouseCursor makeHandCursor()
{
    return { makeHandCursorImage(), hotSpot, hotSpot };
}

} // namespace quorvel::theme
