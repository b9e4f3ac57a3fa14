// The process's resident memory, for the bench programs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rt::bench {

// A "Vm...:" line of /proc/self/status in MB (0 where /proc is not readable).
inline double statusMb(const char* format) {
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, format, &kb) == 1) break;
    if (f) std::fclose(f);
    return double(kb) / 1024.0;
}

// Resident memory now, MB.
inline double rssNow() { return statusMb("VmRSS: %ld"); }
// The most the process has had resident so far, MB.
inline double rssPeak() { return statusMb("VmHWM: %ld"); }

// Where the resident memory is now, from /proc/self/smaps: each mapped file (its base name,
// all its segments together), "[heap]", "[stack]" and "anonymous" (other private mappings:
// malloc's arenas, thread stacks, the GL driver's buffers and JIT code). The `top` largest, MB.
inline void printResident(FILE* out, int top) {
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    std::map<std::string, long> kb;
    std::string name;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long a = 0, b = 0;
        long v = 0;
        if (std::sscanf(line, "%lx-%lx ", &a, &b) == 2) {
            const char* path = std::strchr(line, '/');
            const char* bracket = std::strchr(line, '[');
            if (path) {
                name = path;
                name = name.substr(name.rfind('/') + 1);
            } else {
                name = bracket ? std::string(bracket) : "anonymous";
            }
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
            if (name.rfind("[anon", 0) == 0) name = "anonymous";
        } else if (std::sscanf(line, "Rss: %ld kB", &v) == 1) {
            kb[name] += v;
        }
    }
    std::fclose(f);
    std::vector<std::pair<long, std::string>> order;
    long total = 0;
    for (auto& [n, k] : kb) order.push_back({k, n}), total += k;
    std::sort(order.rbegin(), order.rend());
    std::fprintf(out, "  resident now %.1f MB:", double(total) / 1024.0);
    for (int i = 0; i < top && i < int(order.size()); ++i)
        std::fprintf(out, "%s %s %.1f", i ? "," : "", order[size_t(i)].second.c_str(), double(order[size_t(i)].first) / 1024.0);
    std::fprintf(out, "\n");
}

}  // namespace rt::bench
