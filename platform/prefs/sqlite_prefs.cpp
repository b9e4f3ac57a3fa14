// SQLite progress store: WAL journal, one autocommit statement per write, reads from a
// cache loaded at open. Damage found at open moves the file aside and starts afresh.
#include "platform/prefs/sqlite_prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/core/log.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Codes that say the file's content is not a sound store (as opposed to a folder we
// cannot write, a lock held elsewhere or a full disk, where the file must stay put).
bool isDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT || rc == SQLITE_SCHEMA;
}

std::string errorText(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s + " (" + std::to_string(rc) + ")";
}

int32_t saturate(sqlite3_int64 v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// "<path>.broken-20240131-235959", with "-2", "-3" ... when that name is taken.
std::string asideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".broken-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)) || fs::exists(fs::symlink_status(name + "-wal", ec)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Moves the store and its journal files aside; false when the store itself cannot be moved.
bool moveAside(const std::string& path, const std::string& aside) {
    if (std::rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        Log::error("prefs: cannot move " + path + " aside: " + std::strerror(errno));
        return false;
    }
    // A stale log left beside a fresh store would be replayed into it: move it along.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string from = path + suffix;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(from, ec))) std::rename(from.c_str(), (aside + suffix).c_str());
    }
    return true;
}

}  // namespace

// The checks every connection makes before trusting the file: sound pages, and a "prefs"
// table of our shape if there is anything by that name.
SqlitePrefs::Status checkStore(sqlite3* db, std::string& why, bool& present) {
    auto fail = [&](int code) {
        why = errorText(db, code);
        return isDamage(code) ? SqlitePrefs::Status::Damaged : SqlitePrefs::Status::Failed;
    };
    // One row "ok" for a sound file; anything else names the damage.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        for (char& c : verdict) c = c == '\n' ? ' ' : c;
        if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
        why = "quick_check: " + verdict;
        return SqlitePrefs::Status::Damaged;
    }

    // Something else named "prefs" means the file is not ours. Checked before anything is
    // written, so a file set aside keeps the bytes it was found with.
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", -1, &probe, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(probe);
    present = rc == SQLITE_ROW;
    bool isTable = present && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(probe, 0)), "table") == 0;
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
    if (present) {
        sqlite3_stmt* shape = nullptr;
        rc = isTable ? sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &shape, nullptr) : SQLITE_ERROR;
        sqlite3_finalize(shape);
        if (rc != SQLITE_OK) {
            why = "it holds another kind of \"prefs\"";
            return SqlitePrefs::Status::Damaged;
        }
    }
    return SqlitePrefs::Status::Ok;
}

SqlitePrefs::Status SqlitePrefs::loadCache(std::string& why) {
    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &load, nullptr);
    if (rc != SQLITE_OK) {
        why = errorText(db_, rc);
        return isDamage(rc) ? Status::Damaged : Status::Failed;
    }
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(load, 0)), size_t(sqlite3_column_bytes(load, 0)));
        switch (sqlite3_column_type(load, 1)) {
        case SQLITE_INTEGER: cache_[key] = saturate(sqlite3_column_int64(load, 1)); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(load, 1);
            cache_[key] = std::string(p ? static_cast<const char*>(p) : "", size_t(sqlite3_column_bytes(load, 1)));
            break;
        }
        default: Log::warning("prefs: key " + key + " holds neither an int nor a string; read as absent"); break;
        }
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE) {
        why = errorText(db_, rc);
        return isDamage(rc) ? Status::Damaged : Status::Failed;
    }
    return Status::Ok;
}

SqlitePrefs::Status SqlitePrefs::connect(PrefsDurability durability, std::string& why) {
    // NOFOLLOW: a symbolic link at the store's name is refused, never written through.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    auto fail = [&](int code) {
        why = errorText(db_, code);
        return isDamage(code) ? Status::Damaged : Status::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite quietly opens a file it cannot write read-only: that is a store we cannot keep.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file cannot be opened for writing";
        return Status::Failed;
    }
    sqlite3_busy_timeout(db_, 1000);  // ms; another process of the game may hold the lock briefly

    bool present = false;
    if (Status st = checkStore(db_, why, present); st != Status::Ok) return st;

    // WAL persists in the file; synchronous does not and is set on every connection.
    const char* sync = durability == PrefsDurability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    for (const char* sql : {"PRAGMA journal_mode=WAL", sync,
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (Status st = loadCache(why); st != Status::Ok) return st;

    auto schema = [](int r) { return (r & 0xff) == SQLITE_ERROR ? SQLITE_SCHEMA : r; };
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return schema(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr));
    };
    if ((rc = prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", &upsert_)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM prefs WHERE key = ?1", &delete_)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM prefs", &deleteAll_)) != SQLITE_OK)
        return fail(rc);
    return Status::Ok;
}

