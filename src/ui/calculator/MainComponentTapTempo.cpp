/*
 * Feeds taps into tapSession and writes the elapsed time and average tempo into the active segment
 * after each one. The marker key closes a segment at once when a tap is fresh, or leaves a pending
 * marker for the next tap to consume. Closing does not add a segment: it sets
 * tapTempoNewSegmentPending, and the first tap of the next session adds one. A session belongs to
 * the segment whose id is in tapSessionSegmentId and is dropped when a tap or marker arrives on
 * another. The timer expires flashes, messages, markers and idle sessions, and stops once nothing
 * needs it.
 */
#include "ui/calculator/MainComponent.h"

#include "app/theme/Theme.h"
#include "ui/DesktopServices.h"

#include <algorithm>

// Tapping a tempo with the Space bar, the mouse or a MIDI trigger, closing tapped segments with the
// marker key, and the screen's one timer, which drives the tap feedback and the guide's slide.
namespace quorvel
{
namespace
{
    // At about 33 ms a tick, whatever the timer expires can end up to roughly one tick late.
    constexpr int tapFeedbackTimerHz = 30;
    constexpr double tapFlashMs = 160.0;
    constexpr double recordedSegmentFlashMs = 220.0;
    constexpr double segmentRecordedMessageMs = 1100.0;
    // A marker this soon after the last tap closes the segment at once.
    constexpr double immediateMarkerWindowMs = 250.0;
    // A tap this close before the marker is the segment's closing beat; an older one needs another.
    constexpr double closingTapWindowMs = 120.0;
    // How long a marker pressed ahead of its tap stays valid; consumePendingTapTempoMarker and the
    // timer both apply this limit.
    constexpr double pendingMarkerLifeMs = 1400.0;
    // Given both to registerTap and to finishIfIdle, so that a new tap and the timer judge a pause
    // by the same length.
    constexpr double sessionIdleGapMs = 2500.0;

    const juce::Colour recordedSegmentFlashColour { 180, 120, 255 };

    double nowMs()
    {
        return desktopServices().getMillisecondCounterHiRes();
    }

    // Folds ASCII letters alone: 'M' (77) becomes 'm' (109), while digits and special key codes
    // pass unchanged.
    int foldLetterToLowerCase (int code)
    {
        return (code >= 'A' && code <= 'Z') ? code + 32 : code;
    }

    // Walks up the parents because the focused component can be a child inside the editor rather
    // than the editor itself.
    juce::TextEditor* textEditorAtOrAbove (juce::Component* component)
    {
        for (; component != nullptr; component = component->getParentComponent())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (component))
                return editor;

        return nullptr;
    }

    bool isEditingKey (const juce::KeyPress& key)
    {
        const int code = key.getKeyCode();

        for (const int editingKey : { juce::KeyPress::returnKey, juce::KeyPress::tabKey, juce::KeyPress::backspaceKey,
                                      juce::KeyPress::deleteKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey,
                                      juce::KeyPress::upKey, juce::KeyPress::downKey })
            if (code == editingKey)
                return true;

        return false;
    }

    // Whether the editor would do something with the key: an editing key, or a character its input
    // filter lets through. A marker key the user chose among a field's own characters stays typable.
    bool editorWouldTakeKey (juce::TextEditor& editor, const juce::KeyPress& key)
    {
        if (! editor.isEnabled())
            return false;

        // Asked before the read-only test, so a read-only editor keeps its arrow, Tab and Return
        // keys even though it takes no characters.
        if (isEditingKey (key))
            return true;

        if (editor.isReadOnly())
            return false;

        auto character = key.getTextCharacter();

        // A key press may carry no printable character. Its key code then serves instead, provided
        // it lies from space up to 0xFFFF; other codes become 0 and count as no character.
        if (character < ' ')
        {
            const int code = key.getKeyCode();
            character = (code >= ' ' && code < 0x10000) ? static_cast<juce::juce_wchar> (code) : 0;
        }

        if (character < ' ')
            return false;

        // The filter is asked about this one character; an empty reply means the editor would drop
        // it, which leaves the key free to act as the marker.
        auto* filter = editor.getInputFilter();
        return filter == nullptr || filter->filterNewText (editor, juce::String::charToString (character)).isNotEmpty();
    }
} // namespace

