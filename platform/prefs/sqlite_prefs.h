// The progress store on disk: one SQLite file (prefs.db in the data folder), one row per
// key. Every write is its own transaction, committed before the call returns, so a crash
// right after a write keeps it. A damaged file is set aside, never deleted.
#pragma once

#include <map>
#include <memory>

#include "platform/prefs/prefs_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

// How hard a commit waits for the disk. Both survive the process being killed at any
// point; Normal may lose the last commits on power loss (about 25 us a write here),
// Full syncs the log on every commit (about 140 us a write here).
enum class PrefsDurability { Normal, Full };

class SqlitePrefs final : public PrefsBackend {
public:
    enum class Status { Ok, Damaged, Failed };
    // Opens or creates the store at path (and its folder). A file that is not a sound
    // store - damaged, a folder, a FIFO, a symbolic link (never followed) - is renamed to
    // "<path>.broken-<yyyymmdd-hhmmss>" and a fresh store takes its place. A store that
    // cannot be written (read-only folder or file) is opened read-only: its values are
    // read, every write fails. Null, with a log line, when no store can be opened there.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path, PrefsDurability durability = PrefsDurability::Full);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    std::optional<PrefValue> get(std::string_view key) const override;
    bool set(std::string_view key, const PrefValue& value) override;
    bool remove(std::string_view key) override;
    bool removeAll() override;
    std::vector<PrefEntry> all() const override;
    std::string location() const override { return path_; }
    const std::string& cannotSave() const override { return cannotSave_; }
    const std::string& lastError() const override { return lastError_; }
    bool readOnly() const { return readOnly_; }

    // Where a damaged file found at open went; empty when none was.
    const std::string& setAsidePath() const { return setAside_; }

private:
    SqlitePrefs() = default;
    Status connect(PrefsDurability durability, std::string& why);
    Status connectReadOnly(bool immutable, std::string& why);
    Status loadCache(std::string& why);
    void disconnect();
    bool run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);

    std::string path_;
    std::string setAside_;
    bool readOnly_ = false;
    std::string cannotSave_, lastError_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Reads are served from memory: loaded at open, updated by every write, so a write
    // the disk refused is still seen by later reads in this run.
    std::map<std::string, PrefValue, std::less<>> cache_;
};

}  // namespace rt