// A store we may read but not write. A WAL store read-only needs its shared-memory file,
// which a read-only folder cannot get: then the file is read as it stands (immutable).
SqlitePrefs::Status SqlitePrefs::connectReadOnly(bool immutable, std::string& why) {
    std::string uri = "file:";
    for (char c : path_) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(uint8_t(c)));
            uri += hex;
        } else {
            uri += c;
        }
    }
    if (immutable) uri += "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        why = errorText(db_, rc);
        return Status::Failed;
    }
    bool present = false;
    if (Status st = checkStore(db_, why, present); st != Status::Ok) return st;
    return present ? loadCache(why) : Status::Ok;
}

void SqlitePrefs::disconnect() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(db_);  // the last connection checkpoints the log into the file
    db_ = nullptr;
    cache_.clear();
}

// What stands at the store's name, when it is not a plain file we may open: a symbolic
// link (never followed: it could point anywhere), a folder, a FIFO (opening it would
// block), a socket or device. Empty for a regular file or nothing at all.
std::string notAStore(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        return "it is a symbolic link to " + fs::read_symlink(path, ec).string() + ", not followed";
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
    return "it is not a regular file";
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path, PrefsDurability durability) {
    std::unique_ptr<SqlitePrefs> p(new SqlitePrefs);
    p->path_ = path;
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    auto setAside = [&](const std::string& why) {
        p->disconnect();
        std::string aside = asideName(path);
        if (!moveAside(path, aside)) return false;
        p->setAside_ = aside;
        Log::warning("prefs: " + path + " is not a sound store (" + why + "); kept as " + aside + ", starting a fresh store");
        return true;
    };
    std::string why = notAStore(path);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (why.empty() && !notAStore(path + suffix).empty()) why = "its " + std::string(suffix + 1) + " file: " + notAStore(path + suffix);
    if (!why.empty() && !setAside(why)) return nullptr;

    Status st = p->connect(durability, why);
    if (st == Status::Damaged) {
        if (!setAside(why)) return nullptr;
        st = p->connect(durability, why);
    }
    if (st == Status::Failed && fs::is_regular_file(fs::symlink_status(path, ec))) {
        // The store is there but cannot be written: show the progress it holds, keep none.
        std::string writeWhy = why;
        p->disconnect();
        st = p->connectReadOnly(false, why);
        if (st != Status::Ok) {
            p->disconnect();
            st = p->connectReadOnly(true, why);
        }
        if (st == Status::Ok) {
            p->readOnly_ = true;
            p->cannotSave_ = "progress cannot be saved: " + path + " cannot be written (" + writeWhy + ")";
            p->lastError_ = p->cannotSave_;
            Log::warning("prefs: " + path + " opened read-only: " + p->cannotSave_);
            return p;
        }
    }
    if (st != Status::Ok) {
        Log::error("prefs: cannot open " + path + ": " + why);
        return nullptr;
    }
    return p;
}

SqlitePrefs::~SqlitePrefs() { disconnect(); }

std::optional<PrefValue> SqlitePrefs::get(std::string_view key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

bool SqlitePrefs::run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    lastError_ = "cannot " + std::string(what) + " " + std::string(key) + " in " + path_ + ": " + errorText(db_, rc);
    Log::error("prefs: " + lastError_ + "; kept for this run only");
    if (cannotSave_.empty()) cannotSave_ = "progress cannot be saved: " + lastError_;
    return false;
}

bool SqlitePrefs::set(std::string_view key, const PrefValue& value) {
    auto it = cache_.find(key);
    if (it == cache_.end())
        cache_.emplace(std::string(key), value);
    else
        it->second = value;
    if (readOnly_) return false;  // lastError_ says why
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const int32_t* i = std::get_if<int32_t>(&value))
        sqlite3_bind_int(upsert_, 2, *i);
    else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_STATIC);
    }
    return run(upsert_, "store", key);
}

bool SqlitePrefs::remove(std::string_view key) {
    auto it = cache_.find(key);
    if (it != cache_.end()) cache_.erase(it);
    if (readOnly_) return false;
    sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    return run(delete_, "delete", key);
}

bool SqlitePrefs::removeAll() {
    cache_.clear();
    if (readOnly_) return false;
    return run(deleteAll_, "delete", "every key");
}

std::vector<PrefEntry> SqlitePrefs::all() const { return {cache_.begin(), cache_.end()}; }

}  // namespace rt
