#pragma once

#include "core/CalculationResult.h"
#include "ui/CachedPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace quorvel
{

// The calculator's result panel: a plain headline with detail lines, or recommendation cards with
// select buttons, info icons and the transition control. It records the hit areas while painting,
// so a press always refers to what was last drawn, and reports choices through its callbacks.
class ResultBoxComponent : public juce::Component
{
public:
    ResultBoxComponent();
    ~ResultBoxComponent() override;

    void setResult (CalculationResult newResult);

    void setStrategySelectedCallback (std::function<void (int)> callback);
    void setTransitionPointChangedCallback (std::function<void (int)> callback);
    void setTransitionDirectionToggledCallback (std::function<void()> callback);

    void setTransitionPointState (int minBars, int maxBars, int valueBars, int totalBars, bool reversed);

    // What an ancestor paints below the box. Given one, the box keeps a single opaque picture of
    // itself over those pixels, for the part its ancestors leave in view, and counts as opaque, so
    // that a repaint is a copy instead of a blend of every translucent pixel. It does so from the
    // first time its picture is prepared, or from the paint after it is told to keep one; until
    // then its owner paints below it as below any other child.
    struct Backdrop
    {
        // The ancestor whose painting lies below the box; it must outlive the box or be cleared.
        juce::Component* owner = nullptr;
        // Paints the owner's pixels below the box, in the owner's coordinates.
        std::function<void (juce::Graphics&)> paint;
        // Differs whenever those pixels would differ.
        std::function<juce::uint64()> version;
    };

    void setBackdrop (Backdrop newBackdrop);

    // Makes the picture that the next paint at this pixel scale copies, unless it is kept already.
    void preparePicture (float scale);
    void keepPictureFromNextPaint();

    // The height needed to show the current result at the given content width.
    int getPreferredHeightForWidth (int width) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend struct ResultBoxTestAccess;

    void paintPicture (juce::Graphics&);
    void paintOwnPicture (juce::Graphics&);
    void paintOverBackdrop (juce::Graphics&, juce::Rectangle<int> boundsInOwner);
    juce::Rectangle<int> areaInView() const;
    void updateTransitionPointFromMousePosition (juce::Point<int> position);

    CalculationResult result;
    std::function<void (int)> onStrategySelected;
    std::function<void (int)> onTransitionPointChanged;
    std::function<void()> onTransitionDirectionToggled;
    std::vector<std::pair<int, juce::Rectangle<int>>> strategyButtonHits;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> infoIconHits;
    juce::Rectangle<int> transitionTrackHitBounds;
    juce::Rectangle<int> transitionToggleHitBounds;
    int transitionMinBars = 1;
    int transitionMaxBars = 1;
    int transitionValue = 1;
    int transitionTotalBars = 2;
    bool transitionReversed = false;
    bool isDraggingTransition = false;

    // Counts the changes of what the painting shows; the kept picture is painted again after one.
    juce::uint64 pictureVersion = 0;
    CachedPainting<juce::uint64> picture { juce::Image::ARGB };

    struct PictureOverBackdropKey
    {
        juce::uint64 pictureVersion = 0;
        juce::uint64 backdropVersion = 0;
        juce::Rectangle<int> boundsInOwner;

        bool operator== (const PictureOverBackdropKey&) const;
    };

    PictureOverBackdropKey pictureOverBackdropKey (juce::Rectangle<int> boundsInOwner) const;

    Backdrop backdrop;
    CachedPainting<PictureOverBackdropKey> pictureOverBackdrop;
    bool keepsPictureOverBackdrop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultBoxComponent)
};

} // namespace quorvel
