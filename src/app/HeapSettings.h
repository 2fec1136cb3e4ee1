#pragma once

// Any C library header tells whether this is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace quorvel
{

// Painting a large shape builds an edge table of a few hundred kilobytes and frees it at once, and
// a resize makes the window-sized kept pictures (4 MB and more) afresh. Served from fresh mappings,
// as glibc serves large blocks, each costs a page fault for every 4 KB it touches; kept in the
// heap, one paint or resize after another reuses the same pages. glibc's largest threshold (32 MB)
// keeps the pictures of any usual screen there, and as much freed memory is kept for the next.
// The application sets this first thing; the GUI benchmarks and window tests do too, so that they
// measure what it does.
inline void useApplicationHeapSettings()
{
   #if defined(__GLIBC__)
    mallopt (M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt (M_TRIM_THRESHOLD, 32 * 1024 * 1024);
   #endif
}

} // namespace quorvel
