/*
 * Tests the segment list panel on a real AppState, with a recording desktop taking the dialogs and
 * messages. A test edits the state directly or clicks a button, pumps the message queue so that
 * posted work runs, refreshes the panel, and then reads back buttons, labels, row pixels or the
 * state itself. Lists handed to the send callback collect in a vector. The Edit Cue tests also
 * type into the captured dialog and answer it, then check which segments changed or which warning
 * was raised.
 */
#include "ui/calculator/SegmentListComponent.h"
#include "ui/BoundedTextEditor.h"

#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    using Desktop = testing::RecordingDesktopServices;

    class SegmentListTest : public ::testing::Test
    {
    protected:
        SegmentListTest()
        {
            // The layout test derives its rectangles from this size, so changing it here means
            // reworking them.
            panel.setSize (360, 760);
        }

        juce::Button& button (const juce::String& text)
        {
            // The search covers the panel only; buttons of a dialog have to be looked up in the
            // window of its request.
            auto* found = testing::findButton (panel, text);
            EXPECT_NE (found, nullptr) << text;
            return *found;
        }

        juce::ListBox& listBox() { return *testing::findFirst<juce::ListBox> (panel); }

        juce::StringArray labelTexts()
        {
            juce::StringArray texts;
            // The predicate lets through labels only, which is what the static_cast in the loop
            // body relies on.
            for (auto* c : testing::findDescendants (panel, [] (juce::Component& c) { return dynamic_cast<juce::Label*> (&c) != nullptr; }))
                texts.add (static_cast<juce::Label*> (c)->getText());
            return texts;
        }

        juce::Component& row (int index)
        {
            // Refreshing first brings the row up to date with the state. The list box has
            // components only for rows in view, so the index must be one that fits the panel's
            // height.
            panel.refresh();
            auto* component = listBox().getComponentForRowNumber (index);
            EXPECT_NE (component, nullptr) << index;
            return *component;
        }

        // Clicks a button the way the toolkit does, then lets posted answers and broadcasts run.
        void click (const juce::String& text)
        {
            // triggerClick only posts the click, so the button's handler does not run until the
            // pump that follows.
            button (text).triggerClick();
            Desktop::pumpMessages();
        }

        void edit (int index, std::function<void (SegmentData&)> change)
        {
            // This goes straight to the state and neither pumps nor refreshes. A test that reads
            // the panel afterwards must refresh it, or fetch the row through row(), which does so.
            state.updateSegment (index, std::move (change));
        }

        // The order of these members matters. The desktop is installed before the panel exists,
        // and the panel refers to the state while its callback writes to sent, so both must be
        // built before it and destroyed after it.
        Desktop desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        AppState state;
        std::vector<std::vector<SegmentData>> sent;
        SegmentListComponent panel { state, [this] (const std::vector<SegmentData>& segments) { sent.push_back (segments); } };
    };
} // namespace

TEST_F (SegmentListTest, ButtonsReadUpperCaseAndRemoveNeedsTwoSegments)
{
    for (const auto* text : { "ADD SEGMENT", "REMOVE", "EDIT CUE", "SEND TO PROJECT", "DRAG TO DAW" })
        EXPECT_NE (testing::findButton (panel, text), nullptr) << text;

    // A new state holds one segment, which may not be removed. Adding a second enables the button,
    // and removing it disables the button again.
    EXPECT_FALSE (button ("REMOVE").isEnabled());
    EXPECT_TRUE (button ("ADD SEGMENT").isEnabled());
    EXPECT_TRUE (button ("EDIT CUE").isEnabled());
    EXPECT_TRUE (button ("SEND TO PROJECT").isEnabled());

    click ("ADD SEGMENT");
    panel.refresh();
    EXPECT_EQ (state.getSegments().size(), 2u);
    EXPECT_TRUE (button ("REMOVE").isEnabled());

    click ("REMOVE");
    panel.refresh();
    EXPECT_EQ (state.getSegments().size(), 1u);
    EXPECT_FALSE (button ("REMOVE").isEnabled());

    // Only Send To Project wears the primary colours.
    EXPECT_EQ (button ("SEND TO PROJECT").findColour (juce::TextButton::buttonColourId), theme::accentStrong.withAlpha (0.78f));
    EXPECT_EQ (button ("EDIT CUE").findColour (juce::TextButton::buttonColourId), theme::input.withAlpha (0.94f));
}

