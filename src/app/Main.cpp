#include "app/QVApplication.h"

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

// JUCE's runner creates the application object through this factory and drives its whole life.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new quorvel::QVApplication();
}

int main (int argc, char* argv[])
{
   #if defined(__GLIBC__)
    // Painting a large shape builds an edge table of a few hundred kilobytes and frees it at once.
    // By default glibc serves each from a fresh mapping, which the kernel zeroes page by page and
    // unmaps right after; kept in the heap, the tables of one paint after another reuse the same
    // pages. That spares the first paint some two hundred page faults, and every repaint its share.
    mallopt (M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt (M_TRIM_THRESHOLD, 32 * 1024 * 1024);
   #endif

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
