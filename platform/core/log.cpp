// Engine log: stderr, a file, and a bounded in-memory ring.
#include "platform/core/log.h"

#include <cstdio>
#include <deque>

namespace rt {
namespace {
constexpr size_t kKeep = 20000;  // lines kept in memory
struct State {
    bool toStderr = true;
    FILE* file = nullptr;
    std::deque<Log::Line> lines;
    uint64_t next = 0;
    size_t errors = 0;
};
State& st() { static State s; return s; }
const char* prefix(LogLevel l) {
    return l == LogLevel::Error ? "error: " : l == LogLevel::Warning ? "warning: " : l == LogLevel::Debug ? "debug: " : "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    State& s = st();
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", prefix(level), int(line.size()), line.data());
        std::fflush(s.file);
    }
    s.lines.push_back({s.next++, level, std::string(line)});
    if (s.lines.size() > kKeep) s.lines.pop_front();
    if (level == LogLevel::Error) ++s.errors;
}

void Log::setStderr(bool on) { st().toStderr = on; }

bool Log::openFile(const std::string& path) {
    closeFile();
    st().file = std::fopen(path.c_str(), "a");
    if (!st().file) std::fprintf(stderr, "warning: cannot open log file %s\n", path.c_str());
    return st().file != nullptr;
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

void Log::clear() {
    st().lines.clear();
    st().errors = 0;
}

}  // namespace rt
