// Counts every operator new of a test binary that links tests/support/counting_alloc.cpp,
// so a test can say that steady frames allocate nothing.
#pragma once

#include <atomic>

extern std::atomic<long> g_allocs;