TEST_F (SegmentListTest, TotalsShowTheTimelineInSecondsAndTimecode)
{
    EXPECT_TRUE (labelTexts().contains ("TIMELINE TOTAL"));
    EXPECT_TRUE (labelTexts().contains ("10.000 s")) << labelTexts().joinIntoString ("|");
    EXPECT_TRUE (labelTexts().contains ("00:00:10:00")) << labelTexts().joinIntoString ("|");

    // The segment starts at zero, so its end is also the total: 1 min 35 s is 95 s, and 12 frames
    // count as half a second at 24 frames per second, giving 95.500 s.
    edit (0, [] (SegmentData& s) { s.endTimecode = "00:01:35:12"; });
    panel.refresh();
    EXPECT_TRUE (labelTexts().contains ("95.500 s")) << labelTexts().joinIntoString ("|");
    EXPECT_TRUE (labelTexts().contains ("00:01:35:12")) << labelTexts().joinIntoString ("|");
}

TEST_F (SegmentListTest, LayoutFollowsTheFixedRows)
{
    // 360 x 760: working area x 16, y 18, 328 x 724; bottom block from y 572.
    EXPECT_EQ (listBox().getBounds(), juce::Rectangle<int> (16, 48, 328, 524));
    // The two columns fill the working width: 160 + 8 + 160 = 328.
    EXPECT_EQ (button ("ADD SEGMENT").getBounds(), juce::Rectangle<int> (16, 626, 160, 28));
    EXPECT_EQ (button ("REMOVE").getBounds(), juce::Rectangle<int> (184, 626, 160, 28));
    EXPECT_EQ (button ("EDIT CUE").getBounds(), juce::Rectangle<int> (16, 661, 160, 28));
    EXPECT_EQ (button ("SEND TO PROJECT").getBounds(), juce::Rectangle<int> (184, 661, 160, 28));
    EXPECT_EQ (button ("DRAG TO DAW").getBounds(), juce::Rectangle<int> (16, 697, 328, 30));

    // The info button is labelled with the Unicode information sign, so it is found by that
    // character.
    const auto info = juce::String::charToString (static_cast<juce::juce_wchar> (0x2139));
    EXPECT_EQ (button (info).getBounds(), juce::Rectangle<int> (324, 699, 16, 16));
    // The info button lies inside the bounds of DRAG TO DAW (x 324 to 340 within 16 to 344). It
    // has to be the last child, and so the frontmost, or the larger button would cover it and take
    // its clicks.
    EXPECT_EQ (panel.getIndexOfChildComponent (&button (info)), panel.getNumChildComponents() - 1);
}

