/*
 * Gives the Project view's widgets their colours, fonts and drawing. The style and configure
 * functions write colours into the widget they are handed; those for buttons, combo boxes and
 * editors also attach a shared look-and-feel, which reads these colours back while painting, so
 * one drawing object serves plain and emphasised widgets alike. The look-and-feel objects are
 * statics made on first use, and JUCE does not take ownership of them: a widget has to drop its
 * pointer with setLookAndFeel (nullptr) before the statics are destroyed at exit.
 */
#include "ui/project/ProjectControlStyle.h"

#include "app/theme/Theme.h"
#include "ui/project/ProjectPalette.h"

#include <algorithm>

namespace quorvel
{

namespace
{
    // Text buttons and text editors of the Project view: small blue-tinted panels.
    class ProjectControlLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        // The outline is looked up under the combo box's colour id because TextButton has no
        // outline id of its own; styleButton stores it there.
        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                   bool highlighted, bool down) override
        {
            // A pressed button is usually hovered too, so down is tested first and its stronger
            // lift wins.
            const auto base = down ? background.brighter (0.1f)
                                   : (highlighted ? background.brighter (0.045f) : background);
            // The half-pixel inset keeps the thin outline within the component: a 100 by 24 button
            // gets a 99 by 23 panel starting at (0.5, 0.5).
            theme::drawPanel (g, button.getLocalBounds().toFloat().reduced (0.5f), base.brighter (0.035f),
                              base.darker (0.11f),
                              button.findColour (juce::ComboBox::outlineColourId).withAlpha (0.72f), 2.0f, 0.7f);
        }

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override
        {
            // The text grows with the button up to a cap: a height of 24 gives 10.08, and from
            // about 31 upwards the size stays at 13.
            return theme::uiFont (std::min (13.0f, static_cast<float> (buttonHeight) * 0.42f), juce::Font::plain);
        }

        void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
        {
            const auto background = editor.findColour (juce::TextEditor::backgroundColourId);
            // withAlpha replaces the alpha stored in the colour, so the outline is drawn at 0.68
            // whatever configureEditor put there. The background keeps its own alpha.
            theme::drawPanel (g, juce::Rectangle<int> (width, height).toFloat().reduced (0.5f),
                              background.brighter (0.018f), background.darker (0.09f),
                              editor.findColour (juce::TextEditor::outlineColourId).withAlpha (0.68f), 2.0f, 0.7f);
        }

        // JUCE calls this after the background and text are drawn, so this line lies over the
        // panel's own outline and is what shows the focus.
        void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
        {
            const auto focused = editor.hasKeyboardFocus (true);
            const auto colour = focused ? editor.findColour (juce::TextEditor::focusedOutlineColourId).withAlpha (0.78f)
                                        : editor.findColour (juce::TextEditor::outlineColourId).withAlpha (0.42f);
            g.setColour (colour);
            g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat().reduced (0.5f), 2.0f,
                                    focused ? 1.0f : 0.7f);
        }
    };

    // Combo boxes of the Project view; the frame-rate box uses the monospaced face for its text and
    // its menu.
    class ProjectComboLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        // getPopupMenuFont is not told which box it serves, so the choice of face is held by the
        // object. That is why there are two instances, one for each face.
        explicit ProjectComboLookAndFeel (bool numericFont) : useNumericFont (numericFont) {}

        juce::Font getPopupMenuFont() override
        {
            return useNumericFont ? theme::timecodeFont (13.0f, juce::Font::plain) : theme::uiFont (13.0f, juce::Font::plain);
        }

        void drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box) override
        {
            const auto background = box.findColour (juce::ComboBox::backgroundColourId);
            theme::drawPanel (g, juce::Rectangle<int> (width, height).toFloat().reduced (0.5f),
                              background.brighter (0.018f), background.darker (0.09f),
                              box.findColour (juce::ComboBox::outlineColourId).withAlpha (0.68f), 2.0f, 0.7f);

            // The arrow is placed from the right edge, not from the button area JUCE passes in. A
            // 120 by 24 box puts its top left corner at (102, 10).
            const juce::Rectangle<float> arrowArea (static_cast<float> (width - 18), static_cast<float> (height / 2 - 2),
                                                    7.0f, 5.0f);
            juce::Path arrow;
            arrow.startNewSubPath (arrowArea.getTopLeft());
            arrow.lineTo (arrowArea.getCentreX(), arrowArea.getBottom());
            arrow.lineTo (arrowArea.getTopRight());
            g.setColour (theme::textMuted.brighter (0.12f));
            // The path is left open and stroked, which gives a chevron instead of a filled
            // triangle.
            g.strokePath (arrow, juce::PathStrokeType (1.35f));
        }

        juce::Font getComboBoxFont (juce::ComboBox& box) override
        {
            // A 24 px box gives 11.52; the cap of 13.2 is reached at a height of 27.5.
            const auto size = std::min (13.2f, static_cast<float> (box.getHeight()) * 0.48f);
            return useNumericFont ? theme::timecodeFont (size, juce::Font::plain) : theme::uiFont (size, juce::Font::plain);
        }

        void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override
        {
            // The text stops short of the arrow: in a box 120 wide it runs from 7 to 99, and the
            // arrow begins at 102. Changing either inset means checking the other.
            label.setBounds (7, 1, box.getWidth() - 28, box.getHeight() - 2);
            label.setFont (getComboBoxFont (box));
            label.setJustificationType (juce::Justification::centredLeft);
            label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
        }

    private:
        bool useNumericFont = false;
    };

    // Shared by the buttons and the text editors, whose drawing methods do not overlap.
    ProjectControlLookAndFeel& projectControlLookAndFeel()
    {
        static ProjectControlLookAndFeel instance;
        return instance;
    }

    ProjectComboLookAndFeel& projectNumericComboLookAndFeel()
    {
        static ProjectComboLookAndFeel instance (true);
        return instance;
    }

    ProjectComboLookAndFeel& projectTextComboLookAndFeel()
    {
        static ProjectComboLookAndFeel instance (false);
        return instance;
    }
} // namespace

