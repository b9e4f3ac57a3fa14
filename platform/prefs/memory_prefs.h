// The progress store kept in memory only: unit tests, and the fallback when the file
// store cannot be opened (progress then lasts for this run).
#pragma once

#include <map>

#include "platform/prefs/prefs_backend.h"

namespace rt {

class MemoryPrefs final : public PrefsBackend {
public:
    std::optional<PrefValue> get(std::string_view key) const override;
    bool set(std::string_view key, const PrefValue& value) override;
    bool remove(std::string_view key) override;
    bool removeAll() override;
    std::vector<PrefEntry> all() const override;
    std::string location() const override { return ":memory:"; }

private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace rt
