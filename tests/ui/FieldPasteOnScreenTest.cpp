#include "ui/FieldsOnScreenSupport.h"
#include "ui/LateClipboardHolder.h"
#include "ui/x11/X11ClipboardText.h"

#include <gtest/gtest.h>

#include <vector>

// Every kind of field pastes one way: Ctrl+V and the field's own menu read the clipboard's holder,
// another program on a connection of its own, through the X server, and wait for it while it is
// slow. Runs under Xvfb through on_screen.sh, with and without a window manager.
namespace quorvel
{
using namespace onscreen;

namespace
{
    using Holder = testing::LateClipboardHolder;

    // How long a paste waits for a holder that does not answer, as the user is promised: long enough
    // for a program that is only slow, short enough that a hung one freezes the screen for a moment.
    // The figure is the tests' own, not the one the read under test uses.
    constexpr int holderWaitMs = 5000;

    struct HolderCase
    {
        const char* name;
        // What the holder gives: its UTF-8 text (or its only text), after how long (never when
        // negative), in which forms, from which selections, and its STRING text when it gives both.
        const char* text;
        int delayMs;
        Holder::Form form;
        Holder::Selections selections;
        const char* stringText;
        // The application copies the field's text first; the holder then takes the clipboard over.
        bool ownCopyFirst;
        // What the field gains.
        const char* pasted;
        // The holder quits before the paste, leaving the clipboard to nobody.
        bool quitsFirst = false;
    };

    // Digits, which every field takes, TEMPO too. The field holds "1" and gains the paste, and then
    // the "5" typed after it, which also says that the paste is over.
    const HolderCase atOnce { "a holder that answers at once", "11", 0, Holder::Form::utf8, Holder::Selections::both, "", false, "11" };
    const HolderCase lateUtf8 { "after 1.5 s, in UTF-8", "22", 1500, Holder::Form::utf8, Holder::Selections::both, "", false, "22" };
    const HolderCase lateString { "after 1.5 s, in STRING only", "33", 1500, Holder::Form::string, Holder::Selections::both, "",
                                  false, "33" };
    const HolderCase bothForms { "in both forms, of which UTF-8 is taken", "44", 0, Holder::Form::both, Holder::Selections::both,
                                 "55", false, "44" };
    const HolderCase primaryOnly { "PRIMARY only", "66", 0, Holder::Form::utf8, Holder::Selections::primaryOnly, "", false, "66" };
    const HolderCase never { "a holder that never answers", "77", -1, Holder::Form::utf8, Holder::Selections::both, "", false, "" };
    const HolderCase ownCopyLate { "the application's copy, then a holder of CLIPBOARD that answers after 2.5 s", "88", 2500,
                                   Holder::Form::utf8, Holder::Selections::clipboardOnly, "", true, "88" };
    const HolderCase ownCopyNever { "the application's copy, then a holder of CLIPBOARD that never answers", "99", -1,
                                    Holder::Form::utf8, Holder::Selections::clipboardOnly, "", true, "" };
    // The user's last copy was the other program's: with it gone, nothing is pasted, as on a desktop
    // without a clipboard keeper; the application's own copy, which still holds PRIMARY, is older.
    const HolderCase ownCopyThenQuit { "the application's copy, then a holder of CLIPBOARD that quits", "88", 0,
                                       Holder::Form::utf8, Holder::Selections::clipboardOnly, "", true, "", true };

    enum class Road
    {
        ctrlV,
        shiftInsert,
        menu
    };

    const char* nameOf (Road road)
    {
        switch (road)
        {
            case Road::ctrlV: return "Ctrl+V";
            case Road::shiftInsert: return "Shift+Insert";
            case Road::menu: return "from the menu";
        }

        return "";
    }

    // The Paste item of the popup menu on show, once there is one.
    juce::Component* pasteItemOfOpenMenu()
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        {
            auto* window = juce::Desktop::getInstance().getComponent (i);

            if (window == nullptr || ! window->isShowing())
                continue;

            for (auto* item : window->getChildren())
                if (auto* handler = item->getAccessibilityHandler();
                    handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == "Paste")
                    return item;
        }

