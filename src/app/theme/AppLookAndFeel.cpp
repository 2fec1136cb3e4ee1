/*
 * Registers one palette as default colours at construction, then lets the drawing methods read
 * most of them back through each widget's findColour, so a colour set on a single widget still
 * wins. Surfaces go through drawPanel with a slightly brighter and a slightly darker shade of the
 * widget's fill. Text takes one of two routes: numericUiFont for popup menus and combo boxes,
 * headingFont for buttons and other labels. The shared state is the installed numeric typeface,
 * which may be set, replaced or dropped at run time and takes effect the next time a font is asked
 * for.
 */
#include "app/theme/AppLookAndFeel.h"

#include "app/theme/Theme.h"

#include <algorithm>

namespace quorvel::theme
{

AppLookAndFeel::AppLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, background);
    setColour (juce::TextButton::buttonColourId, card);
    setColour (juce::TextButton::textColourOffId, textDim);
    setColour (juce::TextButton::textColourOnId, text);
    setColour (juce::TextEditor::backgroundColourId, input);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::outlineColourId, border);
    setColour (juce::TextEditor::focusedOutlineColourId, accentGlow);
    setColour (juce::ComboBox::backgroundColourId, input);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::outlineColourId, border);
    setColour (juce::PopupMenu::backgroundColourId, card);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accent);
    setColour (juce::PopupMenu::highlightedTextColourId, text);
    setColour (juce::Label::textColourId, text);
    // A list paints no background of its own, so whatever lies behind it shows through.
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
}

AppLookAndFeel::~AppLookAndFeel()
{
    numericTypeface = nullptr;
}

// Null is allowed and brings back numericFont. Nothing is repainted here, and a combo box label
// keeps the font it was given until positionComboBoxText runs again.
void AppLookAndFeel::setNumericTypeface (juce::Typeface::Ptr typeface)
{
    numericTypeface = std::move (typeface);
}

// Lets go of both typefaces this object can hold. It stays usable afterwards, because
// numericUiFont falls back to numericFont.
void AppLookAndFeel::clearTypefaceReferences()
{
    setDefaultSansSerifTypeface (nullptr);
    numericTypeface = nullptr;
}

juce::Font AppLookAndFeel::numericUiFont (float height, juce::Font::FontStyleFlags style) const
{
    if (numericTypeface == nullptr)
        return numericFont (height, style);

    // Only exactly bold asks for the bold face; italic or underlined variants keep the regular one.
    if (style == juce::Font::bold)
    {
        // The installed face is one static weight, so the bold of the same family is its own file.
        const auto boldFace = embeddedTypeface (EmbeddedFace::monoBold);

        // The names must match because the installed face may belong to another family, and the
        // embedded bold would then change the design of the digits. In that case, or when the bold
        // is missing, the style is asked for by name instead.
        if (boldFace != nullptr && boldFace->getName() == numericTypeface->getName())
            return juce::Font (boldFace).withHeight (height);

        return juce::Font (numericTypeface).withTypefaceStyle ("Bold").withHeight (height);
    }

    return juce::Font (numericTypeface).withHeight (height);
}

void AppLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                           const juce::Colour& backgroundColour,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Half a pixel in on each side keeps a line centred on the edge inside the component: a width
    // of 100 runs from 0.5 to 99.5.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);

    auto base = backgroundColour;

    // Pressed is tested first, so a button that is both pressed and hovered gets the stronger
    // lift, not both.
    if (shouldDrawButtonAsDown)
        base = base.brighter (0.12f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.brighter (0.06f);

    // The border is looked up under the combo box's outline id, so that is the id to set on a
    // button that needs another border.
    drawPanel (g, bounds, base.brighter (0.08f), base.darker (0.12f),
               button.findColour (juce::ComboBox::outlineColourId), 4.5f, 1.0f);

    // Compares the colour as passed in, not the brightened base, or the glow would vanish on hover
    // and press.
    if (backgroundColour == accent || backgroundColour == accentStrong)
    {
        g.setColour (accentGlow.withAlpha (shouldDrawButtonAsHighlighted ? 0.28f : 0.18f));
        g.drawRoundedRectangle (bounds.reduced (1.0f), 4.0f, 1.3f);
    }
}

juce::Font AppLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Text grows with the button up to a limit: a height of 30 gives 13.8, and from 37 on it stays
    // at 17.
    return headingFont (static_cast<float> (std::min (17.0, buttonHeight * 0.46)), juce::Font::plain);
}

void AppLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height))
                            .reduced (0.5f);
    const auto fill = editor.findColour (juce::TextEditor::backgroundColourId);

    drawPanel (g, bounds, fill.brighter (0.03f), fill.darker (0.1f),
               editor.findColour (juce::TextEditor::outlineColourId).withAlpha (0.85f), 4.5f, 1.0f);
}

void AppLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height))
                            .reduced (0.5f);

    // Passing true counts focus held by a child of the editor as well.
    if (editor.hasKeyboardFocus (true))
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId).withAlpha (0.85f));
        g.drawRoundedRectangle (bounds, 4.5f, 1.4f);
    }
    else
    {
        // withAlpha replaces the colour's own alpha, so a translucent outline colour is also drawn
        // at 0.55.
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId).withAlpha (0.55f));
        g.drawRoundedRectangle (bounds, 4.5f, 1.0f);
    }
}

juce::Font AppLookAndFeel::getPopupMenuFont()
{
    return numericUiFont (15.5f, juce::Font::plain);
}

void AppLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                   juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height))
                            .reduced (0.5f);
    const auto fill = box.findColour (juce::ComboBox::backgroundColourId);

    drawPanel (g, bounds, fill.brighter (0.04f), fill.darker (0.08f),
               box.findColour (juce::ComboBox::outlineColourId).withAlpha (0.85f), 4.5f, 1.0f);

    // A box of 100 by 24 gets a chevron from x 80 to 88 and y 10 to 15, with its tip at x 84.
    const juce::Rectangle<int> arrowZone (width - 20, height / 2 - 2, 8, 5);
    juce::Path chevron;
    chevron.startNewSubPath (static_cast<float> (arrowZone.getX()), static_cast<float> (arrowZone.getY()));
    chevron.lineTo (static_cast<float> (arrowZone.getCentreX()), static_cast<float> (arrowZone.getBottom()));
    chevron.lineTo (static_cast<float> (arrowZone.getRight()), static_cast<float> (arrowZone.getY()));

    g.setColour (textDim.brighter (0.2f));
    g.strokePath (chevron, juce::PathStrokeType (1.5f));
}

juce::Font AppLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return numericUiFont (static_cast<float> (std::min (19.0, box.getHeight() * 0.48)), juce::Font::plain);
}

void AppLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Ends 29 pixels short of the right edge to keep the text off the chevron: at a width of 100
    // the label stops at 71 and the chevron starts at 80.
    label.setBounds (1, 1, box.getWidth() - 30, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
}

// A combo box's text is recognised by its parent and sized from the label's height, not its stored
// font: 22 high gives 10.56, raised to 14, and 38 high gives 18.24.
juce::Font AppLookAndFeel::getLabelFont (juce::Label& label)
{
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) != nullptr)
        return numericUiFont (static_cast<float> (std::max (14.0, label.getHeight() * 0.48)), juce::Font::plain);

    // Only the height of a label's own font counts: every label here is bold in the sans-serif face.
    return headingFont (std::max (12.5f, label.getFont().getHeight()), juce::Font::bold);
}

} // namespace quorvel::theme
