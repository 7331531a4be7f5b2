/*
 * Exercises the store by writing, closing and reopening it, in memory or in scratch directories,
 * to see which values reached the disk. Where a second process, a kill or a changed process-wide
 * setting is needed, the work runs in a forked child, which reports back through its exit code or
 * the signal that ended it. Damage tests plant a broken file first and compare raw bytes
 * afterwards to show that the content was kept. Stores hold a lock on their directory, so the
 * scopes and temporaries that close them before the next open matter.
 */
#include "platform/store/KeyValueStore.h"

#include "ChildProcess.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "tests/support/ScratchDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <sys/resource.h>

using namespace vanta;
using ::testing::HasSubstr;

namespace {

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    // A directory iterator gives entries in no set order, so sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// A valid SQLite database, made by another program, where the store file belongs.
void WriteForeignDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A fatal assertion returns from the enclosing function, which therefore has to return void.
    // The caller carries on after such a failure.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Sends console lines to a string for the lifetime of this object.
class CapturedConsole {
public:
    CapturedConsole() { ConsoleLog::SetOutput(&_lines); }
    // Runs before _lines is destroyed, so the log is not left pointing at a dead stream. It goes
    // back to std::cerr, not to the output set before, so two captures must not be nested.
    ~CapturedConsole() { ConsoleLog::SetOutput(&std::cerr); }
    std::string Text() const { return _lines.str(); }

private:
    std::ostringstream _lines;
};

} // namespace

// A read of the wrong kind gives the caller's default, just as a missing key does, and does not
// convert or throw. HasKey is what tells a missing key from one of the other kind.
TEST(KeyValueStoreTest, KeepsOneKindPerKeyAndReadsTheOtherKindAsDefault) {
    auto store = KeyValueStore::OpenInMemory();
    store->SetString("name", "Ada");
    // This value does not fit in 32 bits, so it would come back changed if integers were narrowed
    // on the way.
    store->SetInt("coins", -9'000'000'000LL);

    EXPECT_EQ(store->GetString("name", "x"), "Ada");
    EXPECT_EQ(store->GetInt("name", 7), 7);
    EXPECT_EQ(store->GetInt("coins", 7), -9'000'000'000LL);
    EXPECT_EQ(store->GetString("coins", "x"), "x");
    EXPECT_EQ(store->GetString("missing", "x"), "x");
    EXPECT_TRUE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("missing"));

    // Writing the other kind replaces the kind.
    store->SetInt("name", 3);
    EXPECT_EQ(store->GetInt("name"), 3);
    EXPECT_EQ(store->GetString("name", "x"), "x");

    store->DeleteKey("coins");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"name"});
    store->Flush();
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    // Flush is called on the in-memory store with values and again after DeleteAll, so it has to
    // accept both states without a file behind it.
    store->Flush();
}

TEST(KeyValueStoreTest, FlushedValuesSurviveReopeningWithTheirKinds) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetString("LevelModel", R"({"LevelIndex":2})");
        // The key would end the statement and drop the table if it were pasted into SQL text. The
        // value holds a zero byte, and the explicit length 3 keeps the bytes after it, which a
        // plain C string would lose.
        store->SetString("text'); DROP TABLE prefs; --", std::string("a\0b", 3));
        store->SetString("digits", "123");
        store->SetInt("RegDateKey", 638'000'000'000'000'000LL);
        store->SetInt("gone", 1);
        store->Flush();
        // The key is already on disk from the first flush, so the second flush has to remove a
        // stored row, not just forget a pending write.
        store->DeleteKey("gone");
        // Changes the kind of a flushed key from the string "123" to the integer 124. The reopened
        // store must show one entry for it, not two.
        store->SetInt("digits", 124);
        store->Flush();
    }
    auto store = KeyValueStore::Open(dir.Path());
    // Entries come back ordered by the bytes of the key, so the uppercase L and R stand before the
    // lowercase d and t.
    std::vector<KeyValueStore::Entry> expected = {
        {"LevelModel", std::string(R"({"LevelIndex":2})")},
        {"RegDateKey", std::int64_t{638'000'000'000'000'000LL}},
        {"digits", std::int64_t{124}},
        {"text'); DROP TABLE prefs; --", std::string("a\0b", 3)},
    };
    auto entries = store->Entries();
    // Fatal, because the loop below indexes entries by the length of expected.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].Key, expected[i].Key);
        EXPECT_EQ(entries[i].Value, expected[i].Value) << entries[i].Key;
    }
}