        return nullptr;
    }

    // A right-click into the field, and a click on its menu's Paste, both through the X server. The
    // menu must still be there a second after it opened: a menu that goes by itself goes within
    // moments.
    bool pasteThroughTheMenu (juce::TextEditor& editor)
    {
        auto* peer = editor.getPeer();

        if (peer == nullptr)
            return false;

        const auto centre = peer->getComponent().getLocalPoint (&editor, editor.getLocalBounds().getCentre());

        if (! runXdotool ({ "mousemove", "--window", windowIdOf (peer->getComponent()), juce::String (centre.x), juce::String (centre.y),
                            "click", "3" }))
            return false;

        if (! pumpUntil ([] { return pasteItemOfOpenMenu() != nullptr; }, slowStepMs))
        {
            ADD_FAILURE() << "the field's menu did not open";
            return false;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);

        if (pasteItemOfOpenMenu() == nullptr)
        {
            ADD_FAILURE() << "the field's menu went by itself";
            return false;
        }

        auto* item = pasteItemOfOpenMenu();
        const auto onItem = item->getLocalBounds().getCentre();
        auto& menu = *item->getTopLevelComponent();
        const auto at = menu.getLocalPoint (item, onItem);

        // The menu lights an item up once the pointer has rested on it; a click comes after that.
        if (! runXdotool ({ "mousemove", "--window", windowIdOf (menu), juce::String (at.x), juce::String (at.y) }))
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (300));

        // What a user types next comes once the menu has gone.
        return runXdotool ({ "click", "1" }) && pumpUntil ([] { return pasteItemOfOpenMenu() == nullptr; }, slowStepMs);
    }

    struct Row
    {
        const Kind& kind;
        const HolderCase& holder;
        Road road = Road::ctrlV;
    };

    bool pasteBy (Road road, juce::TextEditor& editor)
    {
        switch (road)
        {
            case Road::ctrlV: return pressKeys ("ctrl+v");
            case Road::shiftInsert: return pressKeys ("shift+Insert");
            case Road::menu: return pasteThroughTheMenu (editor);
        }

        return false;
    }

    void paste (const Row& row)
    {
        Scene scene;
        auto field = scene.keyboardInto (row.kind);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
        field.setText ("1");
        ASSERT_TRUE (field.caretToEnd());

        if (row.holder.ownCopyFirst)
        {
            // An earlier row leaves the application's copy of this same "1" in PRIMARY, which would
            // end the wait below before Ctrl+C was read; read after the holder took over, that
            // Ctrl+C would take the clipboard back. So the copy starts from a text of its own.
            juce::SystemClipboard::copyTextToClipboard ("before the copy");
            ASSERT_TRUE (pressKeys ("ctrl+a ctrl+c End"));
            ASSERT_TRUE (pumpUntil ([] { return juce::SystemClipboard::getTextFromClipboard() == "1"; }, slowStepMs));
        }

        const auto& c = row.holder;
        Holder holder (c.text, c.delayMs, c.form, c.selections, c.stringText);
        ASSERT_TRUE (holder.holds());

        if (c.quitsFirst)
        {
            ASSERT_TRUE (holder.quit()) << "the holder's selections outlived it";
        }

        ASSERT_TRUE (pasteBy (row.road, *field.editor) && pressKeys ("5"));

        const auto expected = juce::String ("1") + c.pasted + "5";
        pumpUntil ([&field, &expected] { return field.text() == expected; }, slowStepMs + holderWaitMs);
        EXPECT_EQ (field.text(), expected) << holder.requestsSeen() << " requests seen, " << holder.answersSent() << " answered";

        // A paste that gave the application's own copy, or nothing, never asked the holder.
        if (! c.quitsFirst)
        {
            EXPECT_GE (holder.requestsSeen(), 1);
        }
    }
} // namespace

