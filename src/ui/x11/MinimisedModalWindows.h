#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// Keeps a modal window open while the window manager has it minimised, so that only an answer closes
// it, and lets no key answer it until it is back on the screen.
//
// A window manager minimises a window's dialogs with it (icewm does, for a task button clicked or its
// own minimise button): a chooser and the "File already exists" question it asked go with the main
// window. JUCE 7.0.5 reads the window's minimised state each time it hears the window moved, resized
// or reframed, and the first time it finds it minimised it tells the window's listeners it was
// hidden; its modal manager then ends a modal window that is no longer showing as if it had been
// cancelled, and deletes the boxes it opened itself. Such news comes whenever anything moves or
// restacks the window while it is minimised, which depends on timing: now and then the question's
// window was gone without an answer, or the chooser was, leaving its question to answer nothing.
// Dropping that news was not enough: JUCE reads the state on other roads too.
//
// A window manager can also minimise a box alone (icewm, for a click on the box's own task button).
// The keyboard then goes to a window the box blocks, and JUCE hands every key typed there to the box:
// Return answered a "File already exists" that was not on the screen, and the file was overwritten.
//
// While one exists:
// - a modal window's state reads as normal to JUCE whenever JUCE reads it: besides such news, JUCE
//   reads it each time it paints a window whose image it had let go after a few seconds unpainted,
//   so a box repainted while minimised (a button losing the focus, the chooser's list refreshed)
//   was ended too. JUCE keeps learning a minimised box's place, and never takes it for hidden;
// - a key that JUCE would hand to a window off the screen (minimised, or hidden by the window manager
//   with the box it belongs to) is dropped, judged by the news read before the key;
// - boxes minimised while a window they belong to (the main window) is on the screen are brought back
//   at once, in front with the keyboard; boxes minimised with that window stay until it is back, and
//   then come with it, whatever brought it back.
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
