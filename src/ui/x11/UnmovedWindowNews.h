#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// Keeps an open list or menu open when the window manager tells a window of the application that it
// stands where it stood, at its size.
//
// JUCE 7.0.5 on X11 lets the image of a window that has not been painted for three seconds go, and
// when it paints the window again it sets the window's bounds once more, unchanged. A window manager
// answers every such request, as ICCCM has it, with a ConfigureNotify of its own that names the
// window's place and size; openbox and icewm both do, a bare X server sends nothing. JUCE takes any
// ConfigureNotify of a window with a title bar for the title bar being dragged, and closes the popup
// menu that blocks the window. A click on the calculator's FPS list after a few quiet seconds
// repaints the window as the list opens: the list closed before it was seen, and again at each later
// click that came as long after the last paint.
//
// While one exists, such news (sent by a client, the window's place and size as JUCE knows them, no
// sibling named) reaches JUCE as the news of a gravity move, which JUCE handles alike (it reads the
// window's bounds and frame again) without closing anything. News of a real move or resize still
// closes the menu, as a dragged title bar should.
class UnmovedWindowNews final
{
public:
    UnmovedWindowNews();
    ~UnmovedWindowNews();

private:
    struct Wrap;

    std::unique_ptr<Wrap> wrap;

    JUCE_DECLARE_NON_COPYABLE (UnmovedWindowNews)
};

} // namespace quorvel