// Each kind of field against each kind of holder. Every holder, on one field, checks the read; every
// other field, on the holders that JUCE's own read gets wrong (it gives up after 200 ms, and then
// pastes the application's older copy, which holds PRIMARY), checks that the field reads that way.
// The menu's Paste is a road of its own: the fields of the main window, those that tidy their text
// when they lose the focus among them, NOTES, and the fields JUCE made.
TEST (FieldPasteOnScreen, EveryFieldPastesTheHoldersTextWaitingWhileItIsSlow)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    std::vector<Row> rows;

    for (const auto* c : { &atOnce, &lateUtf8, &lateString, &bothForms, &primaryOnly, &never, &ownCopyLate, &ownCopyNever })
        rows.push_back ({ projectName, *c });

    for (const auto* kind : { &tempo, &startTimecode, &notes, &newShellCue, &chooserName })
        for (const auto* c : { &lateString, &ownCopyLate })
            rows.push_back ({ *kind, *c });

    for (const auto* kind : { &projectName, &tempo, &startTimecode, &notes, &newShellCue, &chooserName })
        rows.push_back ({ *kind, ownCopyLate, Road::menu });

    for (const auto* kind : { &projectName, &notes })
        for (const auto road : { Road::ctrlV, Road::shiftInsert, Road::menu })
            rows.push_back ({ *kind, ownCopyThenQuit, road });

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.kind.name) + ", " + row.holder.name + ", " + nameOf (row.road));
        paste (row);
    }
}

namespace
{
    enum class Side
    {
        left,
        right
    };

    enum class Content
    {
        empty,
        typed,
        partSelected
    };

    // The field's box moved to one side of the 1920-px screen through the X server, as a user moves
    // it; true once it stands there. JUCE opens a menu to the left of the pointer in the screen's
    // right half, where the pointer is then off the menu.
    bool moveBoxTo (juce::TextEditor& field, Side side)
    {
        auto* box = field.getTopLevelComponent();
        const auto x = side == Side::left ? 40 : 1920 - 40 - box->getWidth();

        if (! runXdotool ({ "windowmove", windowIdOf (*box), juce::String (x), "150" }))
            return false;

        return pumpUntil ([box, side]
                          {
                              const auto centre = box->getScreenBounds().getCentreX();
                              return side == Side::left ? centre < 700 : centre > 1220;
                          },
                          slowStepMs);
    }

    // The field's text typed through the X server, with its last two characters selected for
    // partSelected: what a paste keeps of it.
    juce::String give (Field& field, Content content)
    {
        if (! pressKeys ("ctrl+a BackSpace") || ! pumpUntil ([&field] { return field.text().isEmpty(); }))
            return "<the field kept its text>";

        const juce::String typed = content == Content::empty ? "" : content == Content::typed ? "12" : "1234";

        if (typed.isNotEmpty() && ! runXdotool ({ "type", "--delay", "40", typed }))
            return "<typing failed>";

        if (content == Content::partSelected && ! pressKeys ("shift+Left shift+Left"))
            return "<selecting failed>";

        const auto selected = content == Content::partSelected ? 2 : 0;

        if (! pumpUntil ([&field, &typed, selected]
                         { return field.text() == typed && field.editor->getHighlightedRegion().getLength() == selected; }))
            return "<the field holds \"" + field.text() + "\">";

        return typed.dropLastCharacters (selected);
    }
} // namespace

