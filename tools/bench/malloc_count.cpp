// The whole-process allocation counter of the screen bench: glibc's malloc family replaced by
// forwarders to glibc's own (__libc_*), counting each call; sampled callers by backtrace().
#include "tools/bench/malloc_count.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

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
std::atomic<int> g_sampled{0};
std::atomic<int> g_limit{0};
thread_local bool t_inside = false;

inline void note(size_t bytes) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    if (g_limit.load(std::memory_order_relaxed) <= 0 || t_inside) return;
    int i = g_sampled.fetch_add(1, std::memory_order_relaxed);
    if (i >= g_limit.load(std::memory_order_relaxed)) return;
    t_inside = true;
    Sample& s = g_samples[i];
    s.n = backtrace(s.pc, kDepth);
    s.bytes = bytes;
    t_inside = false;
}

}  // namespace

extern "C" {
void* malloc(size_t n) {
    note(n);
    return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
    note(a * b);
    return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
    note(n);
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t a, size_t n) {
    note(n);
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
    note(n);
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    note(n);
    void* p = __libc_memalign(a, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    note(n);
    return __libc_memalign(4096, n);
}
}

namespace rt::bench {

long mallocCount() { return g_count.load(std::memory_order_relaxed); }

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

void printMallocSites(std::FILE* out, int frames, int top) {
    const int n = std::min(g_sampled.load(), g_limit.load());
    g_limit.store(0);
    auto objectOf = [](void* pc, Dl_info& info) {
        if (!dladdr(pc, &info) || !info.dli_fname) return std::string("?");
        const char* slash = std::strrchr(info.dli_fname, '/');
        return std::string(slash ? slash + 1 : info.dli_fname);
    };
    auto symbolOf = [](const Dl_info& info, void* pc) {
        if (!info.dli_sname) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "+%#lx", static_cast<unsigned long>(static_cast<char*>(pc) - static_cast<char*>(info.dli_fbase)));
            return std::string(buf);
        }
        int st = 0;
        char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &st);
        std::string s = st == 0 && d ? d : info.dli_sname;
        std::free(d);
        if (s.size() > 90) s.resize(90);
        return s;
    };
    auto runtime = [](const std::string& o) {
        return o.rfind("libc.so", 0) == 0 || o.rfind("libstdc++", 0) == 0 || o.rfind("libgcc", 0) == 0;
    };
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&printMallocSites), &self);
    std::map<std::string, int> byObject;
    std::map<std::pair<std::string, std::string>, int> bySite;
    for (int i = 0; i < n; ++i) {
        const Sample& s = g_samples[i];
        std::string obj = "?", site = "?", ours = "-";
        bool found = false;
        for (int k = 2; k < s.n; ++k) {  // past backtrace's caller and the replaced entry point
            Dl_info info{};
            std::string o = objectOf(s.pc[k], info);
            if (!found && !runtime(o)) {
                found = true;
                obj = o;
                site = symbolOf(info, s.pc[k]);
            }
            if (found && info.dli_fbase == self.dli_fbase) {  // the first of ours, whatever called into the library
                ours = symbolOf(info, s.pc[k]);
                break;
            }
        }
        byObject[obj]++;
        char size[32];
        std::snprintf(size, sizeof size, " (%zu B)", s.bytes);
        bySite[{site + size, ours}]++;
    }
    std::vector<std::pair<int, std::string>> objs;
    for (auto& [k, v] : byObject) objs.push_back({v, k});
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

}  // namespace rt::bench
