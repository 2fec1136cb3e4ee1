/*
 * Sets up a button that stays out of keyboard focus handling and leaves its drawing to the
 * calculator's badge painter.
 */
#include "ui/project/ProjectInfoBadgeButton.h"

#include "ui/widgets/CalculatorInfoButton.h"
#include "ui/project/ProjectPalette.h"

namespace quorvel
{

ProjectInfoBadgeButton::ProjectInfoBadgeButton()
    : juce::TextButton ("i")
{
    // Replaces the plain letter given to the base class; the sign is built from its code point, so
    // the source stays ASCII.
    setButtonText (juce::String::charToString (static_cast<juce::juce_wchar> (0x2139)));
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
    // Refusing the focus is not enough: without this a click could still pass it to a parent and
    // end an edit.
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ProjectInfoBadgeButton::~ProjectInfoBadgeButton() = default;

void ProjectInfoBadgeButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The calculator's badge, outlined in the Project view's blue.
    CalculatorInfoButton::paintInformationBadge (g, *this, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown,
                                                 projectBlueGlow);
}

} // namespace quorvel
