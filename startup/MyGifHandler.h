// The long-lived cross-promotion handler (switched on by the splash, kept across scenes):
// the GIF cache in memory and on disk, downloads, and a random pick for the displays.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/sequence.h"
#include "startup/MyGifs.h"

namespace rt {

class UniGifImage;

class MyGifHandler final : public Component {
public:
    static inline ObjectRef<MyGifHandler> instance;
    bool IsLoadingAnyFromPersistance = false;
    bool IsLoadingAnyFromOuterSpace = false;
    MyGifs Gifs;
    ObjectRef<UniGifImage> LastGifCalledForDisplay;
    // The promoted apps loaded at start (package names); a GIF not cached yet is fetched from
    // the configured StartupConfig::gifPictures + name + ".gif" (none: the assets folder).
    std::vector<std::string> promoted;

    void Awake() override;
    void Start() override;

    bool IsEmpty() const { return Gifs.allGifs.empty(); }
    bool ExistInArray(std::string_view PackageName) const { return Gifs.find(PackageName) != nullptr; }
    bool ExistInPersistantData(std::string_view PackageName) const { return MyGifManager::isWhole(PackageName); }
    bool Exist(std::string_view packageName) const { return ExistInArray(packageName) || ExistInPersistantData(packageName); }
    std::shared_ptr<MyGifManager> GetFromArray(std::string_view PackageName) const { return Gifs.find(PackageName); }
    void SaveInListFromPersistantData(const std::string& PackageName);
    // Downloads and decodes a GIF; with a name it is added to the cache (written to disk).
    void GetFromOuterSpace(const std::string& uRL, const std::string& name = {}, int id = 0);
    std::shared_ptr<MyGifManager> GetRandomGif();
    std::shared_ptr<MyGifManager> GetRandomGif(UniGifImage* uniGifCalled);
    // For each name: kept in memory, loaded from disk, or fetched; then shows a random GIF
    // on the display that asked while the cache was empty. Each name is handled once.
    void LoadNSaveAll(std::vector<std::string> listOfAll);

    static void describe(Describe<MyGifHandler>& d) {
        d.field<&MyGifHandler::promoted>("promoted");
        d.staticField<&MyGifHandler::instance>("instance");
    }

private:
    static std::string gifAddress(const std::string& name);
    Sequence loadFromDisk(std::string name);
    Sequence download(std::string url, std::string name, int id);
    Sequence loadAll(std::vector<std::string> names);
    int pending_ = 0;  // loads and downloads started by loadAll still running
};

}  // namespace rt
