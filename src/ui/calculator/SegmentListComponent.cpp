/*
 * Shows the segments of an AppState as a list of cards with their total time, and turns clicks,
 * button presses and the cue dialog into calls on that state. The rows keep an index and look
 * their segment up when they need it. refresh() brings the list, totals and buttons up to date;
 * here only the constructor calls it, so it has to be called from outside after the state changes.
 * Dragging to a DAW first commits a pending edit, then checks every segment of the active cue,
 * writes a temporary MIDI file and starts the drag with it.
 */
#include "ui/calculator/SegmentListComponent.h"

#include "app/theme/Theme.h"
#include "calculator/PreferredMusicalInterpretation.h"
#include "calculator/SegmentToCueConverter.h"
#include "core/EngineText.h"
#include "core/WholeNumberText.h"
#include "ui/BoundedText.h"
#include "ui/BoundedTextEditor.h"
#include "ui/DesktopServices.h"
#include "ui/CachedPainting.h"
#include "ui/TemporaryMidiDrag.h"

#include <cmath>
#include <optional>

namespace quorvel
{
namespace
{
    const juce::String dragReadyTooltip { "Drag tempo map into your DAW." };
    const juce::String dragNotReadyTooltip { "Select a complete Perfect Fit or Cue Optimiser interpretation before dragging to DAW." };
    const juce::String dragFailedTooltip { "Could not create a MIDI tempo map for this cue." };

    void styleActionButton (juce::TextButton& button, bool primary)
    {
        button.setButtonText (button.getButtonText().toUpperCase());
        button.setColour (juce::TextButton::buttonColourId,
                          primary ? theme::accentStrong.withAlpha (0.78f) : theme::input.withAlpha (0.94f));
        // JUCE's stock look and feel draws the border of a text button in the combo box outline
        // colour, hence this id on a button.
        button.setColour (juce::ComboBox::outlineColourId,
                          primary ? theme::accentGlow.withAlpha (0.76f) : theme::borderSoft.withAlpha (0.82f));
        button.setColour (juce::TextButton::textColourOffId, theme::text);
        button.setColour (juce::TextButton::textColourOnId, theme::text);
    }

    // A cue name that is blank after trimming counts as not set, and the segment's own name takes
    // its place.
    juce::String getDisplayCueName (const SegmentData& segment)
    {
        const auto cueName = segment.cueName.trim();
        return cueName.isNotEmpty() ? cueName : segment.name;
    }

    // Cue number "12" with reel 3 reads "12  R3". A stored reel below 1 is shown as R1, and
    // without hasReelNumber the reel is left out whatever its value.
    juce::String formatCueMetadata (const SegmentData& segment)
    {
        juce::StringArray parts;

        if (const auto cueNumber = segment.cueNumber.trim(); cueNumber.isNotEmpty())
            parts.add (cueNumber);

        if (segment.hasReelNumber)
            parts.add ("R" + juce::String (juce::jmax (1, segment.reelNumber)));

        return parts.isEmpty() ? juce::String ("Cue name and number not set") : parts.joinIntoString ("  ");
    }

    juce::String formatSegmentTimeDifference (const SegmentData& segment)
    {
        return engine::formatSeconds (segment.effectiveDurationSeconds, 3);
    }

    juce::String formatSegmentPrimaryTime (const SegmentData& segment)
    {
        return segment.effectiveStartTimecode;
    }

    // A negative length counts as reverse only outside duration mode. Zero and NaN are not below
    // zero, so such segments keep their usual colours.
    bool isReverseTimelineSegment (const SegmentData& segment)
    {
        return ! segment.isDurationMode && segment.effectiveDurationSeconds < 0.0;
    }

    // The reel as typed: its leading decimal integer ("3x" is 3). Empty when the text has no
    // positive number that fits an int, so a huge number is refused instead of overflowing.
    std::optional<int> parseReelNumber (const juce::String& text)
    {
        const auto reading = readWholeNumber (text);

        // A reading of 0 or -2 is refused in the same way as one out of range. The caller tells an
        // empty field from a refused one by looking at the text itself.
        if (reading.outOfRange || reading.value < 1)
            return std::nullopt;

        return reading.value;
    }

