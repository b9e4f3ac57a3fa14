// The progress store game code uses: a flat map from string keys to 32-bit ints or
// strings that outlives the app. Reads never fail (a missing key or a value of the other
// type gives the default); a write is on disk when the call returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_backend.h"

namespace rt {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";  // inside the data folder

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    // Writes return false when the value did not reach the disk (it is still seen by later
    // reads this run); lastError() says why.
    static bool SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);  // holds a value of either type
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    static const std::string& lastError() { return backend().lastError(); }
    // Why progress cannot be saved this run (read-only store, no store at all, a refused
    // write); empty while it can. The game tells the player once when this turns non-empty.
    static const std::string& cannotSave() { return backend().cannotSave(); }

    // Absent is not the same as empty: these give none when the key was never written
    // or holds a value of the other type.
    static std::optional<int32_t> FindInt(std::string_view key);
    static std::optional<std::string> FindString(std::string_view key);
    static std::optional<PrefValue> Find(std::string_view key);

    // Every key with its value, sorted by key (the driver's "prefs" command).
    static std::vector<PrefEntry> all();

    // A fresh, empty store in memory (unit tests; also what runs until a file is opened).
    static void useMemory();
    // The store in that file, created when missing; read-only when it cannot be written
    // (progress is shown, writes fail). False, with a log line, when it cannot be opened at
    // all: progress then lasts in memory for this run and every write reports failure.
    static bool openFile(const std::string& path);
    // openFile on "<folder>/prefs.db".
    static bool openIn(const std::string& folder);
    static void setBackend(std::unique_ptr<PrefsBackend> backend);
    // Closes the file store (if any); later calls run on a fresh memory store.
    static void close();
    static PrefsBackend& backend();
};

}  // namespace rt