void styleCaption (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, projectBlueGlow.withAlpha (0.8f));
    label.setFont (theme::captionFont (9.6f));
}

void styleFieldLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, theme::textMuted.withAlpha (0.78f));
    label.setFont (theme::uiFont (9.6f, juce::Font::plain));
}

// Toolbar labels follow the field labels, so a change to styleFieldLabel shows in both.
void styleToolbarLabel (juce::Label& label, const juce::String& text)
{
    styleFieldLabel (label, text);
}

// Sets no text, and overwrites font and justification; a label that needs its own must set them
// after this call.
void styleSummaryValue (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, theme::text);
    label.setFont (theme::timecodeFont (12.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centredLeft);
}

// The colour is just compared, not painted. The function can be called again on a live button,
// which is how the toolbar moves the emphasis from one view button to the other.
void styleButton (juce::TextButton& button, juce::Colour colour)
{
    const auto accent = colour == theme::accentStrong;
    button.setColour (juce::TextButton::buttonColourId, accent ? projectBlueStrong : projectBlueDeep);
    button.setColour (juce::ComboBox::outlineColourId,
                      accent ? projectBlueGlow.withAlpha (0.78f) : projectBorder.withAlpha (0.62f));
    button.setColour (juce::TextButton::textColourOffId, accent ? theme::text : theme::textMuted);
    button.setLookAndFeel (&projectControlLookAndFeel());
}

void configureComboBox (juce::ComboBox& box, bool numeric)
{
    box.setColour (juce::ComboBox::backgroundColourId, projectBlueDeep.withAlpha (0.88f));
    box.setColour (juce::ComboBox::textColourId, theme::text);
    box.setColour (juce::ComboBox::outlineColourId, projectBorder.withAlpha (0.62f));
    box.setJustificationType (juce::Justification::centredLeft);
    box.setLookAndFeel (numeric ? static_cast<juce::LookAndFeel*> (&projectNumericComboLookAndFeel())
                                : &projectTextComboLookAndFeel());
}

void configureEditor (juce::TextEditor& editor, bool readOnly, bool numeric)
{
    editor.setColour (juce::TextEditor::backgroundColourId, projectBlueDeep.withAlpha (0.88f));
    editor.setColour (juce::TextEditor::outlineColourId, projectBorder.withAlpha (0.62f));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, projectBlueGlow.withAlpha (0.9f));
    editor.setColour (juce::TextEditor::textColourId, theme::text);
    editor.setColour (juce::TextEditor::highlightColourId, projectBlueStrong.withAlpha (0.38f));
    editor.setColour (juce::TextEditor::highlightedTextColourId, theme::text);
    // A read-only editor gets the monospaced face even when numeric is false, as the timecode
    // fields do. TextEditor::setFont affects text inserted later, so this has to run before the
    // field is filled.
    editor.setFont (readOnly || numeric ? theme::timecodeFont (12.7f, juce::Font::plain)
                                        : theme::uiFont (12.8f, juce::Font::plain));
    editor.setReadOnly (readOnly);
    editor.setBorder (juce::BorderSize<int> (1, 6, 1, 6));
    editor.setLookAndFeel (&projectControlLookAndFeel());
}

} // namespace quorvel
