// Named asset cache and per-type loaders.
#include "platform/core/assets.h"

namespace rt {

// Loads assets through one loader per type and caches them by type and name, so two types can
// share a name; both maps are built on first use, whatever the static initialization order.
std::map<std::type_index, Assets::RawLoader>& Assets::loaders() {
    static std::map<std::type_index, RawLoader> m;
    return m;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Assets::cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> m;
    return m;
}

std::shared_ptr<void> Assets::loadRaw(std::type_index t, const std::string& name, std::string& err) {
    auto key = std::make_pair(t, name);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    auto l = loaders().find(t);
    if (l == loaders().end()) {
        err = "no loader for assets of this kind ('" + name + "')";
        return nullptr;
    }
    auto a = l->second(name, err);
    // Failures are not cached, so a later request runs the loader again.
    if (a) cache()[key] = a;
    return a;
}

void Assets::clearCache() { cache().clear(); }

}  // namespace rt
