// Cost of progress-store writes and reads: file store at both durabilities, memory store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/sqlite_prefs.h"

namespace fs = std::filesystem;

namespace {

// Measures writes and reads of a key-value store: an SQLite file at two durability levels, and a
// store in memory for comparison. Each benchmark makes its own store before its timing loop, and
// file stores live in a fresh temporary directory that goes away with them, so setup and removal
// stay out of the figures.
struct Store {
    fs::path dir;
    std::unique_ptr<rt::PrefsBackend> db;
    explicit Store(rt::PrefsDurability d) {
        std::string tmpl = (fs::temp_directory_path() / "rt-bench-prefs-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        db = rt::SqlitePrefs::open((dir / "prefs.db").string(), d);
    }
    ~Store() {
        // The database is closed first, so no file in the directory is still open when it is
        // removed.
        db.reset();
        fs::remove_all(dir);
    }
};

void SetInt(benchmark::State& state, rt::PrefsDurability d) {
    Store s(d);
    int32_t v = 0;
    // Counting up makes every write a changed value.
    for (auto _ : state) s.db->set("coins", ++v);
}
void SetString(benchmark::State& state, rt::PrefsDurability d) {
    Store s(d);
    std::string v = "StartAppID-0123456789";
    int n = 0;
    for (auto _ : state) {
        v.back() = char('0' + ++n % 10);  // a changed value: an unchanged one costs no disk write
        s.db->set("StartAppID", v);
    }
}
void GetInt(benchmark::State& state) {
    Store s(rt::PrefsDurability::Full);
    for (int i = 0; i < 20; ++i) s.db->set("key" + std::to_string(i), i);
    // Keeps the compiler from discarding a result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(s.db->get("key7"));
}
void SetIntMemory(benchmark::State& state) {
    rt::MemoryPrefs m;
    int32_t v = 0;
    for (auto _ : state) m.set("coins", ++v);
}

}  // namespace

BENCHMARK_CAPTURE(SetInt, full, rt::PrefsDurability::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SetInt, normal, rt::PrefsDurability::Normal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SetString, full, rt::PrefsDurability::Full)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetInt);
BENCHMARK(SetIntMemory);

BENCHMARK_MAIN();
