#pragma once

#include "calculator/AppState.h"
#include "ui/widgets/DragToDawButton.h"
#include "ui/calculator/SegmentInfoButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace quorvel
{

// The calculator's segment list: one card per segment, the timeline total and the segment
// actions (add, remove, edit the cue, send it to the project, drag it into a DAW). It edits the
// calculator state directly and shows changes only when the owner calls refresh.
class SegmentListComponent : public juce::Component, private juce::ListBoxModel
{
public:
    using SendToProjectCallback = std::function<void (const std::vector<SegmentData>&)>;

    SegmentListComponent (AppState& state, SendToProjectCallback sendToProject);
    ~SegmentListComponent() override;

    // Re-reads everything shown from the calculator state.
    void refresh();

    // Called before a drag reads the calculator state; false stops the drag.
    std::function<bool()> commitPendingEdit;

    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected,
                                             juce::Component* existingComponentToUpdate) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void showCueEditor();
    void sendActiveSegmentToProject();

    void refreshDragToDawState();
    bool canDragActiveCueToDaw() const;
    juce::File createTemporaryMidiFile() const;
    bool startDragToDaw();

    AppState& appState;
    SendToProjectCallback onSendToProject;
    juce::Label titleLabel;
    juce::ListBox segmentListBox;
    juce::Label timelineTotalLabel;
    juce::Label timelineTotalTimecodeLabel;
    juce::Label timelineTotalSecondsLabel;
    juce::TextButton addSegmentButton { "Add Segment" };
    juce::TextButton removeSegmentButton { "Remove" };
    juce::TextButton editCueButton { "Edit Cue" };
    juce::TextButton sendToProjectButton { "Send To Project" };
    DragToDawButton dragToDawButton;
    SegmentInfoButton dragToDawInfoButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentListComponent)
};

} // namespace quorvel
