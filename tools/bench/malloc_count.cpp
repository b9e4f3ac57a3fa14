// The whole-process allocation counter of the screen bench: glibc's malloc family replaced by
// forwarders to glibc's own (__libc_*), counting each call; sampled callers by backtrace().
#include "tools/bench/malloc_count.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern "C" {
// These are glibc's own entry points. The replacements below must forward to them, because calling
// plain malloc or free from here would re-enter the replacement and recurse.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long> g_count{0};
constexpr int kDepth = 24;
constexpr int kMaxSamples = 20000;
struct Sample {
    void* pc[kDepth];
    int n;
    size_t bytes;
};
Sample* g_samples = nullptr;  // from __libc_malloc, never freed
// Tickets handed out since the last reset. It keeps rising past g_limit while sampling is on, so
// readers take the smaller of the two.
std::atomic<int> g_sampled{0};
std::atomic<int> g_limit{0};
// Set while this thread is inside backtrace(), which may allocate. Without it, such an allocation
// would ask for another backtrace and recurse.
thread_local bool t_inside = false;

// Counts each call, even when sampling is off or the thread is inside backtrace(); only the
// recording of a sample depends on those.
inline void note(size_t bytes) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_limit.load(std::memory_order_relaxed) <= 0 || t_inside) return;
    // The ticket gives each caller its own slot, so samples are written without a lock. With a
    // limit of 20000, ticket 19999 is stored and ticket 20000 is dropped.
    int i = g_sampled.fetch_add(1, std::memory_order_relaxed);
    if (i >= g_limit.load(std::memory_order_relaxed)) return;
    t_inside = true;
    Sample& s = g_samples[i];
    s.n = backtrace(s.pc, kDepth);
    s.bytes = bytes;
    t_inside = false;
}

// Live blocks of at least kLiveMin bytes with their callers, while tracking is on: an open
// addressed table keyed by address (a deleted slot keeps its place as a tombstone).
constexpr size_t kLiveMin = 16 * 1024;
// A power of two, so a probe wraps with a mask; its 15 bits must match the shift in slotOf.
constexpr size_t kLiveSlots = size_t(1) << 15;
// Not null, so probes walk past it, and no real block can have address 1 because malloc's results
// are aligned.
void* const kTomb = reinterpret_cast<void*>(1);
struct Live {
    void* p;
    size_t bytes;
    void* pc[kDepth];
    int n;
};
Live* g_live = nullptr;  // from __libc_calloc, never freed
std::atomic<bool> g_tracking{false};
// A spin lock, which needs no allocation itself. Nothing done under it may allocate or free a
// tracked block, or the same thread would wait for itself forever.
std::atomic_flag g_liveLock = ATOMIC_FLAG_INIT;

