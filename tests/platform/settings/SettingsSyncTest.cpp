// Save reaches the disk: a file system layer under SQLite counts the syncs of the settings file
// and its write-ahead log. (The durability test kills processes, which shows whole rounds after a
// crash of the process but not that the data was synced for a crash of the machine.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/settings/SettingsStore.h"
#include "platform/settings/TempDir.h"

using platform::settings::SettingsStore;

namespace {

// The default VFS with every file's xSync counted. Installed as the default while it lives.
class SyncCountingVfs {
 public:
  SyncCountingVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "sync-counting";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCountingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  SyncCountingVfs(const SyncCountingVfs&) = delete;
  SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

  int syncs() const { return syncs_.load(); }

 private:
  // Our file: its methods first, then the base VFS's file. Files differ in their base methods
  // (the database has shared memory, a journal does not), so each keeps its own.
  struct File {
    sqlite3_file base;
    SyncCountingVfs* owner;
    const sqlite3_io_methods* methods;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static const sqlite3_io_methods& real(sqlite3_file* f) { return *of(f)->methods; }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                  int* outFlags) {
    auto* self = static_cast<SyncCountingVfs*>(vfs->pAppData);
    File* f = of(file);
    std::memset(f, 0, sizeof(File));
    const int rc = self->base_->xOpen(self->base_, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK || !f->real()->pMethods) return rc;
    f->owner = self;
    f->methods = f->real()->pMethods;
    f->base.pMethods = f->methods->iVersion >= 3 ? &kFull : &kPlain;
    return rc;
  }

  // Every method forwards to the base file; xSync is counted first.
  static int close(sqlite3_file* f) { return real(f).xClose(of(f)->real()); }
  static int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f).xRead(of(f)->real(), b, n, o);
  }
  static int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return real(f).xWrite(of(f)->real(), b, n, o);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 s) {
    return real(f).xTruncate(of(f)->real(), s);
  }
  static int sync(sqlite3_file* f, int flags) {
    ++of(f)->owner->syncs_;
    return real(f).xSync(of(f)->real(), flags);
  }
  static int fileSize(sqlite3_file* f, sqlite3_int64* s) {
    return real(f).xFileSize(of(f)->real(), s);
  }
  static int lock(sqlite3_file* f, int l) { return real(f).xLock(of(f)->real(), l); }
  static int unlock(sqlite3_file* f, int l) { return real(f).xUnlock(of(f)->real(), l); }
  static int checkReservedLock(sqlite3_file* f, int* r) {
    return real(f).xCheckReservedLock(of(f)->real(), r);
  }
  static int fileControl(sqlite3_file* f, int op, void* a) {
    return real(f).xFileControl(of(f)->real(), op, a);
  }
  static int sectorSize(sqlite3_file* f) { return real(f).xSectorSize(of(f)->real()); }
  static int deviceCharacteristics(sqlite3_file* f) {
    return real(f).xDeviceCharacteristics(of(f)->real());
  }
  static int shmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return real(f).xShmMap(of(f)->real(), i, s, e, p);
  }
  static int shmLock(sqlite3_file* f, int o, int n, int fl) {
    return real(f).xShmLock(of(f)->real(), o, n, fl);
  }
  static void shmBarrier(sqlite3_file* f) { real(f).xShmBarrier(of(f)->real()); }
  static int shmUnmap(sqlite3_file* f, int d) { return real(f).xShmUnmap(of(f)->real(), d); }
  static int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return real(f).xFetch(of(f)->real(), o, n, p);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f).xUnfetch(of(f)->real(), o, p);
  }

#define SPINORA_FILE_METHODS                                                                  \
  .xClose = &close, .xRead = &read, .xWrite = &write, .xTruncate = &truncate, .xSync = &sync, \
  .xFileSize = &fileSize, .xLock = &lock, .xUnlock = &unlock,                                 \
  .xCheckReservedLock = &checkReservedLock, .xFileControl = &fileControl,                     \
  .xSectorSize = &sectorSize, .xDeviceCharacteristics = &deviceCharacteristics
  static constexpr sqlite3_io_methods kPlain = {.iVersion = 1, SPINORA_FILE_METHODS};
  static constexpr sqlite3_io_methods kFull = {.iVersion = 3,
                                               SPINORA_FILE_METHODS,
                                               .xShmMap = &shmMap,
                                               .xShmLock = &shmLock,
                                               .xShmBarrier = &shmBarrier,
                                               .xShmUnmap = &shmUnmap,
                                               .xFetch = &fetch,
                                               .xUnfetch = &unfetch};
#undef SPINORA_FILE_METHODS

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  std::atomic<int> syncs_{0};
};

TEST(SettingsSyncTest, EverySaveSyncsAndNothingElseDoes) {
  settings_test::TempDir dir;
  SyncCountingVfs vfs;
  SettingsStore store(dir.path());
  store.Save();  // nothing pending
  store.SetInt("coins", 1);
  EXPECT_EQ(store.GetInt("coins"), 1);
  const int beforeSaves = vfs.syncs();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("save " + std::to_string(i));
    const int before = vfs.syncs();
    store.SetInt("coins", 10 + i);
    store.Save();
    EXPECT_GT(vfs.syncs(), before) << "Save returned before the change was synced";
  }
  const int afterSaves = vfs.syncs();
  store.SetInt("coins", 99);  // set, not saved
  store.GetInt("coins");
  EXPECT_EQ(vfs.syncs(), afterSaves) << "only Save writes";
  EXPECT_GE(afterSaves - beforeSaves, 3);
}

}  // namespace