TEST_F (SegmentListTest, RowCardsAreColouredByRoleSelectionAndActiveCue)
{
    // Segments: 0 and 1 chained, 2 single, 3 reversed (ends 2.5 s before it starts).
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    edit (0, [] (SegmentData& s) { s.isChained = true; });
    edit (1, [] (SegmentData& s) { s.isChained = true; });
    edit (3, [] (SegmentData& s) { s.startTimecode = "00:00:10:00"; s.endTimecode = "00:00:07:12"; });

    // What tells one kind of card from another: the body's upper and lower colours, its outline
    // and the side bar.
    struct Colours
    {
        juce::Colour top, bottom, outline, bar;
    };
    const auto warning = Colours { theme::warning.withAlpha (0.32f), theme::warning.darker (0.35f).withAlpha (0.18f),
                                   theme::warning.withAlpha (0.48f), theme::warning.withAlpha (0.58f) };
    const auto warningSelected = Colours { theme::warning.brighter (0.08f).withAlpha (0.80f), theme::warning.withAlpha (0.38f),
                                           theme::warning.withAlpha (0.74f), theme::warning.withAlpha (0.92f) };
    const auto single = Colours { theme::standalone.withAlpha (0.46f), theme::standaloneStrong.withAlpha (0.22f),
                                  theme::standaloneGlow.withAlpha (0.46f), theme::standaloneGlow.withAlpha (0.58f) };
    const auto singleSelected = Colours { theme::standaloneStrong.withAlpha (0.82f), theme::standaloneGlow.withAlpha (0.40f),
                                          theme::standaloneGlow.withAlpha (0.78f), theme::standaloneGlow.withAlpha (0.92f) };
    const auto chainActive = Colours { theme::accent.withAlpha (0.82f), theme::accentStrong.withAlpha (0.58f),
                                       theme::accentGlow.withAlpha (0.82f), theme::accentGlow.withAlpha (0.92f) };
    const auto chainIdle = Colours { theme::accent.withAlpha (0.32f), theme::accentStrong.withAlpha (0.18f),
                                     theme::accentGlow.withAlpha (0.40f), theme::accentGlow.withAlpha (0.58f) };

    // Each case makes the segment at active the active one, then checks the card at rowIndex. The
    // same row appears under different active segments because its look depends on both.
    struct Case
    {
        int active;
        int rowIndex;
        Colours expected;
    };
    const Case cases[] = {
        { 0, 0, chainActive },    // the selected row of the active cue
        { 0, 1, chainActive },    // chained beside the active chained segment: drawn selected
        { 0, 2, single },
        { 0, 3, warning },
        { 2, 0, chainIdle },      // chained rows dim while a single segment is active
        { 2, 2, singleSelected },
        { 3, 3, warningSelected },
        { 3, 1, chainIdle },
    };

    for (const auto& c : cases)
    {
        // The active index must be set before row() is called, since the refresh in there is what
        // carries it to the cards.
        state.setActiveIndex (c.active);
        auto& rowComponent = row (c.rowIndex);
        const auto width = rowComponent.getWidth();
        const auto height = rowComponent.getHeight();
        ASSERT_EQ (height, 64);

        // The same card painted from the expected colours, with the side bar on it.
        juce::Image expected (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (expected);
            // The card colours are translucent, so what lies beneath shows through and the
            // expected picture needs a filled ground too.
            g.fillAll (theme::background);
            const auto card = juce::Rectangle<int> (0, 0, width, height).reduced (2, 1);
            theme::drawPanel (g, card.toFloat(), c.expected.top, c.expected.bottom, c.expected.outline, 8.0f, 1.0f);
            g.setColour (c.expected.bar);
            // For a row of width W the card ends at W - 2, so the 3 pixel wide bar covers columns
            // W - 9 to W - 7 and the sample at W - 8 hits its middle. Its height is 62 - 20 = 42.
            g.fillRoundedRectangle (static_cast<float> (card.getRight() - 7), static_cast<float> (card.getY() + 10), 3.0f,
                                    static_cast<float> (card.getHeight() - 20), 1.5f);
        }

        const auto painted = testing::paintOnGround (rowComponent);
        const auto label = "active " + juce::String (c.active) + " row " + juce::String (c.rowIndex);

        // Card body above and below the texts, its outline, and the side bar.
        for (const auto& point : { juce::Point<int> (width / 2, 4), juce::Point<int> (width / 2, 59),
                                   juce::Point<int> (2, height / 2), juce::Point<int> (width - 8, height / 2) })
            EXPECT_LE (testing::colourDistance (painted.getPixelAt (point.x, point.y), expected.getPixelAt (point.x, point.y)), 3)
                << label << " at " << point.toString();
    }
}