struct LiveLock {
    LiveLock() {
        while (g_liveLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~LiveLock() { g_liveLock.clear(std::memory_order_release); }
};

// Drops the four low bits, which alignment leaves at zero, then multiplies to spread the rest and
// keeps the top 15 of 64 bits, giving 0 to 32767. Address 0x10 becomes 1 before the multiply and
// lands in slot 20251.
size_t slotOf(void* p) { return (reinterpret_cast<uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 49; }

// Must run before the block goes back to glibc: afterwards another thread could be given the same
// address, and its new entry would be erased. A block that was not recorded ends the probe at the
// first empty slot.
void forget(void* p) {
    if (!p || !g_tracking.load(std::memory_order_relaxed)) return;
    LiveLock lock;
    for (size_t i = slotOf(p), k = 0; k < kLiveSlots && g_live[i].p; i = (i + 1) & (kLiveSlots - 1), ++k)
        if (g_live[i].p == p) {
            // Writing null here would cut the probe chain. If A and B both hash to slot 5 and B
            // sits in 6, emptying 5 would make a later search for B stop there.
            g_live[i].p = kTomb;
            return;
        }
}

// Hands p back whatever happens, so the allocators can wrap their return value in it. The
// backtrace is taken before the lock because it may allocate.
void* remember(void* p, size_t bytes) {
    if (!p || bytes < kLiveMin || !g_tracking.load(std::memory_order_relaxed) || t_inside) return p;
    t_inside = true;
    void* pc[kDepth];
    const int n = backtrace(pc, kDepth);
    t_inside = false;
    LiveLock lock;
    // Takes the first empty or deleted slot without looking for a duplicate, relying on forget
    // having removed the address earlier. When the table is full the block goes unrecorded.
    for (size_t i = slotOf(p), k = 0; k < kLiveSlots; i = (i + 1) & (kLiveSlots - 1), ++k)
        if (!g_live[i].p || g_live[i].p == kTomb) {
            g_live[i].p = p;
            g_live[i].bytes = bytes;
            g_live[i].n = n;
            std::memcpy(g_live[i].pc, pc, sizeof pc);
            break;
        }
    return p;
}

}  // namespace

extern "C" {
void* malloc(size_t n) {
    note(n);
    return remember(__libc_malloc(n), n);
}
void* calloc(size_t a, size_t b) {
    note(a * b);
    return remember(__libc_calloc(a, b), a * b);
}
void* realloc(void* p, size_t n) {
    note(n);
    // The old address is dropped first, since glibc may free or move the block during the call.
    forget(p);
    return remember(__libc_realloc(p, n), n);
}
void free(void* p) {
    forget(p);
    __libc_free(p);
}
void* memalign(size_t a, size_t n) {
    note(n);
    return remember(__libc_memalign(a, n), n);
}
void* aligned_alloc(size_t a, size_t n) {
    note(n);
    return remember(__libc_memalign(a, n), n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    note(n);
    void* p = remember(__libc_memalign(a, n), n);
    // Failure is reported through the return value, and *out is left untouched.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    note(n);
    return remember(__libc_memalign(4096, n), n);
}
}

namespace rt::bench {

long mallocCount() { return g_count.load(std::memory_order_relaxed); }

// Starts a new sampling round, overwriting the previous samples. The limit is clamped to the
// table's capacity and stored last, so recording begins only once the table exists and the tickets
// are back at zero.
void sampleMallocs(int limit) {
    if (!g_samples) {
        g_samples = static_cast<Sample*>(__libc_malloc(sizeof(Sample) * kMaxSamples));
        void* warm[4];
        t_inside = true;
        backtrace(warm, 4);  // loads the unwinder (which allocates) before sampling starts
        t_inside = false;
    }
    g_sampled.store(0);
    g_limit.store(std::min(limit, kMaxSamples));
}

namespace {

// The callers of one allocation: its library and the innermost caller outside the C library
// and the C++ runtime, and the first caller of ours (this program) whatever called into it.
struct Site {
    std::string object = "?", site = "?", ours = "-";
};

// Walks outwards from the allocation. The first frame outside the runtime libraries gives object
// and site; from that frame on, the first one in this program gives ours, so both can name the
// same frame.
Site siteOf(void* const* pc, int n) {
    auto objectOf = [](void* at, Dl_info& info) {
        if (!dladdr(at, &info) || !info.dli_fname) return std::string("?");
        const char* slash = std::strrchr(info.dli_fname, '/');
        return std::string(slash ? slash + 1 : info.dli_fname);
    };
    auto symbolOf = [](const Dl_info& info, void* at) {
        // Without a symbol, the offset from the library's load address is printed: base
        // 0x7f0000000000 and address 0x7f0000001234 give +0x1234, which does not change with where
        // the library is loaded.
        if (!info.dli_sname) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "+%#lx", static_cast<unsigned long>(static_cast<char*>(at) - static_cast<char*>(info.dli_fbase)));
            return std::string(buf);
        }
        int st = 0;
        char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &st);
        // Demangling fails for plain C names, which are then printed as they are.
        std::string s = st == 0 && d ? d : info.dli_sname;
        std::free(d);
        if (s.size() > 90) s.resize(90);
        return s;
    };
    auto runtime = [](const std::string& o) {
        return o.rfind("libc.so", 0) == 0 || o.rfind("libstdc++", 0) == 0 || o.rfind("libgcc", 0) == 0;
    };
    static Dl_info self{};
    if (!self.dli_fbase) dladdr(reinterpret_cast<void*>(&siteOf), &self);
    Site out;
    bool found = false;
    for (int k = 2; k < n; ++k) {  // past backtrace's caller and the replaced entry point
        Dl_info info{};
        std::string o = objectOf(pc[k], info);
        if (!found && !runtime(o)) {
            found = true;
            out.object = o;
            out.site = symbolOf(info, pc[k]);
        }
        if (found && info.dli_fbase == self.dli_fbase) {
            out.ours = symbolOf(info, pc[k]);
            break;
        }
    }
    return out;
}

}  // namespace

void printMallocSites(std::FILE* out, int frames, int top) {
    // Read before the limit is zeroed, or n would be 0. Zeroing it then keeps the allocations made
    // by this report from being sampled.
    const int n = std::min(g_sampled.load(), g_limit.load());
    g_limit.store(0);
    std::map<std::string, int> byObject;
    std::map<std::pair<std::string, std::string>, int> bySite;
    for (int i = 0; i < n; ++i) {
        const Sample& s = g_samples[i];
        const Site site = siteOf(s.pc, s.n);
        byObject[site.object]++;
        char size[32];
        std::snprintf(size, sizeof size, " (%zu B)", s.bytes);
        // The size is part of the key, so one caller asking for two sizes gets two rows.
        bySite[{site.site + size, site.ours}]++;
    }
    std::vector<std::pair<int, std::string>> objs;
    for (auto& [k, v] : byObject) objs.push_back({v, k});
    // Sorting through reverse iterators puts the largest counts first.
    std::sort(objs.rbegin(), objs.rend());
    std::fprintf(out, "  allocations by library, per frame (%d sampled over %d frames):", n, frames);
    for (auto& [v, k] : objs) std::fprintf(out, " %s %.1f;", k.c_str(), double(v) / frames);
    std::fprintf(out, "\n");
    std::vector<std::pair<int, std::pair<std::string, std::string>>> sites;
    for (auto& [k, v] : bySite) sites.push_back({v, k});
    std::sort(sites.rbegin(), sites.rend());
    for (int i = 0; i < std::min<int>(top, int(sites.size())); ++i)
        std::fprintf(out, "    %6.1f  %s  <-  %s\n", double(sites[size_t(i)].first) / frames, sites[size_t(i)].second.first.c_str(),
                     sites[size_t(i)].second.second.c_str());
}

// Blocks allocated before this call are not in the table. Tracking is switched on last, and stays
// off if the table could not be allocated.
void trackLive() {
    if (g_tracking.load()) return;
    g_live = static_cast<Live*>(__libc_calloc(kLiveSlots, sizeof(Live)));
    void* warm[4];
    t_inside = true;
    backtrace(warm, 4);
    t_inside = false;
    g_tracking.store(g_live != nullptr);
}

void printLive(std::FILE* out, int top) {
    // Switching tracking off first keeps the report's own allocations out of the table; a second
    // call prints nothing.
    if (!g_tracking.exchange(false)) return;
    // Resident bytes of each live block (mincore, page by page): a block the program asked for
    // but never wrote costs nothing.
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in;
    std::map<std::pair<std::string, std::string>, std::pair<size_t, size_t>> bySite;  // resident, asked
    size_t resident = 0, asked = 0;
    for (size_t i = 0; i < kLiveSlots; ++i) {
        const Live& l = g_live[i];
        if (!l.p || l.p == kTomb) continue;
        // mincore needs a page-aligned start, so the range is widened downwards. With 4096-byte
        // pages, 16384 bytes at 0x10010 start at 0x10000 and span 16400 bytes, hence 5 pages.
        const uintptr_t a = reinterpret_cast<uintptr_t>(l.p) & ~(page - 1);
        const size_t len = reinterpret_cast<uintptr_t>(l.p) + l.bytes - a;
        in.assign((len + page - 1) / page, 0);
        size_t r = 0;
        if (mincore(reinterpret_cast<void*>(a), len, in.data()) == 0)
            for (unsigned char c : in) r += (c & 1) ? page : 0;
        // Whole pages can add up to more than the block: those 5 pages make 20480 bytes, capped
        // here to 16384.
        r = std::min(r, l.bytes);
        const Site site = siteOf(l.pc, l.n);
        auto& v = bySite[{site.object + " " + site.site, site.ours}];
        v.first += r;
        v.second += l.bytes;
        resident += r;
        asked += l.bytes;
    }
    std::vector<std::pair<std::pair<size_t, size_t>, std::pair<std::string, std::string>>> sites;
    for (auto& [k, v] : bySite) sites.push_back({v, k});
    // Orders by resident bytes, then by bytes asked for, largest first.
    std::sort(sites.rbegin(), sites.rend());
    std::fprintf(out, "  live blocks of %zu KB or more: %.1f MB resident of %.1f MB asked for; the largest (resident, asked):\n",
                 kLiveMin / 1024, double(resident) / 1048576.0, double(asked) / 1048576.0);
    for (int i = 0; i < std::min<int>(top, int(sites.size())); ++i)
        std::fprintf(out, "    %6.2f %6.2f MB  %s  <-  %s\n", double(sites[size_t(i)].first.first) / 1048576.0,
                     double(sites[size_t(i)].first.second) / 1048576.0, sites[size_t(i)].second.first.c_str(),
                     sites[size_t(i)].second.second.c_str());
}

}  // namespace rt::bench
