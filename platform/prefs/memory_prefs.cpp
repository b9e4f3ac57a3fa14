// In-memory progress store.
#include "platform/prefs/memory_prefs.h"

namespace rt {

// Every write changes the map first and then returns whether cannotSave_ is empty, so a store
// built with a reason reports false yet still serves the new value to later reads.
std::optional<PrefValue> MemoryPrefs::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefs::set(std::string_view key, const PrefValue& value) {
    // The transparent comparator finds a string_view without building a string; only a new key
    // allocates one.
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    return cannotSave_.empty();
}

bool MemoryPrefs::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return cannotSave_.empty();
}

bool MemoryPrefs::removeAll() {
    values_.clear();
    return cannotSave_.empty();
}

std::vector<PrefEntry> MemoryPrefs::all() const { return {values_.begin(), values_.end()}; }

}  // namespace rt