TEST_F (SegmentListTest, RowTexts)
{
    click ("ADD SEGMENT");
    edit (0, [] (SegmentData& s) { s.cueName = "  Main Title  "; s.cueNumber = " 1M3 "; s.hasReelNumber = true; s.reelNumber = 2; });
    edit (1, [] (SegmentData& s) { s.cueName = "   "; s.cueNumber = "  "; s.startTimecode = "00:00:10:00"; s.endTimecode = "00:00:07:12"; });

    // The drawn text is matched without spaces, so "Main Title" becomes "MainTitle", and cue
    // number 1M3 followed by the tag of reel 2 reads "1M3R2".
    const auto first = testing::drawnText (row (0));
    EXPECT_TRUE (first.contains ("MainTitle")) << first;
    EXPECT_TRUE (first.contains ("1M3R2")) << first;
    EXPECT_TRUE (first.contains ("00:00:00:00")) << first;
    EXPECT_TRUE (first.contains ("10.000s")) << first;

    const auto second = testing::drawnText (row (1));
    EXPECT_TRUE (second.startsWith ("Segment2")) << second;   // a blank cue name shows the segment's name
    EXPECT_TRUE (second.contains ("Cuenameandnumbernotset")) << second;
    // The end, 7 s and 12 frames, is 7.5 s; less the start at 10 s that gives -2.5 s. A reversed
    // segment shows its negative length instead of zero.
    EXPECT_TRUE (second.contains ("-2.500s")) << second;

    // A reel stored as 0 reads R1; a duration-mode segment shows its length alone.
    edit (1, [] (SegmentData& s) { s.hasReelNumber = true; s.reelNumber = 0; s.isDurationMode = true; s.durationSeconds = 12.25; });
    const auto third = testing::drawnText (row (1));
    EXPECT_TRUE (third.contains ("R1")) << third;
    EXPECT_TRUE (third.contains ("12.250s")) << third;
    // Start and end timecodes contain colons, so finding none proves that neither is drawn.
    EXPECT_FALSE (third.contains (":")) << third;
}

TEST_F (SegmentListTest, RowClicksActivateAndToggleClicksChain)
{
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    state.setActiveIndex (0);

    auto& second = row (1);
    auto* toggle = testing::findFirst<juce::Button> (second);
    ASSERT_NE (toggle, nullptr);
    // The toggle is centred in the 64 pixel row: (64 - 22) / 2 = 21.
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (second.getWidth() - 33, 21, 22, 22));
    EXPECT_EQ (toggle->getTooltip(), "Single-segment cue");

    // Press on the card, release over the toggle: nothing.
    second.mouseUp (testing::mouseEventAt (second, toggle->getBounds().getCentre(), { 20, 20 }));
    EXPECT_EQ (state.getActiveIndex(), 0);

    // The toggle flips its own segment and leaves the active one.
    toggle->triggerClick();
    Desktop::pumpMessages();
    EXPECT_TRUE (state.getSegments()[1].isChained);
    EXPECT_EQ (state.getActiveIndex(), 0);
    // Called for its refresh alone, which updates the tooltip. The test keeps using second and
    // toggle afterwards, so it relies on the list updating the row's component in place.
    row (1);
    EXPECT_EQ (toggle->getTooltip(), "Linked cue group segment");

    // Here press and release are both on the card, away from the toggle, and that makes the
    // segment active.
    second.mouseUp (testing::mouseEventAt (second, { 20, 20 }));
    EXPECT_EQ (state.getActiveIndex(), 1);
}

