#include "ui/project/ProjectCueDetailsTestSupport.h"

#include "ui/LongTextShapes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel
{

namespace
{
    using testing::makeCue;
    using testing::makeProject;
    using testing::ProjectViewHarness;

    std::vector<testing::LongTextShape> shapes()
    {
        return { { "1 MB of short words", testing::repeatedText ("notes ", 1 << 20) + "end" },
                 { "one word of 100,000 characters", testing::repeatedText ("x", 100000) },
                 { "1 MB of short lines", testing::repeatedText ("a line\n", 1 << 20) + "end" } };
    }

    // A single-line field holds no more than this: the bound and the ellipsis that says it is a part.
    constexpr int heldBound = BoundedTextEditor::maxWholeChars + 1;

    // The project name field: the only shown child editor holding the start of that name.
    juce::TextEditor* projectNameField (ProjectModeComponent& view, const std::string& name)
    {
        for (auto* child : view.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                if (editor->isVisible() && editor->getText().isNotEmpty()
                    && juce::String (name).startsWith (editor->getText().substring (0, 64)))
                    return editor;

        return nullptr;
    }
} // namespace

TEST (ProjectLongText, ACueOfAnyShapeIsShownAndCommittedAsStored)
{
    for (const auto& shape : shapes())
    {
        auto cue = makeCue ("a", shape.text, shape.text);
        cue.notes = shape.text;
        cue.timecodeIn = shape.text;
        ProjectViewHarness h (makeProject ({ cue, makeCue ("b", "2", "Short") }));
        auto a = h.access();
        h.selectCue (0);

        for (auto* field : { &a.cueName(), &a.cueNumber(), &a.timecodeIn() })
        {
            EXPECT_LE (field->getTotalNumChars(), heldBound) << shape.name;
            EXPECT_TRUE (field->isReadOnly()) << shape.name;
        }

        // The notes are held whole.
        EXPECT_EQ (a.notes().getStoredText(), shape.text) << shape.name;

        EXPECT_LE (a.identity().getText().length(), heldBound) << shape.name;

        // A commit from another field stores every field as it was.
        a.status().setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_EQ (h.cue (0).status, CueStatus::completed) << shape.name;
        EXPECT_EQ (h.cue (0).notes, shape.text) << shape.name;
        EXPECT_EQ (h.cue (0).cueName, shape.text) << shape.name;
        EXPECT_EQ (h.cue (0).cueNumber, shape.text) << shape.name;

        // Typing at the start and at the very end of the notes lands where it was typed.
        a.notes().setCaretPosition (0);
        a.notes().insertTextAtCaret ("Brass: ");
        a.notes().moveCaretToEnd();
        a.notes().insertTextAtCaret (" TAIL");
        a.commit();
        EXPECT_EQ (h.cue (0).notes, "Brass: " + shape.text + " TAIL") << shape.name;
        EXPECT_EQ (h.cue (0).cueName, shape.text) << shape.name;
        EXPECT_EQ (h.undoNames(), juce::StringArray ({ "Edit Cue", "Edit Cue" })) << shape.name;
    }
}

TEST (ProjectLongText, ALongProjectNameIsShownBoundedAndLeavingItChangesNothing)
{
    for (const auto& shape : shapes())
    {
        auto project = makeProject ({ makeCue ("a", "1", "Opening") });
        project.info.projectName = shape.text;
        project.info.director = shape.text;
        ProjectViewHarness h (project);

        auto* field = projectNameField (*h.view, shape.text);
        ASSERT_NE (field, nullptr) << shape.name;
        EXPECT_LE (field->getTotalNumChars(), heldBound) << shape.name;

        field->onFocusLost();
        EXPECT_EQ (h.document.getProject().getInfo().projectName, shape.text) << shape.name;
        EXPECT_EQ (h.document.getProject().getInfo().director, shape.text) << shape.name;
        EXPECT_FALSE (h.document.isDirty()) << shape.name;
    }
}

} // namespace quorvel