TEST(KeyValueStoreTest, DeleteAllThenWritesFlushAsOneState) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->Flush();
        // The deletion and the write after it are pending together, so their order has to survive
        // the flush: a is gone, and b ends as 3 and not as the old 2 or as missing.
        store->DeleteAll();
        store->SetInt("b", 3);
        store->Flush();
    }
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(store->GetInt("b"), 3);
}

TEST(KeyValueStoreTest, ClosingFlushesWhatIsPending) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    // The temporary store lives until the end of this statement. Its destruction has to write the
    // pending value and release the lock, since the next line opens the same directory.
    KeyValueStore::Open(dir.Path())->SetString("IsEulaOpened", "1");
    EXPECT_EQ(KeyValueStore::Open(dir.Path())->GetString("IsEulaOpened"), "1");
}

TEST(KeyValueStoreTest, CreatesAMissingDataDirectory) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    // Neither level exists yet, so Open has to create parents as well as the last directory.
    auto nested = dir.Path() / "a" / "b";
    KeyValueStore::Open(nested)->SetInt("k", 1);
    EXPECT_TRUE(std::filesystem::exists(nested / KeyValueStore::FileName));
    EXPECT_EQ(KeyValueStore::Open(nested)->GetInt("k"), 1);
}

TEST(KeyValueStoreTest, ARelativeDirectoryNamedLikeAUriIsAPlainDirectory) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    // In a child, so the working directory of the test process stays put.
    int code = RunInChild([&] {
        std::filesystem::current_path(dir.Path());
        // SQLite can read names that begin with file: as URIs, with the part after the question
        // mark as options, and mode=ro would then ask for read-only access. Here the whole text
        // has to be taken as a directory name.
        KeyValueStore::Open("file:data?mode=ro")->SetInt("k", 1);
        return std::filesystem::exists(dir.Path() / "file:data?mode=ro" / KeyValueStore::FileName) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST(KeyValueStoreTest, AFlushedValueSurvivesAKilledProcessAndAnUnflushedOneDoesNot) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    // The pipe tells the parent when the child has done its writes, so the kill cannot come too
    // early and the test needs no sleep.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = StartChild([&] {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetString("flushed", "yes");
        store->SetInt("changed", 1);
        store->Flush();
        store->SetString("unflushed", "no");
        store->SetInt("changed", 2);
        char byte = 'r';
        (void)write(ready[1], &byte, 1);
        // Holds the store open until the signal arrives. Returning instead would destroy the
        // store, and closing flushes pending writes, so the unflushed values would reach the disk.
        pause();
        return 0;
    });
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 at end of file. Otherwise the read would wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    ChildEnd end = WaitChild(child);
    // WaitChild has also reaped the child by now, so its file handles are closed and the directory
    // can be opened again.
    ASSERT_EQ(end.Signal, SIGKILL);

    // The dead process's lock went with it.
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(store->GetString("flushed"), "yes");
    // The key was written as 1 before the flush and as 2 after it, so the older value must be the
    // one found.
    EXPECT_EQ(store->GetInt("changed"), 1);
    EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST(KeyValueStoreTest, ASecondOpenerOfTheDirectoryGetsAClearError) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    {
        auto store = KeyValueStore::Open(dir.Path());
        // The parent's store stays open while the child runs, so the child meets a directory that
        // is in use.
        int code = RunInChild([&] {
            try {
                KeyValueStore::Open(dir.Path());
            } catch (const IOError& error) {
                std::string message = error.what();
                return message.find(dir.Path().string()) != std::string::npos &&
                               message.find("in use by another process") != std::string::npos
                           ? 0
                           : 2;
            }
            // Reached when Open succeeds. A std::exception other than IOError is caught in
            // StartChild instead and gives code 100.
            return 1;
        });
        EXPECT_EQ(code, 0) << "1: opened a shared store, 2: unclear message";
        // Within one process too: two stores on one file would overwrite each other.
        EXPECT_THROW(KeyValueStore::Open(dir.Path()), IOError);
    }
    // The scope above has closed the store, so the same open that failed there must now succeed.
    EXPECT_EQ(RunInChild([&] { return KeyValueStore::Open(dir.Path()) ? 0 : 1; }), 0);
}

