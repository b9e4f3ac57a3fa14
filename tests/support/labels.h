// The labels a screen shows, checked against the string tables: every label in view that
// names an id shows that id's text in the language shown, and none shows words without one.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/Strings.h"
#include "platform/ui/Text.h"

namespace rt::test {

// True for text a player reads as words (Chinese, or two Latin letters in a row), not a
// number, a symbol or one letter.
inline bool hasWords(const std::string& s) {
    int run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xE4 && c <= 0xE9) return true;  // the first byte of a CJK ideograph
        run = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

struct LabelCheck {
    int keyed = 0;                     // labels in view compared with the table
    std::vector<std::string> wrong;    // "path: shown | table" for each that differs or has no id
};

// Every active label of the loaded scenes against the table of the language shown. Labels
// whose table text has "{..}" fields are compared up to the first field; labels whose path
// ends with one of `built` are made by code from the tables (lists) and are left out.
inline LabelCheck checkLabels(const std::vector<std::string>& built = {}) {
    LabelCheck out;
    const Strings::Table& table = Strings::table(Strings::language());
    for (Scene* sc : SceneManager::loadedScenes())
        for (GameObject* r : sc->roots())
            for (Text* t : r->GetComponentsInChildren<Text>(false)) {
                if (t->text.empty()) continue;
                const std::string path = t->gameObject().path();
                bool skip = false;
                for (const std::string& b : built) skip |= path.size() >= b.size() && path.compare(path.size() - b.size(), b.size(), b) == 0;
                if (skip) continue;
                const std::string at = path + ": \"" + t->text + "\"";
                if (t->key.empty()) {
                    if (hasWords(t->text)) out.wrong.push_back(at + " has no id");
                    continue;
                }
                auto it = table.find(t->key);
                if (it == table.end()) { out.wrong.push_back(at + " names '" + t->key + "', not in the table"); continue; }
                ++out.keyed;
                const std::string want = it->second.substr(0, it->second.find('{'));
                if (t->text.compare(0, want.size(), want) != 0) out.wrong.push_back(at + " | table: \"" + it->second + "\"");
            }
    return out;
}

}  // namespace rt::test
