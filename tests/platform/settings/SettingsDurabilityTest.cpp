// A writer process is killed with SIGKILL at random moments while it saves round after round;
// after each kill the file must pass SQLite's integrity check and hold exactly one whole round:
// the last one whose Save returned, or the one after it.
//
// What this shows is atomicity against a crash of the process: the kernel keeps what was written
// before the kill, so this passes even if nothing were ever synced. That a Save is on disk when it
// returns, for a crash of the machine, is shown by SettingsSyncTest counting the syncs.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/settings/SettingsStore.h"
#include "platform/settings/TempDir.h"

using platform::settings::SettingsStore;

namespace {

constexpr int kKeys = 100;

std::string intKey(int i) {
  return "k" + std::to_string(i);
}
std::string textKey(int i) {
  return "t" + std::to_string(i);
}
std::string textFor(int round, int i) {
  return "round:" + std::to_string(round) + ":" + intKey(i);
}

// Writes rounds forever, continuing after the last saved one; reports each saved round on `out`.
[[noreturn]] void runWriter(const std::filesystem::path& dir, int out) {
  try {
    SettingsStore store(dir);
    int round = store.GetInt("round");
    for (;;) {
      ++round;
      for (int i = 0; i < kKeys; ++i) {
        store.SetInt(intKey(i), round);
        store.SetString(textKey(i), textFor(round, i));
      }
      store.SetInt("round", round);
      store.Save();
      if (write(out, &round, sizeof round) != sizeof round) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
}

std::string integrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

TEST(SettingsDurability, KilledWritersLeaveWholeSavedRounds) {
  settings_test::TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(0, 60);

  int lastRound = 0;      // the round found in the file after the previous kill
  int killsMidWrite = 0;  // kills after which the file held a round that was never reported
  for (int kill = 0; kill < 25; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      runWriter(dir.path(), fds[1]);
    }
    close(fds[1]);
    // Kills at delay 0 land while the writer opens the file; later ones mostly inside a round. The
    // last writer first reports a saved round (up to 30 s on a loaded machine), so that the test
    // always checks saved data.
    if (kill == 24) {
      pollfd pfd{fds[0], POLLIN, 0};
      poll(&pfd, 1, 30000);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kill == 0 ? 0 : delayMs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);

    int reported = lastRound;  // the last round whose Save returned
    for (int r; read(fds[0], &r, sizeof r) == sizeof r;) {
      EXPECT_EQ(r, reported + 1);
      reported = r;
    }
    close(fds[0]);

    const auto file = dir.path() / SettingsStore::kFileName;
    if (!std::filesystem::exists(file)) {
      // Killed before the writer created the file.
      ASSERT_EQ(reported, 0);
      continue;
    }
    ASSERT_EQ(integrityCheck(file), "ok");
    SettingsStore store(dir.path());
    const int round = store.GetInt("round");
    EXPECT_GE(round, reported) << "a round whose Save returned was lost";
    EXPECT_LE(round, reported + 1);
    EXPECT_GE(round, lastRound);
    if (round > reported) ++killsMidWrite;
    for (int i = 0; i < kKeys && round > 0; ++i) {
      ASSERT_EQ(store.GetInt(intKey(i)), round) << intKey(i);
      ASSERT_EQ(store.GetString(textKey(i)), textFor(round, i)) << textKey(i);
    }
    lastRound = round;
  }
  EXPECT_GT(lastRound, 0) << "no round was ever saved";
  RecordProperty("rounds", lastRound);
  RecordProperty("killsMidWrite", killsMidWrite);
}

}  // namespace