TEST_F (SegmentListTest, KeptCardsMatchAFreshListAfterEveryChange)
{
    // Rows keep their pictures between paints; after each change the kept list must paint exactly
    // what a list built afresh on the same state paints.
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    // All three rows must still have a component at this height, as compare stops with a failure
    // on a missing one.
    panel.setSize (360, 460);

    // Takes the list as a parameter because it serves both the kept panel and the fresh list
    // inside compare.
    const auto chainToggleOf = [] (juce::Component& list, int rowIndex)
    {
        auto* listBoxOfList = testing::findFirst<juce::ListBox> (list);
        auto* rowComponent = listBoxOfList->getComponentForRowNumber (rowIndex);
        return rowComponent == nullptr ? nullptr : testing::findFirst<juce::Button> (*rowComponent);
    };

    // Paints every row of the kept panel and of a fresh list and demands identical pixels.
    // Hovering belongs to the button and not to the AppState, so a fresh list cannot pick it up;
    // hoverFirstToggle sets it there by hand to match what the caller did to the panel.
    const auto compare = [&] (float scale, const char* step, bool hoverFirstToggle = false)
    {
        panel.refresh();
        // Built anew for each comparison and dropped at its end, so it cannot carry a picture over
        // from an earlier step.
        SegmentListComponent fresh (state, {});
        fresh.setSize (panel.getWidth(), panel.getHeight());

        if (hoverFirstToggle)
            chainToggleOf (fresh, 0)->setState (juce::Button::buttonOver);

        const auto paintScaled = [scale] (juce::Component& component)
        {
            juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                               juce::roundToInt ((float) component.getHeight() * scale), true);
            juce::Graphics g (image);
            // The transform is set before anything is drawn, so the ground and the component both
            // scale with the image: at 2.0 each unit of the component covers two pixels each way.
            g.addTransform (juce::AffineTransform::scale (scale));
            testing::fillVariedGround (g, component.getLocalBounds());
            component.paintEntireComponent (g, true);
            return image;
        };

        auto& keptRows = *testing::findFirst<juce::ListBox> (panel);
        auto& freshRows = *testing::findFirst<juce::ListBox> (fresh);

        for (int index = 0; index < static_cast<int> (state.getSegments().size()); ++index)
        {
            auto* kept = keptRows.getComponentForRowNumber (index);
            auto* built = freshRows.getComponentForRowNumber (index);
            ASSERT_TRUE (kept != nullptr && built != nullptr) << step << " row " << index;

            const auto difference = testing::largestChannelDifference (paintScaled (*kept), paintScaled (*built));
            EXPECT_EQ (difference.largest, 0) << step << " row " << index << " at scale " << scale << ", " << difference.where;
        }
    };

    compare (1.0f, "first paint");
    // Nothing has changed since the first paint, so this step checks the pictures the rows have
    // kept.
    compare (1.0f, "second paint");

    edit (0, [] (SegmentData& s) { s.cueName = "Main Title"; s.cueNumber = "1M1"; });
    compare (1.0f, "cue renamed");

    // The cue number stays 1M1 and the name gains one letter, so a row that missed a change in the
    // name alone would show its old picture.
    edit (0, [] (SegmentData& s) { s.cueName = "Main Titles"; });
    compare (1.0f, "only the cue name changed");

    edit (1, [] (SegmentData& s) { s.isChained = true; });
    compare (1.0f, "second segment chained");

    state.setActiveIndex (2);
    compare (1.0f, "third segment active");

    edit (2, [] (SegmentData& s) { s.endTimecode = "00:00:04:00"; s.startTimecode = "00:00:06:00"; });
    compare (1.0f, "third segment reversed");

    chainToggleOf (panel, 0)->setState (juce::Button::buttonOver);
    compare (1.0f, "pointer over the first chain toggle", true);
    // The hover has to be cleared, as the fresh lists of the later steps are built without it.
    chainToggleOf (panel, 0)->setState (juce::Button::buttonNormal);

    panel.setSize (300, 460);
    compare (1.0f, "narrower");
    compare (2.0f, "double scale");
    // Returning to 1.0 catches a row that goes on using the picture made for double scale.
    compare (1.0f, "back to single scale");
}

