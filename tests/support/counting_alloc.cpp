// The counting allocator of the allocation tests: plain malloc underneath, one count per
// operator new on any thread. Every form is replaced, since libraries the tests load (the GL
// driver's compiler among them) allocate with all of them; they all meet in malloc.
#include "tests/support/counting_alloc.h"

#include <cstdlib>
#include <new>

std::atomic<long> g_allocs{0};

// All kept out of line: inlined into a test compiled in the same unit, GCC 12 at -O2 takes the
// free in operator delete for a mismatch with the operator new it sees (-Wmismatched-new-delete).
#define RT_OUT_OF_LINE __attribute__((noinline))

RT_OUT_OF_LINE void* operator new(size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
RT_OUT_OF_LINE void* operator new(size_t n, const std::nothrow_t&) noexcept {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
RT_OUT_OF_LINE void operator delete(void* p) noexcept { std::free(p); }
RT_OUT_OF_LINE void operator delete(void* p, size_t) noexcept { std::free(p); }
RT_OUT_OF_LINE void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
RT_OUT_OF_LINE void* operator new[](size_t n) { return operator new(n); }
RT_OUT_OF_LINE void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
RT_OUT_OF_LINE void operator delete[](void* p) noexcept { std::free(p); }
RT_OUT_OF_LINE void operator delete[](void* p, size_t) noexcept { std::free(p); }
RT_OUT_OF_LINE void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
