// The process's resident memory, for the bench programs.
#pragma once

#include <cstdio>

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

}  // namespace rt::bench