TEST_F (SegmentListTest, ArrowKeysMoveTheActiveSegment)
{
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    state.setActiveIndex (0);
    // The list box moves from its own selected row, so the selection must match the active index
    // before a key is pressed.
    panel.refresh();
    Desktop::pumpMessages();

    listBox().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (state.getActiveIndex(), 1);

    // A refresh after the key press must leave both the selection and the active index where the
    // key put them.
    panel.refresh();
    EXPECT_EQ (listBox().getSelectedRow(), 1);
    EXPECT_EQ (state.getActiveIndex(), 1);

    listBox().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (state.getActiveIndex(), 0);
}

TEST_F (SegmentListTest, SendToProjectHandsOverTheActiveCue)
{
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    edit (0, [] (SegmentData& s) { s.isChained = true; });
    edit (2, [] (SegmentData& s) { s.isChained = true; });

    // Segment 2 is not chained, so it is sent alone. With Segment 3 active, the chained Segment 1
    // goes too, in list order, although the single segment between them is left out.
    state.setActiveIndex (1);
    click ("SEND TO PROJECT");
    state.setActiveIndex (2);
    click ("SEND TO PROJECT");

    ASSERT_EQ (sent.size(), 2u);
    ASSERT_EQ (sent[0].size(), 1u);
    EXPECT_EQ (sent[0][0].name, "Segment 2");
    ASSERT_EQ (sent[1].size(), 2u);
    EXPECT_EQ (sent[1][0].name, "Segment 1");
    EXPECT_EQ (sent[1][1].name, "Segment 3");

    // Without a callback nothing happens.
    SegmentListComponent silent (state, {});
    testing::findButton (silent, "SEND TO PROJECT")->triggerClick();
    Desktop::pumpMessages();
    EXPECT_EQ (sent.size(), 2u);
}

// Adds the steps of an Edit Cue session to the list fixture: open the dialog, fill in its fields,
// answer it and read the warning that may follow.
class EditCueTest : public SegmentListTest
{
protected:
    EditCueTest() { testing::ensureHeadlessMonitor(); }

    // Opens Edit Cue, types into its fields and answers it.
    Desktop::Request& openEditor()
    {
        click ("EDIT CUE");
        // The desktop records dialogs and messages as separate kinds, so an earlier warning is not
        // mistaken for the dialog.
        auto* request = desktop.lastOf (Desktop::Kind::dialog);
        EXPECT_NE (request, nullptr);
        return *request;
    }

    // Replaces all three fields, then answers: 1 is Save and 0 is Cancel. The texts must be in
    // place before the answer, which is what triggers the save.
    void saveWith (const juce::String& name, const juce::String& number, const juce::String& reel, int answer = 1)
    {
        auto& request = openEditor();
        request.window->getTextEditor ("cueName")->setText (name);
        request.window->getTextEditor ("cueNumber")->setText (number);
        request.window->getTextEditor ("reelNumber")->setText (reel);
        desktop.answer (answer);
    }

    // Joins title and message, so "Cue Name: Cue name cannot be empty." has the title "Cue Name".
    // It returns the newest message of the whole test, even one from an earlier save, so callers
    // also need to check that the count went up.
    juce::String lastWarning() const
    {
        auto* warning = desktop.lastOf (Desktop::Kind::message);
        return warning == nullptr ? juce::String() : warning->title + ": " + warning->message;
    }
};