// Pass false for allowMarkerCompletion when the tap is itself the closing beat of a marker.
// markTapTempoSegment does so, since the tap would otherwise look for a marker and call back into
// it.
void MainComponent::registerTapTempoTap (TapSession::Source source, bool allowMarkerCompletion)
{
    if (appViewMode != AppViewMode::calculator || ! appState.getActiveSegment().isTapTempoMode)
        return;

    // A value typed into a field belongs to the segment it was typed for, before the tap writes.
    commitFocusedInputField();
    // Must come before the hasTaps test below: taps left over from another segment would otherwise
    // hide that this tap starts a new session.
    forgetTapSessionOfOtherSegment();

    if (tapTempoNewSegmentPending && ! tapSession.hasTaps())
    {
        // The segment promised by the last marker is added on the first tap after it, so a
        // recording that simply stops leaves no empty segment behind.
        appState.addTapTempoSegmentAfterActive();
        tapTempoNewSegmentPending = false;
    }

    const auto now = nowMs();
    tapSession.registerTap (now, source, sessionIdleGapMs);
    // Read after a segment may have been added, so that the session is tied to the one that is
    // active by then.
    tapSessionSegmentId = appState.getActiveSegment().id;

    tapFlashUntilMs = now + tapFlashMs;
    tapFlashColour = theme::accentGlow;
    tapTempoStatusMessage.clear();
    tapTempoStatusMessageUntilMs = 0.0;
    startTimerHz (tapFeedbackTimerHz);

    const auto tapCount = tapSession.getTapCount();
    const auto elapsedSeconds = std::max (0.0, tapSession.getElapsedSeconds());
    const auto averageBpm = tapSession.getAverageBpm();

    appState.updateActiveSegment ([tapCount, elapsedSeconds, averageBpm] (SegmentData& segment)
                                  {
                                      segment.isDurationMode = true;
                                      segment.isTapTempoMode = true;
                                      segment.durationSeconds = elapsedSeconds;

                                      // One tap bounds no interval, so the stored tempo stays
                                      // until the second. Two taps 500 ms apart, for instance,
                                      // mean 120 BPM.
                                      if (tapCount >= 2 && averageBpm > 0.0)
                                          segment.tempo = averageBpm;
                                  });

    updateTapTempoStatusDisplay();

    if (! allowMarkerCompletion)
        return;

    // The pending marker is consumed first, so it is cleared even if the segment cannot be closed.
    // Only when none was valid is the keyboard polled, for a marker key held down during the tap.
    const auto markerAskedFor = consumePendingTapTempoMarker() || isTapTempoSegmentMarkerKeyDown();

    if (markerAskedFor && canMarkTapTempoSegment())
        markTapTempoSegment();
}

// Returns true when the key is used up, which includes a press with no taps to close. False hands
// it on, for example to a text field that would take it as input.
bool MainComponent::handleTapTempoMarkerKeyPress (const juce::KeyPress& key)
{
    if (! isTapTempoMarkerKeyPress (key) || appViewMode != AppViewMode::calculator
        || ! appState.getActiveSegment().isTapTempoMode)
        return false;

    if (auto* editor = textEditorAtOrAbove (juce::Component::getCurrentlyFocusedComponent());
        editor != nullptr && editorWouldTakeKey (*editor, key))
        return false;

    forgetTapSessionOfOtherSegment();
    const auto now = nowMs();
    const auto lastTap = tapSession.getLastTapTimeMs();

    // With a tap at 1000 ms, a marker at 1200 closes the segment now, because 200 is within 250. A
    // marker at 1300 is left pending instead, and a tap up to 2700 completes it.
    if (tapSession.isRecording() && lastTap > 0.0 && now - lastTap <= immediateMarkerWindowMs && canMarkTapTempoSegment())
    {
        tapTempoMarkerPending = false;
        tapTempoMarkerPendingSinceMs = 0.0;
        markTapTempoSegment();
    }
    else if (tapSession.hasTaps())
    {
        tapTempoMarkerPending = true;
        tapTempoMarkerPendingSinceMs = now;
        // The timer may have stopped after the session went idle; it has to run for the pending
        // marker to expire.
        startTimerHz (tapFeedbackTimerHz);
    }

    return true;
}

