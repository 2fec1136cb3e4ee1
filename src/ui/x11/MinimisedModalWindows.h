#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// Keeps a modal window open while the window manager has it minimised, so that only an answer closes
// it.
//
// A window manager minimises a window's dialogs with it (icewm does, for a task button clicked or its
// own minimise button): a chooser and the "File already exists" question it asked go with the main
// window. JUCE 7.0.5 reads the window's minimised state each time it hears the window moved, resized
// or reframed, and the first time it finds it minimised it tells the window's listeners it was
// hidden; its modal manager then ends a modal window that is no longer showing as if it had been
// cancelled, and deletes the boxes it opened itself. Such news comes whenever anything moves or
// restacks the window while it is minimised, which depends on timing: now and then the question's
// window was gone without an answer, or the chooser was, leaving its question to answer nothing.
//
// While one exists, a modal window's news of a move, a resize or a new frame that arrives while the
// window is minimised is dropped before JUCE handles it. Nothing of a minimised window shows; JUCE
// learns its place again from the next such news once it is back on the screen.
class MinimisedModalWindows final
{
public:
    MinimisedModalWindows();
    ~MinimisedModalWindows();

private:
    struct Wrap;

    std::unique_ptr<Wrap> wrap;

    JUCE_DECLARE_NON_COPYABLE (MinimisedModalWindows)
};

} // namespace quorvel
