#pragma once

#include "core/CalcMode.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace quorvel
{

// The calculator screen's fixed row heights and insets, shared by its layout and its painting so
// that the panels lie exactly behind the widgets.
struct LayoutMetrics
{
    int headerHeight = 116;
    int inputModeRowHeight = 30;
    int inputModeGap = 4;
    int timeInputsRowHeight = 86;
    int calculationModeRowHeight = 80;
    int musicalParametersRowHeight = 86;
    int actionBarHeight = 54;
    int resultsInsetY = 6;
    int inputRowInsetY = 5;
    int fieldLabelHeight = 18;
    int fieldEditorHeight = 38;
};

// The same values for every mode: switching modes never moves a widget.
LayoutMetrics getLayoutMetrics (CalcMode mode);

// The width of the text set on one line in the font, whitespace included.
float measureTextWidth (const juce::Font& font, const juce::String& text);

// The rows of the input column, cut from the screen's bounds the same way by the layout and the
// painting.
struct InputColumnRows
{
    juce::Rectangle<int> leftColumn;
    juce::Rectangle<int> inputMode;
    juce::Rectangle<int> timeInputs;
    juce::Rectangle<int> calculationMode;
    juce::Rectangle<int> musicalParameters;
    juce::Rectangle<int> actionBar;
    juce::Rectangle<int> results;
};

// The header band is the top headerHeight pixels of the bounds; the rows come from what lies
// below it. The left column still reaches the bottom of the body, and the rows are not inset.
InputColumnRows cutInputColumnRows (juce::Rectangle<int> localBounds, const LayoutMetrics& metrics);

// How the result box sits in its viewport: the width it gets, its height, and whether the
// vertical scroll bar shows. A box that asks for at most 2 px more than the viewport holds takes
// the viewport's height and needs no bar; a taller one is measured again beside the bar.
struct ResultBoxFit
{
    int contentWidth = 1;
    int height = 1;
    bool needsScroll = false;
};

ResultBoxFit fitResultBox (int viewportWidth, int viewportHeight, int scrollBarThickness,
                           const std::function<int (int width)>& preferredHeightForWidth);

} // namespace quorvel