// Any focused text editor keeps the key, a read-only one included; editorWouldTakeKey is not
// consulted here as it is for the marker.
bool MainComponent::canRegisterTapTempoFromKeyboard() const
{
    return appViewMode == AppViewMode::calculator && appState.getActiveSegment().isTapTempoMode
           && textEditorAtOrAbove (juce::Component::getCurrentlyFocusedComponent()) == nullptr;
}

bool MainComponent::isTapTempoMarkerKeyPress (const juce::KeyPress& key) const
{
    const auto modifiers = key.getModifiers();

    if (modifiers.isCommandDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    // Shift is not among the modifiers refused, so a shifted letter matches too. Only the pressed
    // key is folded: the stored marker key is compared as it is, so a letter has to be stored in
    // lower case.
    return foldLetterToLowerCase (key.getKeyCode()) == tapTempoMarkerKey.getKeyCode();
}

bool MainComponent::isTapTempoSegmentMarkerKeyDown() const
{
    const auto code = tapTempoMarkerKey.getKeyCode();
    auto& desktop = desktopServices();

    // A held letter may be reported under either case, so both codes are polled: 109 and 77 for
    // 'm'.
    if (code >= 'a' && code <= 'z')
        return desktop.isKeyCurrentlyDown (code) || desktop.isKeyCurrentlyDown (code - 32);

    return desktop.isKeyCurrentlyDown (code);
}

// The session must still be recording and belong to the active segment, or the marker would close
// a segment that these taps did not measure.
bool MainComponent::canMarkTapTempoSegment() const
{
    return appViewMode == AppViewMode::calculator && appState.getActiveSegment().isTapTempoMode
           && tapSession.isRecording() && isTapSessionOfActiveSegment();
}

void MainComponent::markTapTempoSegment()
{
    if (! canMarkTapTempoSegment())
        return;

    auto now = nowMs();
    const auto lastTap = tapSession.getLastTapTimeMs();

    // A tap 100 ms old counts as the closing beat. One 200 ms old does not, so a tap is registered
    // here, which also extends the segment's duration to this moment. The clock is then read again
    // so that the session does not finish before its own last tap.
    if (lastTap <= 0.0 || now - lastTap > closingTapWindowMs)
    {
        registerTapTempoTap (TapSession::Source::keyboard, false);
        now = nowMs();
    }

    tapSession.finishSession (now);
    // The segment already holds the duration and tempo written by its taps. Emptying the session
    // lets the next tap count as a first one and add the promised segment.
    tapSession.reset();

    tapTempoNewSegmentPending = true;
    tapTempoMarkerPending = false;
    tapTempoMarkerPendingSinceMs = 0.0;

    tapFlashUntilMs = now + recordedSegmentFlashMs;
    tapFlashColour = recordedSegmentFlashColour;
    tapTempoStatusMessage = "Segment recorded";
    tapTempoStatusMessageUntilMs = now + segmentRecordedMessageMs;

    startTimerHz (tapFeedbackTimerHz);
    updateTapTempoStatusDisplay();
    repaint();
}

bool MainComponent::consumePendingTapTempoMarker()
{
    // The age is checked here as well as in the timer, since a tap can arrive before the tick that
    // would expire the marker. Both fields are cleared whatever the answer.
    const auto pending = tapTempoMarkerPending && nowMs() - tapTempoMarkerPendingSinceMs <= pendingMarkerLifeMs;
    tapTempoMarkerPending = false;
    tapTempoMarkerPendingSinceMs = 0.0;
    return pending;
}

bool MainComponent::hasMeaningfulTapTempoSession() const
{
    return tapSession.getTapCount() >= 2 && tapSession.getAverageBpm() > 0.0 && tapSession.getElapsedSeconds() > 0.0;
}

// Called when the session ends by idling instead of by the marker: with the flag cleared, the next
// first tap does not add a segment. A session of fewer than two taps leaves the flag alone.
void MainComponent::finalizeTapTempoSessionOnIdle()
{
    if (hasMeaningfulTapTempoSession())
        tapTempoNewSegmentPending = false;
}

bool MainComponent::isTapSessionOfActiveSegment() const
{
    return tapSessionSegmentId == appState.getActiveSegment().id;
}

// Clears the taps and the marker that referred to them. The promise of a new segment is kept, as
// it does not depend on the dropped taps.
void MainComponent::forgetTapSessionOfOtherSegment()
{
    if (! tapSession.hasTaps() || isTapSessionOfActiveSegment())
        return;

    tapSession.reset();
    tapTempoMarkerPending = false;
    tapTempoMarkerPendingSinceMs = 0.0;
}

// Goes further than forgetTapSessionOfOtherSegment: the flash, the message and the promised
// segment go too. The timer is left running and stops itself on a tick that finds nothing live.
void MainComponent::resetTapTempoSession()
{
    tapSession.reset();
    tapSessionSegmentId = 0;
    tapFlashUntilMs = 0.0;
    tapFlashColour = theme::accentGlow;
    tapTempoStatusMessage.clear();
    tapTempoStatusMessageUntilMs = 0.0;
    tapTempoNewSegmentPending = false;
    tapTempoMarkerPending = false;
    tapTempoMarkerPendingSinceMs = 0.0;
    repaint();
}

void MainComponent::updateTapTempoStatusDisplay()
{
    const auto& segment = appState.getActiveSegment();

    if (! segment.isTapTempoMode)
    {
        tapTempoReadoutLabel.setText ({}, juce::dontSendNotification);
        tapTempoStatusLabel.setText ({}, juce::dontSendNotification);
        return;
    }

    // A session left on another segment says nothing about this one.
    const auto ownSession = isTapSessionOfActiveSegment();
    const auto tapCount = ownSession ? tapSession.getTapCount() : 0;
    juce::String readout;

    // Order decides what is shown: an unexpired message hides the session's state, and an ended
    // session hides its tap count. Tempo and duration come from the segment, so the readout shows
    // the stored values.
    if (tapTempoStatusMessage.isNotEmpty() && tapTempoStatusMessageUntilMs > nowMs())
        readout = tapTempoStatusMessage;
    else if (ownSession && tapSession.hasEnded())
        readout = "Tap recording ended";
    else if (tapCount >= 2)
        readout = "Taps " + juce::String (tapCount) + "  |  " + juce::String (segment.tempo, 1) + " BPM  |  "
                  + juce::String (segment.effectiveDurationSeconds, 3) + " s";
    else if (tapCount == 1)
        readout = "First tap recorded";
    else
        readout = "Tap button or press Space";

    const auto bullet = juce::String::charToString ((juce::juce_wchar) 0x2022);
    tapTempoReadoutLabel.setText (readout, juce::dontSendNotification);
    tapTempoStatusLabel.setText ("Space " + bullet + " Mouse " + bullet + " MIDI", juce::dontSendNotification);
}

void MainComponent::timerCallback()
{
    // The guide's slide goes first: hiding the overlay at its end decides whether the timer lives on.
    updateGuideOverlayAnimation();

    const auto now = nowMs();

    // Zero means no flash is running; the message's end time follows the same convention.
    if (tapFlashUntilMs > 0.0 && now >= tapFlashUntilMs)
        tapFlashUntilMs = 0.0;

    if (tapTempoStatusMessageUntilMs > 0.0 && now >= tapTempoStatusMessageUntilMs)
    {
        // The text is cleared before the display is updated, so that the readout falls back to the
        // session's state.
        tapTempoStatusMessage.clear();
        tapTempoStatusMessageUntilMs = 0.0;
        updateTapTempoStatusDisplay();
    }

    // Besides ending the wait, this lets the timer stop, since a pending marker counts as live
    // below.
    if (tapTempoMarkerPending && now - tapTempoMarkerPendingSinceMs > pendingMarkerLifeMs)
    {
        tapTempoMarkerPending = false;
        tapTempoMarkerPendingSinceMs = 0.0;
    }

    // Must run before the live test, so that a session ending on this tick no longer counts as
    // recording and cannot hold the timer for another one.
    const auto ended = tapSession.finishIfIdle (now, sessionIdleGapMs);

    const auto live = tapSession.isRecording() || tapFlashUntilMs > 0.0 || tapTempoStatusMessageUntilMs > 0.0
                      || tapTempoMarkerPending || guideOverlay.isVisible();

    if (! live)
        stopTimer();

    if (ended)
    {
        finalizeTapTempoSessionOnIdle();
        updateTapTempoStatusDisplay();
    }

    // Of the screen's own painting only the tap dot changes with time; the widgets, the readout and
    // the guide repaint themselves when they change. A whole-screen repaint here would repaint every
    // panel at the timer's rate for as long as the guide is open.
    repaint (tapIndicatorArea());
}

} // namespace quorvel