    // Infinity would pass the tests for being above zero, so tempo and duration must also be
    // finite. The fields are checked one by one and not against each other: 4 bars of 4/4 at 120
    // bpm lasting 8 s pass, and the same region with 0 bars does not.
    bool isExportReadyRegion (const PreferredMusicalRegion& region)
    {
        return region.bars > 0 && std::isfinite (region.bpm) && region.bpm > 0.0 && region.meterNumerator > 0
               && region.meterDenominator > 0 && std::isfinite (region.durationSeconds) && region.durationSeconds > 0.0;
    }

    // Decides both whether the drag button is enabled and, again, whether the file may be written.
    // Without a selected strategy or option the answer is no before any interpretation is fetched,
    // and a single region that fails rejects the whole segment.
    bool hasExportReadySelectedInterpretation (const SegmentData& segment)
    {
        if (! segment.selectedCueOptimiserStrategy.has_value() && ! segment.selectedPerfectFitOption.has_value())
            return false;

        const auto interpretation = getPreferredInterpretation (segment);

        // The empty list has to be refused here, because the loop below would accept it.
        if (! interpretation.isExportReady || ! interpretation.completeStructure || interpretation.regions.empty()
            || ! std::isfinite (interpretation.durationSeconds) || interpretation.durationSeconds <= 0.0)
            return false;

        for (const auto& region : interpretation.regions)
            if (! isExportReadyRegion (region))
                return false;

        return true;
    }

    juce::String dragToDawInfoTooltip()
    {
        return "Drag to DAW exports the selected musical cue directly to your DAW or desktop as a Standard MIDI File.\n\n"
               "Export options (Tempo Map, Meter Map and Markers) are configured in Settings.\n\n"
               "For your protection, Drag to DAW is only enabled after selecting an export-ready solution using "
               "Perfect Fit or Cue Optimiser.";
    }

    // Draws the chain symbol for a state it is given and never flips that state itself. A click
    // changes the segment in AppState, and the new value comes back through the row's update() and
    // setChained().
    class ChainToggleButton : public juce::Button
    {
    public:
        ChainToggleButton()
            : juce::Button ("Chain Toggle")
        {
            setClickingTogglesState (false);
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
        }

        void setChained (bool shouldBeChained)
        {
            chained = shouldBeChained;
            repaint();
        }

        // Stroking the two rotated links costs far more than copying the kept picture.
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override
        {
            picture.draw (g, getLocalBounds(), PictureKey { chained, highlighted, down },
                          [this, highlighted, down] (juce::Graphics& pictureGraphics)
                          { paintPicture (pictureGraphics, highlighted, down); });
        }

