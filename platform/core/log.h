// The engine log: every game log line ("AD", "rateShow", "filenotfound ...") goes here.
// Lines go to stderr (unless silenced, as in driver mode), to an optional log file (each line
// stamped with the local time; past its size bound the file becomes "<file>.1", replacing the
// one old file kept, and begins again), and into a ring the driver and tests read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void debug(std::string_view line) { write(LogLevel::Debug, line); }  // for developers; kept like the rest
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    static void setStderr(bool on);
    static constexpr long kFileBound = 1 << 20;  // bytes of a log file before it is turned over
    // Appends; false (and a stderr line) on failure.
    static bool openFile(const std::string& path, long bound = kFileBound);
    static void closeFile();

    // Lines kept in memory, numbered from 0 since start (or the last clear).
    struct Line { uint64_t seq; LogLevel level; std::string text; };
    static uint64_t nextSeq();
    static std::vector<Line> since(uint64_t seq);
    static bool contains(std::string_view text);      // any kept line equal to text
    static size_t count(std::string_view text);       // kept lines equal to text
    static size_t errorCount();                       // errors since the last clear
    static void clear();
};

}  // namespace rt
