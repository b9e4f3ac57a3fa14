// Named shared assets (clips, materials, meshes, textures, animator controllers).
// Each service registers a loader for its asset type; scenes name assets by string.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace rt {

template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<T> ptr;
    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return bool(ptr); }
};

class Assets {
public:
    template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& name, std::string& err)>;

    template <class T> static void setLoader(Loader<T> loader) {
        loaders()[std::type_index(typeid(T))] = [loader](const std::string& n, std::string& e) -> std::shared_ptr<void> {
            return loader(n, e);
        };
    }
    // Loads (once; later calls share the same asset) or returns null with err set.
    template <class T> static std::shared_ptr<T> load(const std::string& name, std::string& err) {
        return std::static_pointer_cast<T>(loadRaw(std::type_index(typeid(T)), name, err));
    }
    template <class T> static AssetRef<T> ref(const std::string& name) {
        std::string err;
        return {name, load<T>(name, err)};
    }
    // Keeps an asset made in code under a name, for scenes to refer to.
    template <class T> static void put(const std::string& name, std::shared_ptr<T> a) {
        cache()[{std::type_index(typeid(T)), name}] = std::move(a);
    }
    static void clearCache();

private:
    using RawLoader = std::function<std::shared_ptr<void>(const std::string&, std::string&)>;
    static std::map<std::type_index, RawLoader>& loaders();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache();
    static std::shared_ptr<void> loadRaw(std::type_index t, const std::string& name, std::string& err);
};

}  // namespace rt
