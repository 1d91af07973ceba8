#pragma once
// Stored settings: integers, floats and texts by key, kept in one SQLite file in the user folder
// (<userDir>/settings.db, WAL journal).
//
// - A key holds one kind at a time; setting another kind replaces the value. Reading a key as a
//   kind it does not hold gives the default, as an absent key does.
// - Set*, DeleteKey and DeleteAll change an in-memory overlay that reads see at once; nothing
//   reaches the file before Save(). Writes that were never saved are dropped when the store is
//   closed: only Save() writes.
// - Save() commits every pending change in one transaction with synchronous=FULL, so the change
//   is on disk when Save returns and survives a crash of the process or of the machine. A crash at
//   any moment leaves every key with its value before or after the Save, and the file usable.
// - Failures (a folder or file that cannot be opened, a corrupt file, a full disk) are thrown as
//   SettingsError with a message that starts with the file. A Save that fails as a whole (a full
//   disk, a busy file) keeps the pending changes, so a later Save can write them. A value that the
//   file refuses (a text too long) would fail every later Save as well: Save writes every other
//   change, drops that value and then throws, naming its key.
//
// Main thread only. Keys and values come from scripts and reach SQL only as bound parameters.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/settings/SettingsError.h"
#include "platform/settings/Sqlite.h"

namespace platform::settings {

class SettingsStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // The file name of the store inside the user folder.
  static constexpr std::string_view kFileName = "settings.db";

  // Opens or creates <userDir>/settings.db, creating the folder when it is missing.
  explicit SettingsStore(const std::filesystem::path& userDir);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();

  // The process-wide store that Engine.Settings works on. open() replaces the current store
  // (dropping its unsaved writes) and returns the new one; references to the old one end there.
  static SettingsStore& open(const std::filesystem::path& userDir);
  // The current store; throws SettingsError when none is open.
  static SettingsStore& current();
  static bool hasCurrent();
  // Closes the current store, dropping its unsaved writes.
  static void closeCurrent();

  const std::string& path() const { return db_.path(); }

  bool HasKey(std::string_view key);
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change durably, in one transaction.
  void Save();
  // True when there are changes that Save has not written yet.
  bool hasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

 private:
  // The value of a key as reads see it: the pending change if any, else the file's.
  std::optional<Value> lookUp(std::string_view key);
  std::optional<Value> readStored(std::string_view key);
  // Writes every pending change inside the open transaction; the keys whose value the file
  // refused, each with the reason, are left out and returned.
  std::vector<std::string> writePending();
  void writeOne(const std::string& key, const std::optional<Value>& value);

  SqliteDb db_;
  SqliteStatement select_, upsert_, delete_, deleteAll_, begin_, commit_;
  // Pending changes by key; an empty value deletes the key.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  // DeleteAll was called since the last Save: the file's values are hidden and erased on Save.
  bool clearAll_ = false;

  static std::unique_ptr<SettingsStore> current_;
};

}  // namespace platform::settings
