// Loading the string tables and looking ids up, with the fallback for missing ids.
#include "platform/ui/Strings.h"

#include <set>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/wording.h"
#include "platform/ui/Text.h"

namespace rt {

namespace {

struct State {
    std::string language = "en";
    std::string loadedFrom;  // the content folder the tables came from
    Strings::Table tables[2];
    bool loaded[2] = {false, false};
    std::set<std::string, std::less<>> reported;  // "<language>:<id>" already logged as missing
    // Starts at 1 and only grows, so a label that stores 0 is always stale.
    uint64_t generation = 1;
};

State& state() {
    static State s;
    return s;
}

// The index must follow the order of Strings::kLanguages, since readTable takes the file name from
// there: 0 is zh, 1 is en.
int slot(std::string_view language) { return language == "zh" ? 0 : 1; }

void readTable(int i) {
    State& s = state();
    // Set before the read, so a missing or broken file leaves an empty table and one log line
    // instead of being read again on every lookup.
    s.loaded[i] = true;
    s.tables[i].clear();
    const std::string path = Engine::contentDir() + "/strings/" + Strings::kLanguages[i] + ".json";
    std::string err;
    auto j = readJsonFile(path, err, false, size_t(4) << 20);
    if (!j || !j->is_object()) {
        Log::error("strings: " + (j ? path + " is not an object of id -> text" : err));
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it->is_string()) s.tables[i].emplace(it.key(), it->get<std::string>());
        else Log::warning("strings: " + path + ": '" + it.key() + "' is not a text; left out");
    }
}

}  // namespace

const Strings::Table& Strings::table(std::string_view language) {
    State& s = state();
    // Checked on every call, so a switched content folder is noticed without a reload. Both tables
    // are marked unread, and the generation moves here rather than in readTable, so reading the
    // other language for a fallback does not make labels stale.
    if (s.loadedFrom != Engine::contentDir()) {
        s.loadedFrom = Engine::contentDir();
        s.loaded[0] = s.loaded[1] = false;
        ++s.generation;
    }
    const int i = slot(language);
    if (!s.loaded[i]) readTable(i);
    return s.tables[i];
}

void Strings::setLanguage(std::string_view language) {
    State& s = state();
    std::string l = language == "zh" ? "zh" : "en";
    if (l == s.language) return;
    s.language = l;
    // Moved before refreshAll, because labels compare this number to decide whether to resolve
    // their key again.
    ++s.generation;
    Text::refreshAll();
}

const std::string& Strings::language() { return state().language; }

bool Strings::has(std::string_view id) {
    const Table& t = table(state().language);
    return t.find(id) != t.end();
}

std::string Strings::get(std::string_view id, const WordArgs& args) {
    State& s = state();
    const Table& t = table(s.language);
    std::string text;
    if (auto it = t.find(id); it != t.end()) {
        text = it->second;
    } else {
        const std::string other = s.language == "zh" ? "en" : "zh";
        const Table& o = table(other);
        auto ot = o.find(id);
        text = ot != o.end() ? ot->second : std::string(id);
        std::string tag = s.language + ":" + std::string(id);
        // insert() reports true only for a tag not seen before, so repeated lookups log a missing
        // id once per language.
        if (s.reported.insert(tag).second)
            Log::warning("strings: no '" + std::string(id) + "' in the " + s.language + " table; " +
                         (ot != o.end() ? "shown in " + other : "shown as written"));
    }
    // Fields are filled in order on the text as it stands, even when that is the id itself.
    for (const auto& [field, value] : args)
        if (text.find(field) != std::string::npos) text = fillWording(std::move(text), field, value);
    return text;
}

uint64_t Strings::generation() {
    table(state().language);  // a changed content folder counts as a change
    return state().generation;
}

void Strings::reload() {
    State& s = state();
    s.loadedFrom.clear();
    s.reported.clear();
    // Labels are not resolved here; they notice the new number at their next refresh().
    ++s.generation;
}

}  // namespace rt
