/*
 * Checks the store from two sides: what its reads give while changes are still pending, and what a
 * new store finds in the SQLite file later. The usual pattern is a store in a braced scope, which
 * closes it, followed by a second store on the same folder, so that the values must come from the
 * file. Other tests work around the store, by querying the file with SQLite, filling it with junk
 * or saving under a size limit in a child process. The last test follows the process-wide current
 * store through open, replacement, failed open and close.
 */
#include "platform/settings/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>

#include "platform/settings/TempDir.h"

using platform::settings::SettingsError;
using platform::settings::SettingsStore;
using settings_test::TempDir;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir.path() / "settings.db"; }
  TempDir dir;
};

TEST_F(SettingsStoreTest, EachKindRoundTripsThroughTheFile) {
  {
    SettingsStore store(dir.path());
    store.SetInt("bootVersion", 7);
    store.SetInt("negative", std::numeric_limits<int32_t>::min());
    store.SetFloat("volume", 0.75f);
    store.SetFloat("tiny", 1.0e-30f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so a plain numeric column would not bring
    // this value back.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("bootUrl", "https://cdn.example.test/boot?v=7");
    store.SetString("utf8", "Привет, 世界");
    store.SetString("empty", "");
    // The length is given because a string built from the bare literal would end at the NUL and
    // hold just "a".
    store.SetString("nul", std::string("a\0b", 3));
    // Reads see unsaved writes.
    EXPECT_EQ(store.GetInt("bootVersion"), 7);
    store.Save();
  }
  EXPECT_TRUE(std::filesystem::exists(file()));
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetInt("bootVersion"), 7);
  EXPECT_EQ(store.GetInt("negative"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetFloat("volume"), 0.75f);
  EXPECT_EQ(store.GetFloat("tiny"), 1.0e-30f);
  EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetString("bootUrl"), "https://cdn.example.test/boot?v=7");
  EXPECT_EQ(store.GetString("utf8"), "Привет, 世界");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("nul"), std::string("a\0b", 3));
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefault) {
  SettingsStore store(dir.path());
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TEST_F(SettingsStoreTest, ReadingAnotherKindGivesTheDefault) {
  SettingsStore store(dir.path());
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "12");
  // The first pass reads pending changes, the second saved values; the kind rule must hold in
  // both.
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved" : "pending");
    if (saved) store.Save();
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    // The text "12" would read as 12 if SQLite's own conversion were applied; the default shows
    // that kinds are kept apart.
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("s"));
  }
}

TEST_F(SettingsStoreTest, SettingAnotherKindReplacesTheValue) {
  {
    SettingsStore store(dir.path());
    store.SetInt("k", 3);
    store.Save();
    store.SetString("k", "three");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "three");
    store.Save();
  }
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetInt("k", -1), -1);
  EXPECT_EQ(store.GetString("k"), "three");
  store.SetFloat("k", 3.0f);
  store.Save();
  EXPECT_EQ(store.GetString("k", "none"), "none");
  EXPECT_EQ(store.GetFloat("k"), 3.0f);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
  {
    SettingsStore store(dir.path());
    for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);
    store.Save();
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.Save();
  }
  {
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 1);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // A key set after DeleteAll survives it.
    store.SetString("after", "yes");
    EXPECT_TRUE(store.HasKey("after"));
    // Save has to apply the clear before the later set; the other order would remove "after" too.
    store.Save();
  }
  SettingsStore store(dir.path());
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetString("after"), "yes");
}

// Only Save writes: whatever was set, deleted or cleared after the last Save is gone when the
// store is closed, and the file keeps what was saved.
TEST_F(SettingsStoreTest, UnsavedChangesAreDroppedOnClose) {
  {
    SettingsStore store(dir.path());
    store.SetInt("kept", 1);
    store.SetInt("deleted", 2);
    store.Save();
    store.SetInt("kept", 100);
    store.SetInt("new", 3);
    store.DeleteKey("deleted");
    EXPECT_TRUE(store.hasUnsavedChanges());
  }
  {
    SettingsStore store(dir.path());
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("new"));
    EXPECT_EQ(store.GetInt("deleted"), 2);
    // Has a scope of its own because a pending clear would hide the keys checked above; closing
    // drops it, and the next store still reads 1.
    store.DeleteAll();
  }
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetInt("kept"), 1);
}

TEST_F(SettingsStoreTest, KeysAndTextsWithSqlAreStoredVerbatim) {
  const std::string nasty[] = {
      "it's", "\"quoted\"", "x'); DROP TABLE settings; --", "' OR '1'='1", "%_*?[]\\", "",
  };
  {
    SettingsStore store(dir.path());
    int n = 0;
    for (const auto& k : nasty) {
      // Each text yields two keys: "it's" gets the value "it's|value" and "it's#int" gets 0, up to
      // 5 for the empty text. Quotes thus pass through both keys and values.
      store.SetString(k, k + "|value");
      store.SetInt(k + "#int", n++);
    }
    store.Save();
  }
  SettingsStore store(dir.path());
  int n = 0;
  for (const auto& k : nasty) {
    SCOPED_TRACE(k);
    EXPECT_EQ(store.GetString(k), k + "|value");
    EXPECT_EQ(store.GetInt(k + "#int", -1), n++);
  }
  EXPECT_FALSE(store.HasKey("x"));
  EXPECT_FALSE(store.HasKey("%"));  // no pattern matching on keys
}