// One way to spoil a store file. Name also becomes the suffix of the test's name, so it has to be
// unique among the cases and made of characters GoogleTest accepts there, such as letters and
// digits.
struct DamagedFileCase {
    const char* Name;
    // Leaves a damaged store file in the directory.
    std::function<void(const std::filesystem::path&)> Damage;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const DamagedFileCase& c, std::ostream* os) { *os << c.Name; }
};

class DamagedStoreFileTest : public ::testing::TestWithParam<DamagedFileCase> {};

TEST_P(DamagedStoreFileTest, IsMovedAsideAndKeptAndTheStoreStartsEmpty) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    const auto file = dir.Path() / KeyValueStore::FileName;
    GetParam().Damage(dir.Path());
    // Must be read before Open, which moves this file aside and puts a fresh one under the same
    // name.
    const std::string damagedBytes = ReadBytes(file);

    CapturedConsole console;
    {
        auto store = KeyValueStore::Open(dir.Path());
        EXPECT_TRUE(store->Keys().empty());
        store->SetString("after", "works");
    }
    EXPECT_EQ(KeyValueStore::Open(dir.Path())->GetString("after"), "works");

    auto aside = FilesStartingWith(dir.Path(), "prefs.sqlite.damaged-");
    // The directory was opened twice since the damage. One copy means that the second open
    // accepted the new file and set nothing aside.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
    EXPECT_THAT(console.Text(), HasSubstr("[Error]"));
    EXPECT_THAT(console.Text(), HasSubstr(file.string()));
    EXPECT_THAT(console.Text(), HasSubstr(aside[0].string()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreFileTest,
    ::testing::Values(DamagedFileCase{"GarbageBytes",
                                      [](const std::filesystem::path& dir) {
                                          // The content does not begin with the SQLite header, so
                                          // it cannot be opened as a database at all.
                                          WriteBytes(dir / KeyValueStore::FileName,
                                                     std::string(5000, 'x') + "not a database");
                                      }},
                      DamagedFileCase{"TruncatedDatabase",
                                      [](const std::filesystem::path& dir) {
                                          {
                                              // 400 values of 200 bytes make at least 80,000
                                              // bytes, so the file spans many pages and halving it
                                              // cuts off pages that the remaining ones refer to.
                                              // The inner scope closes the store before the file
                                              // is cut.
                                              auto store = KeyValueStore::Open(dir);
                                              for (int i = 0; i < 400; ++i) {
                                                  store->SetString("key" + std::to_string(i),
                                                                   std::string(200, 'v'));
                                              }
                                          }
                                          const auto file = dir / KeyValueStore::FileName;
                                          // With no write-ahead log left, the main file holds the
                                          // whole content, and there is no second file from which
                                          // lost pages could be restored.
                                          ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
                                          std::filesystem::resize_file(file,
                                                                       std::filesystem::file_size(file) / 2);
                                      }},
                      DamagedFileCase{"PrefsTableOfAnotherShape",
                                      [](const std::filesystem::path& dir) {
                                          // SQLite opens this file without complaint and a prefs
                                          // table exists, but its columns are not the store's. The
                                          // schema has to be checked, not just the file format.
                                          WriteForeignDatabase(dir / KeyValueStore::FileName,
                                                               "CREATE TABLE prefs (name TEXT, data BLOB);"
                                                               "INSERT INTO prefs VALUES ('a', x'00');");
                                      }},
                      DamagedFileCase{"AnotherProgramsDatabase",
                                      [](const std::filesystem::path& dir) {
                                          // A healthy database without a prefs table is treated
                                          // like a damaged one: it is moved aside with its rows
                                          // intact, and the store does not add its own table to
                                          // it.
                                          WriteForeignDatabase(dir / KeyValueStore::FileName,
                                                               "CREATE TABLE notes (body TEXT);"
                                                               "INSERT INTO notes VALUES ('keep me');");
                                      }}),
    [](const auto& info) { return info.param.Name; });

TEST(KeyValueStoreTest, ReadingEntriesChangesNothingAndReportsDamage) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    // Nothing there: no entries, and no directory made.
    EXPECT_TRUE(KeyValueStore::ReadEntries(dir.Path() / "missing").empty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));

    // A store this process holds can still be listed; a closed one is read without journal files.
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetString("name", "value");
        store->SetInt("count", 3);
        store->Flush();
        auto entries = KeyValueStore::ReadEntries(dir.Path());
        ASSERT_EQ(entries.size(), 2u);
        // Entries are ordered by key, so count comes first although name was written first.
        EXPECT_EQ(entries[0].Key, "count");
        EXPECT_EQ(entries[0].Value, StoredValue(std::int64_t{3}));
        EXPECT_EQ(entries[1].Value, StoredValue(std::string("value")));
    }
    const auto file = dir.Path() / KeyValueStore::FileName;
    // Taken after the scope has closed the store, so the comparison below is not disturbed by what
    // closing writes.
    const auto closed = ReadBytes(file);
    EXPECT_EQ(KeyValueStore::ReadEntries(dir.Path()).size(), 2u);
    EXPECT_EQ(ReadBytes(file), closed);
    // An ordinary SQLite reader of a database in write-ahead mode can create these two files,
    // which would break the promise that reading changes nothing.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));

    // The null pointer stands for plain garbage bytes, and the string makes a valid database
    // without a prefs table. The cast gives both list elements the same type.
    for (const char* sql : {static_cast<const char*>(nullptr), "CREATE TABLE notes (body TEXT);"}) {
        SCOPED_TRACE(sql ? sql : "garbage");
        testsupport::ScratchDirectory damaged{"vanta_store"};
        const auto file = damaged.Path() / KeyValueStore::FileName;
        if (sql) {
            WriteForeignDatabase(file, sql);
        } else {
            WriteBytes(file, std::string(5000, 'x'));
        }
        const auto before = ReadBytes(file);
        try {
            KeyValueStore::ReadEntries(damaged.Path());
            // Reached when ReadEntries returns normally, so a missing exception counts as a
            // failure and does not pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const DamagedStoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(file.string() + " is damaged"));
        }
        EXPECT_EQ(ReadBytes(file), before);
        // One entry means the damaged file is still the sole content: unlike Open, reading neither
        // moves it aside nor adds files beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(damaged.Path()), {}), 1);
    }
}

