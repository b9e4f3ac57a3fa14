// Where the progress store keeps its values: the SQLite file in the data folder for the
// game, an in-memory map for unit tests. The Prefs facade talks to one of these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

// A stored value: the store holds 32-bit signed integers and strings, nothing else.
using PrefValue = std::variant<int32_t, std::string>;
using PrefEntry = std::pair<std::string, PrefValue>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    // Empty when the key was never written (or was deleted).
    virtual std::optional<PrefValue> get(std::string_view key) const = 0;
    // The value is visible to every later get, even when keeping it on disk failed;
    // false (with a log line) when it could not be kept.
    virtual bool set(std::string_view key, const PrefValue& value) = 0;
    virtual bool remove(std::string_view key) = 0;
    virtual bool removeAll() = 0;
    // Every key with its value, sorted by key.
    virtual std::vector<PrefEntry> all() const = 0;
    // A file path, or ":memory:".
    virtual std::string location() const = 0;
    // Why writes cannot reach the disk this run (a read-only store, the memory fallback, a
    // write the disk refused); empty while they can.
    virtual const std::string& cannotSave() const = 0;
    // Why the last failed write failed; empty when none has.
    virtual const std::string& lastError() const = 0;
};

}  // namespace rt
