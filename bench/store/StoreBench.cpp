// Saving one changed key through the store, against the same row written straight to SQLite
// with the same pragmas and a prepared statement: the store's own cost on top of a durable commit.
#include "platform/store/KeyValueStore.h"
#include "tests/support/ScratchDirectory.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A model document as the game saves them, in two versions so every save is a change.
const std::string Documents[2] = {
    R"({"LevelIndex":2,"OpenedSkins":[0,1,4,7],"SelectedSkin":4,"Coins":1250,"Keys":3,"GiftIndex":1})",
    R"({"LevelIndex":3,"OpenedSkins":[0,1,4,7],"SelectedSkin":4,"Coins":1300,"Keys":2,"GiftIndex":1})",
};

// The other keys a running game holds, so the store is not trivially small.
void FillOtherKeys(vanta::KeyValueStore& store) {
    for (int i = 0; i < 20; ++i) {
        store.SetString("other" + std::to_string(i), Documents[0]);
    }
    store.Flush();
}

void BM_StoreFlushOneChangedKey(benchmark::State& state) {
    testsupport::ScratchDirectory dir{"bench_store"};
    auto store = vanta::KeyValueStore::Open(dir.Path());
    FillOtherKeys(*store);
    int i = 0;
    for (auto _ : state) {
        store->SetString("LevelModel", Documents[++i & 1]);
        store->Flush();
    }
}
BENCHMARK(BM_StoreFlushOneChangedKey)->Unit(benchmark::kMicrosecond);

void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

void Step(sqlite3_stmt* statement, sqlite3* db) {
    Check(sqlite3_step(statement), db);
    sqlite3_reset(statement);
}

void BM_RawSqliteUpsertCommit(benchmark::State& state) {
    testsupport::ScratchDirectory dir{"bench_store"};
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2((dir.Path() / "raw.sqlite").c_str(), &db,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
          db);
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db);
    Check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), db);
    Check(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr, nullptr,
                       nullptr),
          db);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* upsert = nullptr;
    Check(sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr), db);
    Check(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), db);
    Check(sqlite3_prepare_v2(db,
                             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                             -1, &upsert, nullptr),
          db);
    auto write = [&](const std::string& key, const std::string& value) {
        Step(begin, db);
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(upsert, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        Step(upsert, db);
        Step(commit, db);
    };
    for (int i = 0; i < 20; ++i) {
        write("other" + std::to_string(i), Documents[0]);
    }
    const std::string key = "LevelModel";
    int i = 0;
    for (auto _ : state) {
        write(key, Documents[++i & 1]);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsertCommit)->Unit(benchmark::kMicrosecond);

} // namespace