TEST(KeyValueStoreTest, ARepeatedDamageNeverOverwritesAnEarlierCopy) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    CapturedConsole console;
    for (const char* bytes : {"first garbage, long enough to be read as a header......................",
                              "second garbage, long enough to be read as a header....................."}) {
        WriteBytes(dir.Path() / KeyValueStore::FileName, bytes);
        // Opening moves the garbage aside and starts a fresh file, which the next round
        // overwrites. The two rounds follow each other at once, so the names of the copies must
        // differ even within a very short time.
        KeyValueStore::Open(dir.Path());
    }
    auto aside = FilesStartingWith(dir.Path(), "prefs.sqlite.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The order is left open because the sorted file names need not follow the order in which the
    // damage happened.
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre(HasSubstr("first"), HasSubstr("second")));
}

TEST(KeyValueStoreTest, AFailedFlushThrowsAndKeepsThePendingWritesForARetry) {
    testsupport::ScratchDirectory dir{"vanta_store"};
    // 1 << 20 is 1,048,576 bytes, sixteen times the 64 KiB limit set below, so the flush cannot
    // fit.
    const std::string big(1 << 20, 'b');
    // The file-size limit stands in for a full disk; it is set in a child so this process keeps its own.
    int code = RunInChild([&] {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetString("big", big);
        // The default action of this signal ends the process when a write passes the limit.
        // Ignored, it lets the write fail with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // Lowers just the soft limit. The hard limit stays as it was, so the child may raise the
        // soft one again later without special rights.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            store->Flush();
            return 1;
        } catch (const IOError& error) {
            if (std::string(error.what()).find("key-value store") == std::string::npos) {
                return 2;
            }
        }
        // After the failed flush the value must still be marked as pending and still be readable
        // from the open store.
        if (!store->HasPendingChanges() || store->GetString("big") != big) {
            return 3;
        }
        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        store->Flush();
        return store->HasPendingChanges() ? 4 : 0;
    });
    ASSERT_EQ(code, 0) << "1: flush did not fail, 2: unclear error, 3: pending lost, 4: retry did not flush";
    // The child's body has returned, which closed its store, so the parent can open the directory
    // and find the value from the retry.
    EXPECT_EQ(KeyValueStore::Open(dir.Path())->GetString("big"), big);
}
