// The progress store facade over the backend in use.
#include "platform/prefs/prefs.h"

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/sqlite_prefs.h"

namespace rt {
namespace {
// Typed calls all go through the one backend owned by this pointer, where null is a valid state
// that backend() replaces with an empty memory store on the next call. Swapping or resetting the
// pointer destroys the old backend, so references obtained from it must not be kept across such a
// call.
std::unique_ptr<PrefsBackend>& current() {
    static std::unique_ptr<PrefsBackend> b;
    return b;
}
}  // namespace

PrefsBackend& Prefs::backend() {
    auto& b = current();
    if (!b) b = std::make_unique<MemoryPrefs>();
    return *b;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return FindInt(key).value_or(defaultValue); }

bool Prefs::SetInt(std::string_view key, int32_t value) { return backend().set(key, PrefValue(value)); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (auto s = FindString(key)) return std::move(*s);
    return std::string(defaultValue);
}

bool Prefs::SetString(std::string_view key, std::string_view value) { return backend().set(key, PrefValue(std::string(value))); }

bool Prefs::HasKey(std::string_view key) { return backend().get(key).has_value(); }

bool Prefs::DeleteKey(std::string_view key) { return backend().remove(key); }

bool Prefs::DeleteAll() { return backend().removeAll(); }

std::optional<int32_t> Prefs::FindInt(std::string_view key) {
    auto v = backend().get(key);
    // Types are never converted: a key holding the string "5" gives none here, so GetInt returns
    // its default although HasKey is true.
    if (!v || !std::holds_alternative<int32_t>(*v)) return std::nullopt;
    return std::get<int32_t>(*v);
}

std::optional<std::string> Prefs::FindString(std::string_view key) {
    auto v = backend().get(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(std::move(*v));
}

std::optional<PrefValue> Prefs::Find(std::string_view key) { return backend().get(key); }

std::vector<PrefEntry> Prefs::all() { return backend().all(); }

void Prefs::useMemory() { current() = std::make_unique<MemoryPrefs>(); }

// The previous backend is gone whatever the outcome; after a failure the replacement starts empty.
bool Prefs::openFile(const std::string& path) {
    current().reset();  // the old connection closes before the file is opened again
    if (auto db = SqlitePrefs::open(path)) {
        current() = std::move(db);
        return true;
    }
    Log::error("prefs: progress is kept in memory for this run only and cannot be saved");
    current() = std::make_unique<MemoryPrefs>("progress cannot be saved: no store could be opened at " + path);
    return false;
}

// An empty folder gives the relative name "prefs.db"; joining it with the slash would point at the
// filesystem root instead.
bool Prefs::openIn(const std::string& folder) { return openFile(folder.empty() ? kFileName : folder + "/" + kFileName); }

// Takes ownership; passing null has the same effect as close().
void Prefs::setBackend(std::unique_ptr<PrefsBackend> backend) { current() = std::move(backend); }

// A failure reason held by the old backend goes with it, so writes to the next memory store return
// true.
void Prefs::close() { current().reset(); }

}  // namespace rt
