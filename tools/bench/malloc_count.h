// Counts every heap allocation of the whole process (malloc, calloc, realloc, the aligned
// forms and so every operator new), the GL driver and SDL included: a bench linking
// malloc_count.cpp replaces glibc's entry points and forwards to glibc's own allocator.
// With sampling on, each allocation also keeps its callers, to say where they come from.
#pragma once

#include <cstdio>

namespace rt::bench {

long mallocCount();  // allocations since the process started, on any thread
// Keeps the callers of up to `limit` allocations from now on (0 stops).
void sampleMallocs(int limit);
// Prints the sampled allocations by library and by the innermost caller outside the C
// library and the C++ runtime, most frequent first, as counts per `frames` frames.
void printMallocSites(std::FILE* out, int frames, int top);
// From now on, keeps every live block of 16 KB or more with its callers; printLive prints the
// `top` callers holding the most of them resident (what the pages really cost) and stops.
void trackLive();
void printLive(std::FILE* out, int top);

}  // namespace rt::bench
