// Saves that the file refuses in part, and processes that create the file at the same moment.
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/settings/SettingsStore.h"
#include "platform/settings/TempDir.h"

using platform::settings::SettingsError;
using platform::settings::SettingsStore;
using ::testing::HasSubstr;

namespace {

// Makes the file refuse every write of `key`, as it refuses a value it cannot hold.
void refuseKey(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = '" + key +
                          "' BEGIN SELECT RAISE(ABORT, 'value refused'); END";
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(SettingsSaveFailureTest, ARefusedValueIsDroppedAndNamedAndTheRestIsSaved) {
  settings_test::TempDir dir;
  { SettingsStore(dir.path()).Save(); }
  refuseKey(dir.path() / SettingsStore::kFileName, "bad");
  {
    SettingsStore store(dir.path());
    store.SetInt("coins", 120);
    store.SetString("bad", "refused");
    store.SetString("name", "Ada");
    try {
      store.Save();
      ADD_FAILURE() << "saved without error";
    } catch (const SettingsError& e) {
      EXPECT_THAT(e.what(), HasSubstr("settings.db: not saved, and dropped: \"bad\""));
      EXPECT_THAT(e.what(), HasSubstr("value refused"));
      EXPECT_THAT(e.what(), HasSubstr("Every other change was saved."));
    }
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_FALSE(store.HasKey("bad"));
    // Later changes are saved as usual.
    store.SetInt("coins", 130);
    EXPECT_NO_THROW(store.Save());
  }
  SettingsStore reopened(dir.path());
  EXPECT_EQ(reopened.GetInt("coins"), 130);
  EXPECT_EQ(reopened.GetString("name"), "Ada");
  EXPECT_FALSE(reopened.HasKey("bad"));
}

// Processes opening a user folder that has no settings file yet, released at the same moment.
TEST(SettingsSaveFailureTest, ProcessesCreatingTheFileAtOnceAllOpenIt) {
  constexpr int kRounds = 20, kProcesses = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    settings_test::TempDir dir;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(gate[1]);
        char c;
        if (read(gate[0], &c, 1) < 0) _exit(3);  // returns when the parent closes the gate
        try {
          SettingsStore store(dir.path());
          store.SetInt("p" + std::to_string(p), p);
          store.Save();
        } catch (const std::exception& e) {
          fprintf(stderr, "%s\n", e.what());
          _exit(1);
        }
        _exit(0);
      }
      children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process failed to open";
    }
    SettingsStore store(dir.path());
    for (int p = 0; p < kProcesses; ++p) EXPECT_EQ(store.GetInt("p" + std::to_string(p), -1), p);
  }
}

}  // namespace
