// Engine log: stderr, a file, and a bounded in-memory ring.
#include "platform/core/log.h"

#include <cstdio>
#include <ctime>
#include <deque>

namespace rt {
namespace {
// Sends each log line to stderr, to a size-bounded file and to an in-memory ring, in that order,
// and answers queries from the ring and its counters. All of it shares one State reached through
// st(). The file's size is counted as lines are written, and the file is turned over once it
// reaches its bound. Reads never touch the file.
constexpr size_t kKeep = 20000;  // lines kept in memory
struct State {
    bool toStderr = true;
    FILE* file = nullptr;
    std::string path;
    long size = 0, bound = Log::kFileBound;  // bytes in the file now, and where it turns over
    std::deque<Log::Line> lines;
    uint64_t next = 0;
    size_t errors = 0;
};
State& st() { static State s; return s; }
const char* prefix(LogLevel l) {
    return l == LogLevel::Error ? "error: " : l == LogLevel::Warning ? "warning: " : l == LogLevel::Debug ? "debug: " : "";
}

// "2027-01-02 23:59:59.123": local time to the millisecond.
void stamp(char (&out)[32]) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    size_t n = std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &t);
    std::snprintf(out + n, sizeof out - n, ".%03ld", ts.tv_nsec / 1000000);
}

// The full file becomes "<path>.1" (one old file kept) and a new one begins.
void turnOver(State& s) {
    // Closing first flushes the last lines into the old file before it is renamed. If the reopen
    // fails, the file stays null and later writes skip it.
    std::fclose(s.file);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = std::fopen(s.path.c_str(), "w");
    s.size = 0;
    if (!s.file) std::fprintf(stderr, "warning: cannot reopen log file %s\n", s.path.c_str());
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    State& s = st();
    // A string_view need not end in a null, so its length is passed explicitly.
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (s.file) {
        char when[32];
        stamp(when);
        int n = std::fprintf(s.file, "%s %s%.*s\n", when, prefix(level), int(line.size()), line.data());
        std::fflush(s.file);
        s.size += n > 0 ? n : 0;
        // Checked after the write, so a file can pass its bound by part of one line but no line is
        // split.
        if (s.size >= s.bound) turnOver(s);
    }
    s.lines.push_back({s.next++, level, std::string(line)});
    // After 20005 writes the ring starts at number 5, and since(0) returns lines from there.
    if (s.lines.size() > kKeep) s.lines.pop_front();
    if (level == LogLevel::Error) ++s.errors;
}

void Log::setStderr(bool on) { st().toStderr = on; }

bool Log::openFile(const std::string& path, long bound) {
    closeFile();
    State& s = st();
    s.path = path;
    s.bound = bound;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        std::fprintf(stderr, "warning: cannot open log file %s\n", path.c_str());
        return false;
    }
    // The position of a newly opened append stream is not reliably the end, so seek before
    // measuring.
    std::fseek(s.file, 0, SEEK_END);
    s.size = std::ftell(s.file);
    if (s.size >= s.bound) turnOver(s);
    return s.file != nullptr;
}

void Log::closeFile() {
    if (st().file) std::fclose(st().file);
    st().file = nullptr;
}

uint64_t Log::nextSeq() { return st().next; }

std::vector<Log::Line> Log::since(uint64_t seq) {
    std::vector<Line> out;
    for (const Line& l : st().lines)
        if (l.seq >= seq) out.push_back(l);
    return out;
}

bool Log::contains(std::string_view text) { return count(text) > 0; }

size_t Log::count(std::string_view text) {
    size_t n = 0;
    for (const Line& l : st().lines) n += l.text == text;
    return n;
}

size_t Log::errorCount() { return st().errors; }

// The sequence number runs on, so a value taken from nextSeq() before a clear still works with
// since().
void Log::clear() {
    st().lines.clear();
    st().errors = 0;
}

}  // namespace rt
