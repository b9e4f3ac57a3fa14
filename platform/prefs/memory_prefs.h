// The progress store kept in memory only: unit tests, and the fallback when the file
// store cannot be opened (progress then lasts for this run).
#pragma once

#include <map>
#include <string>

#include "platform/prefs/prefs_backend.h"

namespace rt {

class MemoryPrefs final : public PrefsBackend {
public:
    MemoryPrefs() = default;
    // A stand-in for a store that could not be opened: values last for this run and every
    // write reports failure with this reason.
    explicit MemoryPrefs(std::string cannotSave) : cannotSave_(std::move(cannotSave)) {}
    std::optional<PrefValue> get(std::string_view key) const override;
    bool set(std::string_view key, const PrefValue& value) override;
    bool remove(std::string_view key) override;
    bool removeAll() override;
    std::vector<PrefEntry> all() const override;
    std::string location() const override { return ":memory:"; }
    const std::string& cannotSave() const override { return cannotSave_; }
    const std::string& lastError() const override { return cannotSave_; }

private:
    std::string cannotSave_;
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace rt
