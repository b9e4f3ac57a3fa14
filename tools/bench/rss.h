// The process's resident memory, for the bench programs.
#pragma once

#include <cstdio>

namespace rt::bench {

// Resident memory now, MB (0 where /proc is not readable).
inline double rssNow() {
    FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    while (f && std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
    if (f) std::fclose(f);
    return double(kb) / 1024.0;
}

}  // namespace rt::bench
