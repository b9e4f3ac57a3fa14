// libcurl through dlopen: the entry points looked up by name, curl_global_init called once per load.
#include "platform/net/web_library.h"

#include <dlfcn.h>

#include <deque>

#include "platform/core/log.h"

namespace rt {

namespace {

struct Loaded {
    std::string file = "libcurl.so.4";
    bool tried = false;
    const WebLibrary* api = nullptr;  // the current one of `made`
    std::deque<WebLibrary> made;      // every one loaded, kept: a worker may still use an earlier one
    std::string why;                  // why it could not be loaded
};

Loaded& loaded() {
    static Loaded* l = new Loaded;  // never destroyed: transfers may run during exit
    return *l;
}

template <class F> bool find(void* lib, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    if (!out && missing.empty()) missing = name;
    return out != nullptr;
}

}  // namespace

const WebLibrary* webLibrary(std::string& why) {
    Loaded& l = loaded();
    if (!l.tried) {
        l.tried = true;
        // Kept for the whole run (never closed): transfers on workers use it until exit.
        void* lib = dlopen(l.file.c_str(), RTLD_NOW | RTLD_LOCAL);
        WebLibrary* api = &l.made.emplace_back();
        std::string missing;
        CURLcode (*globalInit)(long) = nullptr;
        if (!lib) {
            const char* e = dlerror();
            l.why = "web downloads need " + l.file + ", which cannot be loaded" + (e ? std::string(" (") + e + ")" : "");
        } else if (!(find(lib, "curl_global_init", globalInit, missing) & find(lib, "curl_easy_init", api->easyInit, missing) &
                     find(lib, "curl_easy_setopt", api->easySetopt, missing) & find(lib, "curl_easy_perform", api->easyPerform, missing) &
                     find(lib, "curl_easy_getinfo", api->easyGetinfo, missing) &
                     find(lib, "curl_easy_cleanup", api->easyCleanup, missing) &
                     find(lib, "curl_easy_strerror", api->easyStrerror, missing))) {
            l.why = "web downloads need " + l.file + ", which lacks " + missing;
        } else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            l.why = "web downloads need " + l.file + ", which does not start";
        }
        if (l.why.empty()) {
            l.api = api;
        } else {
            l.made.pop_back();
            Log::error("downloads: " + l.why);
        }
    }
    if (!l.api) why = l.why;
    return l.api;
}

void setWebLibraryFile(std::string file) {
    Loaded& l = loaded();
    l.file = std::move(file);
    l.tried = false;
    l.api = nullptr;
    l.why.clear();
}

}  // namespace rt