TEST_F (EditCueTest, DialogShowsTheSegmentsCueMetadata)
{
    edit (0, [] (SegmentData& s) { s.cueName = "  "; s.cueNumber = " 2M1 "; s.hasReelNumber = true; s.reelNumber = 4; });

    auto& request = openEditor();
    ASSERT_NE (request.window, nullptr);
    EXPECT_EQ (request.title, "Edit Cue");
    // A blank cue name is replaced by the segment's own name, while the cue number appears with
    // its spaces; these are trimmed on saving, as SaveChecksNameAndReel shows.
    EXPECT_EQ (request.window->getTextEditorContents ("cueName"), "Segment 1");
    EXPECT_EQ (request.window->getTextEditorContents ("cueNumber"), " 2M1 ");
    EXPECT_EQ (request.window->getTextEditorContents ("reelNumber"), "4");
    EXPECT_EQ (request.window->getNumButtons(), 2);

    // Escape answers Cancel (0), Return answers Save (1).
    auto* cancel = testing::findButton (*request.window, "Cancel");
    auto* save = testing::findButton (*request.window, "Save");
    ASSERT_NE (cancel, nullptr);
    ASSERT_NE (save, nullptr);
    EXPECT_TRUE (cancel->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (save->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
}

// A name too long for the dialog's field is shown in part and cannot be edited there: saving keeps
// it exactly, with the other fields' edits.
TEST_F (EditCueTest, ALongNameIsShownInPartAndSavedAsItWas)
{
    const auto name = juce::String::repeatedString ("x", 100000);
    edit (0, [&name] (SegmentData& s) { s.cueName = name; s.cueNumber = "1M1"; });

    auto& request = openEditor();
    auto* nameField = request.window->getTextEditor ("cueName");
    ASSERT_NE (nameField, nullptr);
    EXPECT_LE (nameField->getTotalNumChars(), BoundedTextEditor::maxWholeChars + 1);
    EXPECT_TRUE (nameField->isReadOnly());
    EXPECT_TRUE (nameField->getTooltip().startsWith ("Only the first 4,096 of 100,000 characters"));

    nameField->setCaretPosition (0);
    // Whatever this does to the field, the save must not write the field back, or the stored name
    // of 100,000 characters would shrink to the part shown.
    nameField->insertTextAtCaret ("Main ");
    request.window->getTextEditor ("cueNumber")->setText ("1M2", false);
    desktop.answer (1);

    EXPECT_EQ (state.getSegments()[0].cueName, name);
    EXPECT_EQ (state.getSegments()[0].cueNumber, "1M2");
}

TEST_F (EditCueTest, SaveChecksNameAndReel)
{
    // A null savedName marks a case that must leave the segment untouched, whether it was refused
    // or cancelled.
    struct Case
    {
        const char* name;
        const char* number;
        const char* reel;
        int answer;
        const char* warning;   // empty: saved
        const char* savedName;
        const char* savedNumber;
        bool hasReel;
        int savedReel;
    };
    // Leading digits are enough, so "3x" saves reel 3, while "abc" has none and is refused. An
    // empty reel is valid and means the segment has no reel number. 2147483647 is the largest
    // 32-bit int; one more is refused instead of wrapping to a negative number.
    const Case cases[] = {
        { "  Opening  ", " 1M1 ", "3", 1, "", "Opening", "1M1", true, 3 },
        { "Opening", "", "3x", 1, "", "Opening", "", true, 3 },
        { "Opening", "1M1", "", 1, "", "Opening", "1M1", false, 1 },
        { "Opening", "1M1", " 12 ", 1, "", "Opening", "1M1", true, 12 },
        { "   ", "1M1", "3", 1, "Cue Name: Cue name cannot be empty.", nullptr, nullptr, false, 0 },
        { "Opening", "1M1", "0", 1, "Reel Number: Reel number must be a positive number.", nullptr, nullptr, false, 0 },
        { "Opening", "1M1", "-2", 1, "Reel Number: Reel number must be a positive number.", nullptr, nullptr, false, 0 },
        { "Opening", "1M1", "abc", 1, "Reel Number: Reel number must be a positive number.", nullptr, nullptr, false, 0 },
        { "Opening", "1M1", "2147483648", 1, "Reel Number: Reel number must be a positive number.", nullptr, nullptr, false, 0 },
        { "Opening", "1M1", "99999999999999999999", 1, "Reel Number: Reel number must be a positive number.", nullptr, nullptr, false, 0 },
        { "Opening", "1M1", "2147483647", 1, "", "Opening", "1M1", true, 2147483647 },
        { "Opening", "1M1", "3", 0, "", nullptr, nullptr, false, 0 },   // Cancel
    };

    for (const auto& c : cases)
    {
        // This has to be a copy: the cases run on the same segment one after another, so a refused
        // save is compared with what the last accepted one left behind.
        const auto before = state.getSegments()[0];
        const auto warningsBefore = desktop.requestsOf (Desktop::Kind::message).size();

        saveWith (c.name, c.number, c.reel, c.answer);
        const auto& after = state.getSegments()[0];
        const auto label = juce::String (c.name) + "|" + c.number + "|" + c.reel;

        if (juce::String (c.warning).isNotEmpty())
        {
            EXPECT_EQ (desktop.requestsOf (Desktop::Kind::message).size(), warningsBefore + 1) << label;
            EXPECT_EQ (lastWarning(), c.warning) << label;
            EXPECT_EQ (desktop.lastOf (Desktop::Kind::message)->icon, MessageIcon::warning) << label;
        }
        else
        {
            EXPECT_EQ (desktop.requestsOf (Desktop::Kind::message).size(), warningsBefore) << label;
        }

        if (c.savedName == nullptr)
        {
            EXPECT_EQ (after.cueName, before.cueName) << label;
            EXPECT_EQ (after.cueNumber, before.cueNumber) << label;
            EXPECT_EQ (after.hasReelNumber, before.hasReelNumber) << label;
            EXPECT_EQ (after.reelNumber, before.reelNumber) << label;
            continue;
        }

        EXPECT_EQ (after.cueName, c.savedName) << label;
        EXPECT_EQ (after.cueNumber, c.savedNumber) << label;
        EXPECT_EQ (after.hasReelNumber, c.hasReel) << label;
        // Without a reel the stored number has no meaning for the test, so savedReel is not
        // compared for the empty field.
        if (c.hasReel)
        {
            EXPECT_EQ (after.reelNumber, c.savedReel) << label;
        }
    }
}

TEST_F (EditCueTest, SaveOnAChainedCueWritesEveryChainedSegment)
{
    click ("ADD SEGMENT");
    click ("ADD SEGMENT");
    edit (0, [] (SegmentData& s) { s.isChained = true; });
    edit (2, [] (SegmentData& s) { s.isChained = true; });
    state.setActiveIndex (2);
    panel.refresh();

    saveWith ("Chase", "3M2", "5");

    for (const int index : { 0, 2 })
    {
        const auto& segment = state.getSegments()[(size_t) index];
        EXPECT_EQ (segment.cueName, "Chase") << index;
        EXPECT_EQ (segment.cueNumber, "3M2") << index;
        EXPECT_TRUE (segment.hasReelNumber) << index;
        EXPECT_EQ (segment.reelNumber, 5) << index;
    }

    // The segment between the two chained ones is not part of their cue and keeps its name.
    EXPECT_EQ (state.getSegments()[1].cueName, "Segment 2");
}

TEST_F (EditCueTest, AnswerAfterThePanelIsGoneDoesNothing)
{
    // The state is separate from the panel and outlives it, so it can still be inspected once the
    // panel is gone.
    auto state2 = std::make_unique<AppState>();
    auto panel2 = std::make_unique<SegmentListComponent> (*state2, SegmentListComponent::SendToProjectCallback {});
    testing::findButton (*panel2, "EDIT CUE")->triggerClick();
    Desktop::pumpMessages();

    auto* request = desktop.lastOf (Desktop::Kind::dialog);
    ASSERT_NE (request, nullptr);
    request->window->getTextEditor ("cueName")->setText ("Gone");

    // The panel must go before the answer is given. The dialog request is still open at that
    // point, and answering Save must neither reach the destroyed panel nor write "Gone" to the
    // state.
    panel2.reset();
    desktop.answer (1);
    EXPECT_EQ (state2->getSegments()[0].cueName, "Segment 1");
}

} // namespace quorvel