    private:
        void paintPicture (juce::Graphics& g, bool highlighted, bool down) const
        {
            const auto box = getLocalBounds().toFloat().reduced (0.5f);
            const auto base = chained ? theme::accentStrong.withAlpha (highlighted ? 0.24f : 0.18f)
                                      : theme::standaloneStrong.withAlpha (highlighted ? 0.20f : 0.14f);
            const auto outline = chained ? theme::accentGlow.withAlpha (0.55f) : theme::standaloneGlow.withAlpha (0.45f);

            theme::drawPanel (g, box, base.brighter (down ? 0.08f : 0.02f), base.darker (0.18f), outline, 6.0f, 1.0f);

            const auto centre = box.getCentre();
            // Both links go into one path and are stroked together, so the translucent colour of
            // the unlinked state is not laid on twice where they cross.
            juce::Path links;

            // The links are 7.5 wide and start 6.5 apart, so they overlap by 1 and the pair
            // reaches from 7 left to 7 right of the centre. Each is then turned about its own
            // centre by 0.72 radians, about 41 degrees, anticlockwise.
            for (const auto left : { centre.x - 7.0f, centre.x - 0.5f })
            {
                const juce::Rectangle<float> link (left, centre.y - 5.25f, 7.5f, 10.5f);
                juce::Path path;
                path.addRoundedRectangle (link, 3.4f);
                path.applyTransform (juce::AffineTransform::rotation (-0.72f, link.getCentreX(), link.getCentreY()));
                links.addPath (path);
            }

            g.setColour (chained ? theme::text : theme::textMuted.withAlpha (0.92f));
            g.strokePath (links, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        // Holds the state that paintPicture() depends on. Another flag used there must be added
        // here and to the comparison, or the button would go on showing a picture made for the old
        // value.
        struct PictureKey
        {
            bool chained = false, highlighted = false, down = false;

            bool operator== (const PictureKey& other) const
            {
                return chained == other.chained && highlighted == other.highlighted && down == other.down;
            }
        };

        bool chained = false;
        CachedPainting<PictureKey> picture { juce::Image::ARGB };
    };

    // One card of the list. The ListBox hands the same component to different rows while
    // scrolling, so the row keeps just an index and takes everything else from AppState, which
    // must outlive it.
    class SegmentRowComponent : public juce::Component
    {
    public:
        explicit SegmentRowComponent (AppState& state)
            : appState (state)
        {
            // rowIndex is read when the click comes, not when the handler is made, so a reused row
            // toggles the segment it shows at that moment. Until the first update() it is -1 and a
            // click does nothing.
            chainToggle.onClick = [this]
            {
                if (rowIndex >= 0)
                    appState.updateSegment (rowIndex, [] (SegmentData& segment) { segment.isChained = ! segment.isChained; });
            };
            addAndMakeVisible (chainToggle);
        }

        // drawnSelected is wider than the selection of the list: refreshComponentForRow() also
        // passes true for the rows of the active cue.
        void update (int newRowIndex, bool drawnSelected)
        {
            rowIndex = newRowIndex;
            rowSelected = drawnSelected;

            // With an index past the end the toggle keeps its last look, and paint() draws no
            // card.
            if (const auto* segment = segmentShown())
            {
                chainToggle.setChained (segment->isChained);
                chainToggle.setTooltip (segment->isChained ? "Linked cue group segment" : "Single-segment cue");
            }

            repaint();
        }

        void mouseUp (const juce::MouseEvent& event) override
        {
            // A press that began on the card and ends over the toggle does not activate the row;
            // the toggle handles its own clicks.
            if (chainToggle.getBounds().contains (event.getEventRelativeTo (this).getPosition()))
                return;

            if (rowIndex >= 0)
                appState.setActiveIndex (rowIndex);
        }

        void paint (juce::Graphics& g) override
        {
            const auto* segment = segmentShown();

            if (segment == nullptr)
                return;

            CardPicture card;
            card.name = drawnPart (getDisplayCueName (*segment));
            card.metadata = drawnPart (formatCueMetadata (*segment));
            card.primaryTime = formatSegmentPrimaryTime (*segment);
            card.difference = formatSegmentTimeDifference (*segment);
            card.durationMode = segment->isDurationMode;
            card.reverse = isReverseTimelineSegment (*segment);
            card.chained = segment->isChained;
            // Activating another row can change this without any change to the segment itself, so
            // it is asked for at each paint and is part of what the kept picture is compared by.
            card.inActiveCue = appState.isSegmentInActiveCueSelection (rowIndex);
            card.selected = rowSelected;

            // The card is a stack of translucent layers over whatever the list shows below it, so
            // it is kept with its alpha and blended on in one step while nothing it shows changes.
            picture.draw (g, getLocalBounds(), card, [this, &card] (juce::Graphics& pictureGraphics)
                          { paintCard (pictureGraphics, card); });
        }

        void resized() override
        {
            // The toggle ends 11 px before the right edge, which leaves room for the coloured bar
            // that paintCard() draws from 9 to 6 px before it. The card's text ends 53 px before
            // the edge, well clear of the toggle.
            chainToggle.setBounds (getWidth() - 33, (getHeight() - 22) / 2, 22, 22);
        }

    private:
        // Everything a card shows; the card is painted from this alone.
        struct CardPicture
        {
            juce::String name, metadata, primaryTime, difference;
            bool durationMode = false, reverse = false, chained = false, inActiveCue = false, selected = false;

            // A field left out of this comparison would let the card keep its old picture after
            // that field changed.
            bool operator== (const CardPicture& other) const
            {
                return name == other.name && metadata == other.metadata && primaryTime == other.primaryTime
                       && difference == other.difference && durationMode == other.durationMode
                       && reverse == other.reverse && chained == other.chained && inActiveCue == other.inActiveCue
                       && selected == other.selected;
            }
        };

        void paintCard (juce::Graphics& g, const CardPicture& shown) const
        {
            const bool sel = shown.selected;
            const auto card = getLocalBounds().reduced (2, 1);
            juce::Colour top, bottom, outline;

            // The order sets the priority: reverse wins over unlinked, and unlinked over
            // membership of the active cue. An unlinked segment with a negative length thus gets
            // the warning colours. A linked card outside the active cue looks the same here
            // whether selected or not.
            if (shown.reverse)
            {
                top = sel ? theme::warning.brighter (0.08f).withAlpha (0.80f) : theme::warning.withAlpha (0.32f);
                bottom = sel ? theme::warning.withAlpha (0.38f) : theme::warning.darker (0.35f).withAlpha (0.18f);
                outline = theme::warning.withAlpha (sel ? 0.74f : 0.48f);
            }
            else if (! shown.chained)
            {
                top = sel ? theme::standaloneStrong.withAlpha (0.82f) : theme::standalone.withAlpha (0.46f);
                bottom = sel ? theme::standaloneGlow.withAlpha (0.40f) : theme::standaloneStrong.withAlpha (0.22f);
                outline = theme::standaloneGlow.withAlpha (sel ? 0.78f : 0.46f);
            }
            else if (shown.inActiveCue)
            {
                top = theme::accent.withAlpha (sel ? 0.82f : 0.42f);
                bottom = theme::accentStrong.withAlpha (sel ? 0.58f : 0.22f);
                outline = theme::accentGlow.withAlpha (sel ? 0.82f : 0.48f);
            }
            else
            {
                top = theme::accent.withAlpha (0.32f);
                bottom = theme::accentStrong.withAlpha (0.18f);
                outline = theme::accentGlow.withAlpha (0.40f);
            }

            theme::drawPanel (g, card.toFloat(), top, bottom, outline, 8.0f, 1.0f);

            // In a row 64 px high the card is 62 and its text area 50. The name takes 17 and the
            // metadata 14, which leaves 19 for the line of times, so a change to one of these or
            // to the row height must fit the others.
            auto textArea = card.reduced (13, 6).withTrimmedRight (38);

            g.setColour (theme::text);
            g.setFont (theme::headingFont (14.5f));
            g.drawText (shown.name, textArea.removeFromTop (17), juce::Justification::centredLeft, false);

            g.setColour (sel ? theme::textMuted.withAlpha (0.82f) : theme::textDim.withAlpha (0.95f));
            g.setFont (theme::numericFont (11.25f));
            g.drawText (shown.metadata, textArea.removeFromTop (14), juce::Justification::centredLeft, false);

            // In duration mode the length stands alone on the left. Otherwise 80 px on the right
            // are set aside for it first, and the start timecode is fitted into what remains.
            if (shown.durationMode)
            {
                g.setColour (sel ? theme::text.withAlpha (0.78f) : theme::textDim.brighter (0.12f));
                g.setFont (theme::numericFont (12.25f));
                g.drawText (shown.difference, textArea, juce::Justification::centredLeft, false);
            }
            else
            {
                const auto lengthArea = textArea.removeFromRight (80);

                g.setColour (sel ? theme::text.withAlpha (0.82f) : theme::textMuted.withAlpha (0.94f));
                g.setFont (theme::numericFont (12.25f));
                g.drawFittedText (shown.primaryTime, textArea, juce::Justification::centredLeft, 1);

                g.setColour (sel ? theme::textMuted.withAlpha (0.78f) : theme::textDim.withAlpha (0.92f));
                g.setFont (theme::numericFont (11.25f));
                g.drawText (shown.difference, lengthArea, juce::Justification::centredRight, false);
            }

            // The bar follows the same order as the card, reverse before unlinked, but takes no
            // account of the active cue.
            const auto barColour = shown.reverse ? theme::warning : (shown.chained ? theme::accentGlow : theme::standaloneGlow);
            g.setColour (barColour.withAlpha (sel ? 0.92f : 0.58f));
            g.fillRoundedRectangle (static_cast<float> (card.getRight() - 7), static_cast<float> (card.getY() + 10), 3.0f,
                                    static_cast<float> (card.getHeight() - 20), 1.5f);
        }

        // The index is checked on each call, since segments may have been removed after the last
        // update(). The pointer leads into the state's own list, so fetch it again after a change
        // instead of keeping it.
        const SegmentData* segmentShown() const
        {
            const auto& segments = appState.getSegments();
            return rowIndex >= 0 && rowIndex < static_cast<int> (segments.size()) ? &segments[(size_t) rowIndex] : nullptr;
        }

        AppState& appState;
        int rowIndex = -1;
        bool rowSelected = false;
        ChainToggleButton chainToggle;
        CachedPainting<CardPicture> picture { juce::Image::ARGB };
    };
} // namespace

// The state is held by reference and must outlive the panel. It is set before the body runs,
// because the list can ask for its row count as soon as it is given its model.
SegmentListComponent::SegmentListComponent (AppState& state, SendToProjectCallback sendToProject)
    : appState (state), onSendToProject (std::move (sendToProject))
{
    titleLabel.setText ("Segments", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, theme::textDim);
    titleLabel.setFont (theme::headingFont (11.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    timelineTotalLabel.setColour (juce::Label::textColourId, theme::textMuted.withAlpha (0.84f));
    timelineTotalLabel.setFont (theme::numericFont (12.5f));
    timelineTotalLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (timelineTotalLabel);

    for (auto* label : { &timelineTotalTimecodeLabel, &timelineTotalSecondsLabel })
    {
        label->setColour (juce::Label::textColourId, theme::text);
        label->setFont (theme::numericFont (15.5f, juce::Font::bold));
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    segmentListBox.setModel (this);
    // The fixed text heights in paintCard() are laid out for this row height.
    segmentListBox.setRowHeight (64);
    segmentListBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    segmentListBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (segmentListBox);

    styleActionButton (addSegmentButton, false);
    addSegmentButton.onClick = [this] { appState.addSegment(); };
    addAndMakeVisible (addSegmentButton);

    styleActionButton (removeSegmentButton, false);
    removeSegmentButton.onClick = [this] { appState.removeActiveSegment(); };
    addAndMakeVisible (removeSegmentButton);

    styleActionButton (editCueButton, false);
    editCueButton.onClick = [this] { showCueEditor(); };
    addAndMakeVisible (editCueButton);

    styleActionButton (sendToProjectButton, true);
    sendToProjectButton.onClick = [this] { sendActiveSegmentToProject(); };
    addAndMakeVisible (sendToProjectButton);

    styleActionButton (dragToDawButton, false);
    dragToDawButton.onDragStart = [this] { return startDragToDaw(); };
    addAndMakeVisible (dragToDawButton);

    dragToDawInfoButton.setTooltip (dragToDawInfoTooltip());
    addAndMakeVisible (dragToDawInfoButton);

    removeStaleTemporaryDragFiles();
    // Comes last, when the widgets are set up, so that the panel shows the current state from the
    // start.
    refresh();
}

SegmentListComponent::~SegmentListComponent() = default;

void SegmentListComponent::refresh()
{
    // Has to come before selectRow(), because a ListBox selects only rows within the count it last
    // read. After adding a segment, the new last row could not be selected otherwise.
    segmentListBox.updateContent();
    // Scrolls to the active row and deselects the others. If this changes the selection,
    // selectedRowsChanged() passes the same index back to the state.
    segmentListBox.selectRow (appState.getActiveIndex(), false, true);

    timelineTotalLabel.setText ("TIMELINE TOTAL", juce::dontSendNotification);
    timelineTotalTimecodeLabel.setText (appState.getTotalTimelineText(), juce::dontSendNotification);
    timelineTotalSecondsLabel.setText (engine::formatSeconds (appState.getTotalTimelineSeconds(), 3),
                                       juce::dontSendNotification);

    const auto count = appState.getSegments().size();
    // Enabled from two segments up, so this button cannot take away the last one.
    removeSegmentButton.setEnabled (count > 1);
    editCueButton.setEnabled (count > 0);
    sendToProjectButton.setEnabled (count > 0);

    refreshDragToDawState();
}

void SegmentListComponent::resized()
{
    auto area = getLocalBounds().reduced (16, 18);

    titleLabel.setBounds (area.removeFromTop (18));
    area.removeFromTop (12);

    // The rows below use 18 + 28 + 8 + 28 + 7 + 28 + 8 + 30 = 155 of these 170 px, and the list
    // gets all the height above them. A new row needs this number raised.
    auto bottom = area.removeFromBottom (170);
    segmentListBox.setBounds (area);

    timelineTotalLabel.setBounds (bottom.removeFromTop (18));

    auto totals = bottom.removeFromTop (28);
    // A width of 252 gives two halves of 120 with a gap of 12. In a very narrow panel each half
    // asks for 40, and removeFromLeft() hands out no more than is left.
    const auto half = juce::jmax (40, (totals.getWidth() - 12) / 2);
    timelineTotalTimecodeLabel.setBounds (totals.removeFromLeft (half));
    totals.removeFromLeft (12);
    timelineTotalSecondsLabel.setBounds (totals.removeFromLeft (half));

    bottom.removeFromTop (8);
    auto firstRow = bottom.removeFromTop (28);
    const auto buttonWidth = (firstRow.getWidth() - 8) / 2;
    addSegmentButton.setBounds (firstRow.removeFromLeft (buttonWidth));
    firstRow.removeFromLeft (8);
    removeSegmentButton.setBounds (firstRow);

    bottom.removeFromTop (7);
    auto secondRow = bottom.removeFromTop (28);
    // Takes the width worked out for the first row, so the two rows of buttons line up.
    editCueButton.setBounds (secondRow.removeFromLeft (buttonWidth));
    secondRow.removeFromLeft (8);
    sendToProjectButton.setBounds (secondRow);

    bottom.removeFromTop (8);
    dragToDawButton.setBounds (bottom.removeFromTop (30));

    // The information button lies inside the drag button, 4 px from its right edge. The two are
    // siblings, so it must be in front to be seen and to receive the mouse for its tooltip; false
    // leaves the keyboard focus alone.
    dragToDawInfoButton.setBounds (dragToDawButton.getRight() - 20, dragToDawButton.getY() + 2, 16, 16);
    dragToDawInfoButton.toFront (false);
}

int SegmentListComponent::getNumRows()
{
    return static_cast<int> (appState.getSegments().size());
}

// ListBoxModel requires this method, but each row paints itself through the component from
// refreshComponentForRow(), so there is nothing to draw here.
void SegmentListComponent::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

// The ListBox owns the component returned here and passes it in again for reuse. One that is not
// handed back must be deleted by this method, and deleting null, as for a new row, does nothing.
juce::Component* SegmentListComponent::refreshComponentForRow (int rowNumber, bool isRowSelected,
                                                                juce::Component* existingComponentToUpdate)
{
    auto* row = dynamic_cast<SegmentRowComponent*> (existingComponentToUpdate);

    if (row == nullptr)
    {
        delete existingComponentToUpdate;
        row = new SegmentRowComponent (appState);
    }

    // All rows of the active cue are drawn as selected, while the list itself has just the active
    // row selected.
    row->update (rowNumber, isRowSelected || appState.isSegmentInActiveCueSelection (rowNumber));
    return row;
}

// Also carries keyboard movement in the list to the state. A value of -1 means that no row is
// selected, and the active index then stays as it is.
void SegmentListComponent::selectedRowsChanged (int lastRowSelected)
{
    if (lastRowSelected >= 0)
        appState.setActiveIndex (lastRowSelected);
}

// Sends all segments of the active cue, not just the active row, and does nothing when no callback
// was given.
void SegmentListComponent::sendActiveSegmentToProject()
{
    if (onSendToProject != nullptr)
        onSendToProject (appState.getActiveCueSegments());
}

void SegmentListComponent::showCueEditor()
{
    const auto index = appState.getActiveIndex();
    const auto& segments = appState.getSegments();

    if (index < 0 || index >= static_cast<int> (segments.size()))
        return;

    // Used only to fill the dialog. The handler below captures its own copies of the shown texts,
    // because the segment list may have changed by the time the dialog is answered.
    const auto& segment = segments[(size_t) index];

    auto window = std::make_unique<juce::AlertWindow> ("Edit Cue", "Cue metadata for the selected calculator segment.",
                                                       juce::MessageBoxIconType::NoIcon, this);
    // A text too long for a field is shown in part and not edited; what comes back for it is the
    // stored text.
    const BoundedText shownName (getDisplayCueName (segment).toStdString(), BoundedTextEditor::maxWholeChars);
    const BoundedText shownNumber (segment.cueNumber.toStdString(), BoundedTextEditor::maxWholeChars);
    window->addTextEditor ("cueName", shownName.getShownText(), "Cue Name", false);
    window->addTextEditor ("cueNumber", shownNumber.getShownText(), "Cue Number", false);
    BoundedTextEditor::prepareDialogField (*window->getTextEditor ("cueName"), shownName);
    BoundedTextEditor::prepareDialogField (*window->getTextEditor ("cueNumber"), shownNumber);
    // An empty field stands for no reel, both here and when the dialog is read back.
    window->addTextEditor ("reelNumber", segment.hasReelNumber ? juce::String (segment.reelNumber) : juce::String(),
                           "Reel", false);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));

    desktopServices().showDialog (std::move (window),
                                  [safe = juce::Component::SafePointer<SegmentListComponent> (this), shownName,
                                   shownNumber] (int result, juce::AlertWindow& dialog)
    {
        auto* panel = safe.getComponent();

        // The panel may be gone before the dialog is answered, which the safe pointer reports as
        // null. Any result but 1, the value of the Save button, leaves the cue unchanged.
        if (panel == nullptr || result != 1)
            return;

        // BoundedText was built from UTF-8 text, so its result is turned back into a juce::String
        // as UTF-8 with its length in bytes; accented letters would be garbled otherwise.
        const auto whole = [&dialog] (const BoundedText& shown, const juce::String& editorName)
        {
            const auto text = shown.storedTextFor (dialog.getTextEditorContents (editorName));
            return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
        };

        const auto name = whole (shownName, "cueName").trim();

        // Both checks come before the update, so a refused name or reel leaves all the metadata as
        // it was.
        if (name.isEmpty())
        {
            desktopServices().showMessage (MessageIcon::warning, "Cue Name", "Cue name cannot be empty.", nullptr);
            return;
        }

        const auto reelText = dialog.getTextEditorContents ("reelNumber").trim();
        const auto reel = parseReelNumber (reelText);

        // Empty text is accepted and passed on as an empty reel, while "abc" is text without a
        // number and is refused. "3x" is accepted and stored as "3".
        if (reelText.isNotEmpty() && ! reel.has_value())
        {
            desktopServices().showMessage (MessageIcon::warning, "Reel Number", "Reel number must be a positive number.",
                                           nullptr);
            return;
        }

        panel->appState.updateActiveCueMetadata (name, whole (shownNumber, "cueNumber").trim(),
                                                 reel.has_value() ? juce::String (*reel) : juce::String());
    });
}

// Besides enabling the button this puts back its usual tooltip, which a failed drag had replaced
// with the failure message.
void SegmentListComponent::refreshDragToDawState()
{
    const bool ready = canDragActiveCueToDaw();
    dragToDawButton.setEnabled (ready);
    dragToDawButton.setAlpha (ready ? 1.0f : 0.44f);
    dragToDawButton.setTooltip (ready ? dragReadyTooltip : dragNotReadyTooltip);
}

// The file covers the whole active cue, so one segment that is not ready blocks the drag. An empty
// cue is refused first, as the loop would let it through.
bool SegmentListComponent::canDragActiveCueToDaw() const
{
    const auto segments = appState.getActiveCueSegments();

    if (segments.empty())
        return false;

    for (const auto& segment : segments)
        if (! hasExportReadySelectedInterpretation (segment))
            return false;

    return true;
}

// Returns a default juce::File when no file can be made, which startDragToDaw() tests for. The
// checks of canDragActiveCueToDaw() are made again because an edit committed just before may have
// changed the segments after the button was enabled.
juce::File SegmentListComponent::createTemporaryMidiFile() const
{
    const auto segments = appState.getActiveCueSegments();

    if (segments.empty())
        return {};

    for (const auto& segment : segments)
        if (! hasExportReadySelectedInterpretation (segment))
            return {};

    const auto conversion = SegmentToCueConverter().convert (segments);

    if (! conversion.succeeded())
        return {};

    return writeTemporaryTempoMap (conversion.cue, "Quorvel_Cue_");
}

bool SegmentListComponent::startDragToDaw()
{
    // The pending edit goes first so that the file contains what the user typed last. If it cannot
    // be committed, the drag is called off and the tooltip stays; with no callback set there is
    // nothing to commit.
    if (commitPendingEdit != nullptr && ! commitPendingEdit())
        return false;

    const auto file = createTemporaryMidiFile();

    if (file == juce::File())
    {
        dragToDawButton.setTooltip (dragFailedTooltip);
        return false;
    }

    return dragTemporaryFileOut (file, dragToDawButton);
}

} // namespace quorvel