// The menu of each field that JUCE makes in a box, with the box at either side of the screen, the
// field empty, typed into, and with part of its text selected: the menu opens, stays until an item
// is chosen from it, and its Paste pastes the holder's text; what is typed next lands in the field.
TEST (FieldPasteOnScreen, EveryBoxFieldsMenuOpensWhereverTheBoxStandsAndItsPastePastes)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    // Each row on its own, so that one row's failure still lets the others say what they found.
    const auto pasteFromTheMenu = [] (Field& field, Content content)
    {
        const auto kept = give (field, content);
        ASSERT_FALSE (kept.startsWith ("<")) << kept;

        ASSERT_TRUE (pasteThroughTheMenu (*field.editor) && pressKeys ("5"));
        const auto expected = kept + "775";
        pumpUntil ([&field, &expected] { return field.text() == expected; }, slowStepMs);
        EXPECT_EQ (field.text(), expected);
    };

    const auto everyPlace = [&pasteFromTheMenu] (const Kind& kind)
    {
        Scene scene;
        auto field = scene.keyboardInto (kind);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";

        Holder holder ("77", 0, Holder::Form::utf8);
        ASSERT_TRUE (holder.holds());

        for (const auto side : { Side::left, Side::right })
        {
            ASSERT_TRUE (moveBoxTo (*field.editor, side)) << "the box did not move";

            for (const auto content : { Content::empty, Content::typed, Content::partSelected })
            {
                SCOPED_TRACE (juce::String (side == Side::left ? "box at the left" : "box at the right") + ", field "
                              + (content == Content::empty ? "empty" : content == Content::typed ? "typed into" : "with part selected"));
                pasteFromTheMenu (field, content);
            }
        }
    };

    for (const auto* kind : { &chooserName, &newFolderName, &newShellCue, &editCueName, &editCueNumber, &editCueReel })
    {
        SCOPED_TRACE (kind->name);
        everyPlace (*kind);
    }
}

// Ctrl+V pressed three times, 100 ms apart, against a holder that never answers: the window waits
// for the holder once, and the presses queued behind that wait give nothing at once, so the screen is
// frozen for one wait, not three. A bound on the application's own wait: it does not stretch with
// the machine's load.
TEST (FieldPasteOnScreen, PastesQueuedBehindAHolderThatNeverAnswersAddNoWait)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    Scene scene;
    auto field = scene.keyboardInto (projectName);
    ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
    field.setText ("1");
    ASSERT_TRUE (field.caretToEnd());

    Holder holder ("77", -1, Holder::Form::utf8);
    ASSERT_TRUE (holder.holds());

    const auto start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (runXdotool ({ "key", "--delay", "100", "ctrl+v", "ctrl+v", "ctrl+v", "5" }));
    pumpUntil ([&field] { return field.text() == "15"; }, slowStepMs + 3 * holderWaitMs);
    const auto elapsed = static_cast<int> (juce::Time::getMillisecondCounter() - start);

    EXPECT_EQ (field.text(), "15");
    EXPECT_LT (elapsed, 2 * holderWaitMs) << "frozen for " << elapsed << " ms";
}

// The wait itself: a holder that never answers ends the read at the limit, measured by the clock
// alone, and the read after it gives nothing at once. A holder that was only slow is asked again
// once its late answer has come, and its text is pasted.
TEST (FieldPasteOnScreen, AReadWaitsForTheHolderFiveSecondsAndNoLonger)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreen s;
    ASSERT_TRUE (s.waitUntilShowing());

    const auto timedRead = [] (juce::String& text)
    {
        const auto start = juce::Time::getMillisecondCounter();
        text = readX11ClipboardText().value_or ("<no display>");
        return static_cast<int> (juce::Time::getMillisecondCounter() - start);
    };

    {
        Holder holder ("never handed over", -1, Holder::Form::utf8);
        ASSERT_TRUE (holder.holds());
        juce::String text;

        const auto first = timedRead (text);
        EXPECT_EQ (text, juce::String());
        EXPECT_GE (first, holderWaitMs);
        EXPECT_LT (first, holderWaitMs + 1000);

        const auto second = timedRead (text);
        EXPECT_EQ (text, juce::String());
        EXPECT_LT (second, 1000);
        EXPECT_EQ (holder.requestsSeen(), 1) << "the hung holder was asked again";
    }

    {
        Holder holder ("late but there", holderWaitMs + 1000, Holder::Form::utf8);
        ASSERT_TRUE (holder.holds());
        juce::String text;

        timedRead (text);
        EXPECT_EQ (text, juce::String());
        holder.answerAfter (0);
        ASSERT_TRUE (pumpUntil ([&holder] { return holder.answersSent() >= 1; }, 5000));

        timedRead (text);
        EXPECT_EQ (text, "late but there");
    }
}

} // namespace quorvel
