/*
 * Switches the active segment between its ways of input and sets what is calculated for it. Each
 * method first commits the field being typed in, then changes the segment in a single state
 * update. Together they keep one rule: a segment with isDurationMode set does not have
 * CalcMode::duration as its mode.
 */
#include "ui/calculator/MainComponent.h"

#include "core/FrameRateOption.h"
#include "core/Timecode.h"

#include <algorithm>

// The input-mode switches (Timecode, Duration and Tap Tempo input of the active segment) and the
// calculation mode.
namespace quorvel
{

void MainComponent::setInputDurationMode (bool shouldUseDuration)
{
    // Ends the field edit before the times are rewritten, so a later focus loss finds no edit open
    // and cannot write the old text over them.
    commitFocusedInputField();
    resetTapTempoSession();

    appState.updateActiveSegment ([shouldUseDuration] (SegmentData& segment)
                                  {
                                      const auto& rate = findFrameRate (segment.fpsLabel);
                                      // Reads the effective times, not the typed ones, and stores
                                      // them below as the typed ones, so the span carries over
                                      // into the new mode.
                                      const auto start = Timecode::toSeconds (segment.effectiveStartTimecode, rate);
                                      const auto end = Timecode::toSeconds (segment.effectiveEndTimecode, rate);

                                      segment.isDurationMode = shouldUseDuration;
                                      segment.isTapTempoMode = false;
                                      segment.startTimecode = Timecode::fromSeconds (start, rate);
                                      segment.endTimecode = Timecode::fromSeconds (end, rate);
                                      // An end before the start gives zero: start 10 s and end 4 s
                                      // store 0, not -6, while endTimecode still keeps the 4 s.
                                      segment.durationSeconds = std::max (0.0, end - start);

                                      if (shouldUseDuration && segment.mode == CalcMode::duration)
                                          segment.mode = CalcMode::barsBeats;
                                  });
}

void MainComponent::setInputTapTempoMode()
{
    commitFocusedInputField();
    resetTapTempoSession();

    // Space taps only while no text field has the focus.
    if (isShowing())
        grabKeyboardFocus();

    appState.updateActiveSegment ([] (SegmentData& segment)
                                  {
                                      const auto& rate = findFrameRate (segment.fpsLabel);
                                      const auto start = Timecode::toSeconds (segment.effectiveStartTimecode, rate);

                                      // Tap tempo counts as a duration mode with a second flag on
                                      // top, so both are set here; setInputDurationMode clears the
                                      // tap flag whichever way it switches.
                                      segment.isDurationMode = true;
                                      segment.isTapTempoMode = true;
                                      segment.startTimecode = Timecode::fromSeconds (start, rate);
                                      segment.durationSeconds = 0.0;
                                      // Copies the start just rewritten above, so the segment
                                      // begins tapping with zero length.
                                      segment.endTimecode = segment.startTimecode;

                                      if (segment.mode == CalcMode::duration)
                                          segment.mode = CalcMode::barsBeats;
                                  });
}

void MainComponent::chooseCalculationMode (CalcMode mode)
{
    commitFocusedInputField();

    // The selector can report Time Length before the refresh that greys it out has run.
    appState.updateActiveSegment ([mode] (SegmentData& segment)
                                  {
                                      // A refused choice leaves the mode as it was; tap tempo
                                      // refuses it too, since it sets isDurationMode.
                                      if (! (segment.isDurationMode && mode == CalcMode::duration))
                                          segment.mode = mode;
                                  });
}

} // namespace quorvel
