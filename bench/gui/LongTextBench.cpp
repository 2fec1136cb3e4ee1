/*
 * Times showing and typing very long text on the interface's side, without a window. Each
 * registered benchmark picks a kind of text and a path, and its argument, read through state.range
 * (0), is the text's size in bytes. The show path builds a stress project, puts the long text in
 * the first cue, and times row selection, refresh and paint of a whole project view. The typing
 * path fills one field of the given type and times an insertion with its repaint. Project, view,
 * field and image are built before the timed loop, so their cost stays out of the result.
 */
#include <benchmark/benchmark.h>

#include "../StressProjectCopies.h"
#include "../../tests/ui/LongTextShapes.h"

#include "project/TimelineDocument.h"
#include "ui/BoundedTextEditor.h"
#include "ui/LongTextEditor.h"
#include "ui/project/ProjectModeComponent.h"

#include <string>

using namespace quorvel;

namespace
{
    // The shapes differ in where a line can break: at many spaces, nowhere at all, or at explicit
    // newlines.
    enum class Shape
    {
        shortWords,
        oneWord,
        shortLines
    };

    std::string longText (Shape shape, std::size_t bytes)
    {
        const std::string unit = shape == Shape::shortWords ? "notes " : shape == Shape::oneWord ? "x" : "a line\n";
        return testing::repeatedText (unit, bytes);
    }

    // Looks only at the view's direct children and returns the first list box among them; the view
    // keeps owning it. Without one the benchmark cannot select a cue, so the program stops rather
    // than time something else.
    juce::ListBox& hiddenCueList (ProjectModeComponent& view)
    {
        for (auto* child : view.getChildren())
            if (auto* list = dynamic_cast<juce::ListBox*> (child))
                return *list;

        std::abort();
    }

    // Opening a project whose first cue holds the text in its notes, name or both, as the Open
    // flow shows it: the view selects the cue, refreshes and paints. Alternating with the short
    // second cue makes every iteration fill the cue details anew.
    void runShowCue (benchmark::State& state, Shape shape, bool inName)
    {
        auto project = bench::stressProjectWithCues (100);
        const auto text = longText (shape, static_cast<std::size_t> (state.range (0)));

        if (inName)
            project.cues[0].cueName = text;
        else
            project.cues[0].notes = text;

        // The document is declared before the view made on it, so it is destroyed after the view.
        TimelineDocument document;
        document.newProject (project);
        ProjectModeComponent view (document);
        view.setSize (1224, 732);
        // One image serves all iterations, so its allocation is not timed.
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        auto& list = hiddenCueList (view);

        for (auto _ : state)
        {
            list.selectRow (state.iterations() % 2 == 0 ? 0 : 1);
            view.refresh();
            juce::Graphics g (image);
            view.paintEntireComponent (g, true);
            // Makes the compiler treat the painted pixels as read, so the writes cannot be dropped
            // as unused.
            benchmark::ClobberMemory();
        }
    }

    // One keystroke in a field the user is in: the field takes the character and repaints. The
    // notes field holds the whole text; a single line holds what fits it.
    template <typename Field>
    void runTyping (benchmark::State& state, Shape shape, bool multiLine)
    {
        Field editor;
        editor.setMultiLine (multiLine, true);
        editor.setReturnKeyStartsNewLine (multiLine);
        editor.setSize (420, multiLine ? 120 : 24);
        editor.setStoredText (longText (shape, static_cast<std::size_t> (state.range (0))));
        // The middle is taken from what the field reports, not from the byte argument, because a
        // field may hold less than it was given. With 10,000 characters held, the caret goes to
        // 5,000.
        editor.setCaretPosition (editor.getTotalNumChars() / 2);
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

        for (auto _ : state)
        {
            // Nothing in the loop takes characters out again or moves the caret back, so each
            // iteration starts from the state the previous one left.
            editor.insertTextAtCaret ("y");
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }
} // namespace

static void BM_ProjectViewShowLongNotes (benchmark::State& state, Shape shape)
{
    runShowCue (state, shape, false);
}
// At 1 << 20, which is 1,048,576 bytes, the six-byte unit makes about 174,763 words.
BENCHMARK_CAPTURE (BM_ProjectViewShowLongNotes, ShortWords, Shape::shortWords)->Arg (10000)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ProjectViewShowLongNotes, OneWord, Shape::oneWord)->Arg (10000)->Arg (100000)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ProjectViewShowLongNotes, ShortLines, Shape::shortLines)->Arg (1 << 20)->Unit (benchmark::kMillisecond);

static void BM_ProjectViewShowLongCueName (benchmark::State& state, Shape shape)
{
    runShowCue (state, shape, true);
}
BENCHMARK_CAPTURE (BM_ProjectViewShowLongCueName, ShortWords, Shape::shortWords)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ProjectViewShowLongCueName, OneWord, Shape::oneWord)->Arg (100000)->Unit (benchmark::kMillisecond);

static void BM_NotesFieldTyping (benchmark::State& state, Shape shape)
{
    runTyping<LongTextEditor> (state, shape, true);
}
BENCHMARK_CAPTURE (BM_NotesFieldTyping, ShortWords, Shape::shortWords)->Arg (10000)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_NotesFieldTyping, OneWord, Shape::oneWord)->Arg (100000)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_NotesFieldTyping, ShortLines, Shape::shortLines)->Arg (1 << 20)->Unit (benchmark::kMillisecond);

static void BM_NameFieldTyping (benchmark::State& state, Shape shape)
{
    // Passing false selects the 24-pixel single-line set-up, where Return starts no new line.
    runTyping<BoundedTextEditor> (state, shape, false);
}
BENCHMARK_CAPTURE (BM_NameFieldTyping, ShortWords, Shape::shortWords)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_NameFieldTyping, OneWord, Shape::oneWord)->Arg (1 << 20)->Unit (benchmark::kMillisecond);