// WAL mode is recorded in the database file, so a separate connection can see it. No Save is made:
// opening alone must set the mode.
TEST_F(SettingsStoreTest, TheFileIsInWalMode) {
  { SettingsStore store(dir.path()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, AMissingUserFolderIsCreated) {
  const auto nested = dir.path() / "a" / "b";
  {
    SettingsStore store(nested);
    store.SetInt("x", 1);
    store.Save();
  }
  EXPECT_EQ(SettingsStore(nested).GetInt("x"), 1);
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST_F(SettingsStoreTest, FilesThatCannotServeGiveAClearError) {
  struct Case {
    const char* name;
    void (*prepare)(const std::filesystem::path& dir);
    const char* reason;
  };
  const Case cases[] = {
      {"garbage instead of a database",
       [](const std::filesystem::path& d) { writeFile(d / "settings.db", std::string(4096, 'x')); },
       "file is not a database"},
      {"user folder is a file",
       [](const std::filesystem::path& d) {
         std::filesystem::remove_all(d);
         writeFile(d, "not a folder");
       },
       "cannot create the user folder"},
      {"settings.db is a folder",
       [](const std::filesystem::path& d) { std::filesystem::create_directory(d / "settings.db"); },
       "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    // A subfolder, so that a case can replace the user folder with a file and leave the TempDir
    // itself alone.
    const auto userDir = t.path() / "user";
    std::filesystem::create_directory(userDir);
    c.prepare(userDir);
    try {
      SettingsStore store(userDir);
      ADD_FAILURE() << "opened";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(),
                  AllOf(HasSubstr((userDir / "settings.db").string()), HasSubstr(c.reason)));
    }
  }
}

// A real database whose pages were damaged after the header: the check at open finds it.
TEST_F(SettingsStoreTest, ADamagedDatabaseIsRefusedAtOpen) {
  {
    SettingsStore store(dir.path());
    // 400 values of 200 bytes make 80,000 bytes, about 20 pages of 4096, so the file reaches well
    // past the page damaged below.
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    store.Save();
  }
  const auto size = std::filesystem::file_size(file());
  // Also shows that closing moved the data from the WAL into the main file; otherwise the junk
  // could land past its end.
  ASSERT_GT(size, 3 * 4096u);
  {
    // Opening with both in and out keeps the existing content. Bytes 8192 to 12287 are then
    // overwritten, the third page at 4096 bytes per page. The header at the start stays intact, so
    // the file still looks like a database and the damage shows only when its content is checked.
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(2 * 4096);
    const std::string junk(4096, '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  try {
    SettingsStore store(dir.path());
    ADD_FAILURE() << "opened";
  } catch (const SettingsError& e) {
    EXPECT_THAT(e.what(), HasSubstr(file().string()));
    EXPECT_THAT(e.what(), ::testing::AnyOf(HasSubstr("damaged"), HasSubstr("malformed")));
  }
}

// A Save that the disk cannot hold fails with a clear error, leaves the file as it was, and keeps
// the pending changes. The disk limit is a file-size limit set in a child process.
TEST_F(SettingsStoreTest, AFullDiskFailsTheSaveAndKeepsTheFile) {
  {
    SettingsStore store(dir.path());
    store.SetString("small", "before");
    store.Save();
  }
  // The limit set below holds for a whole process, so it is confined to a child. The earlier store
  // is closed before the fork because SQLite connections must not be carried across one.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Exit codes tell the parent what happened: 0 is success, 11 a save that went through, 12 a
    // message without the path or "cannot save", 13 lost pending changes, 14 another exception.
    int code = 10;
    try {
      // By default SIGXFSZ kills the process at the limit; when it is ignored, the write fails
      // with EFBIG and Save can report it.
      signal(SIGXFSZ, SIG_IGN);
      SettingsStore store(dir.path());
      // Set after the store is open, so that opening is not affected: 262,144 bytes against a text
      // of 2,097,152.
      const rlimit limit{256 * 1024, 256 * 1024};
      setrlimit(RLIMIT_FSIZE, &limit);
      // Saved together with the big text, so the parent can see whether part of a failed save
      // reached the file.
      store.SetString("small", "after");
      store.SetString("big", std::string(2 * 1024 * 1024, 'b'));
      try {
        store.Save();
        code = 11;  // saved beyond the limit
      } catch (const SettingsError& e) {
        const std::string what = e.what();
        const bool clear = what.find(file().string()) != std::string::npos &&
                           what.find("cannot save") != std::string::npos;
        code = !clear                                                             ? 12
               : store.hasUnsavedChanges() && store.GetString("small") == "after" ? 0
                                                                                  : 13;
      }
    } catch (...) {
      code = 14;
    }
    // _exit keeps the child out of the parent's checks below and skips the TempDir destructor,
    // which would otherwise run in both processes.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SettingsStore store(dir.path());
  EXPECT_EQ(store.GetString("small"), "before");
  EXPECT_FALSE(store.HasKey("big"));
}

TEST(SettingsStoreCurrent, OpenSetsTheCurrentStore) {
  TempDir a, b;
  SettingsStore::closeCurrent();
  EXPECT_FALSE(SettingsStore::hasCurrent());
  EXPECT_THROW(SettingsStore::current(), SettingsError);
  SettingsStore& first = SettingsStore::open(a.path());
  EXPECT_EQ(&SettingsStore::current(), &first);
  first.SetInt("x", 1);
  first.Save();
  SettingsStore& second = SettingsStore::open(b.path());
  EXPECT_EQ(&SettingsStore::current(), &second);
  // "x" was saved under a, so its absence here shows that the second store reads b.
  EXPECT_FALSE(second.HasKey("x"));
  // A store that cannot open leaves the current one in place.
  writeFile(a.path() / "file", "x");
  EXPECT_THROW(SettingsStore::open(a.path() / "file"), SettingsError);
  EXPECT_EQ(&SettingsStore::current(), &second);
  SettingsStore::closeCurrent();
  EXPECT_FALSE(SettingsStore::hasCurrent());
}

}  // namespace
