#include "platform/settings/SettingsStore.h"

#include <chrono>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace platform::settings {

namespace {

// One row per key. `kind` says which of the three kinds `value` holds; the column has no declared
// type, so SQLite keeps integers, reals and texts as they were bound.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')),"
    " value"
    ") WITHOUT ROWID";

constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindText = "text";

// Runs `step` again while the file is busy, up to the busy timeout: switching a new file to the
// WAL journal takes a lock that SQLite does not wait for, so two processes creating the file at
// once would otherwise fail.
template <class Step>
void retryWhileBusy(Step step) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    try {
      step();
      return;
    } catch (const SettingsError& e) {
      const int code = e.sqliteCode() & 0xff;
      if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || Clock::now() >= end) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Creates the user folder when needed and gives the path of the settings file in it.
std::string settingsFile(const std::filesystem::path& userDir) {
  const std::filesystem::path file = userDir / SettingsStore::kFileName;
  std::error_code ec;
  std::filesystem::create_directories(userDir, ec);
  if (ec)
    throw SettingsError(file.string() + ": cannot create the user folder " + userDir.string() +
                        ": " + ec.message());
  return file.string();
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::current_;

SettingsStore::SettingsStore(const std::filesystem::path& userDir) : db_(settingsFile(userDir)) {
  db_.exec("PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs), "set the busy timeout");
  // Reading the journal mode is the first access to the file: a file that is not a database
  // fails here.
  // A switch that another process's lock holds back may also answer with the old mode.
  retryWhileBusy([&] {
    const auto mode = db_.exec("PRAGMA journal_mode = WAL", "switch to the WAL journal");
    if (mode != "wal")
      throw SettingsError(path() + ": cannot switch to the WAL journal (journal mode is " +
                              mode.value_or("unknown") + ")",
                          SQLITE_BUSY);
  });
  // FULL: in WAL mode, every commit syncs the log, so a saved change survives a power loss too.
  db_.exec("PRAGMA synchronous = FULL", "set synchronous writes");
  const auto check = db_.exec("PRAGMA quick_check", "check the file");
  if (check != "ok")
    throw SettingsError(path() + ": the file is damaged (" + check.value_or("no answer") + ")");
  db_.exec(kSchema, "create the settings table");

  select_ = SqliteStatement(db_, "SELECT kind, value FROM settings WHERE key = ?1");
  upsert_ = SqliteStatement(db_,
                            "INSERT OR REPLACE INTO settings (key, kind, value) "
                            "VALUES (?1, ?2, ?3)");
  delete_ = SqliteStatement(db_, "DELETE FROM settings WHERE key = ?1");
  deleteAll_ = SqliteStatement(db_, "DELETE FROM settings");
  begin_ = SqliteStatement(db_, "BEGIN IMMEDIATE");
  commit_ = SqliteStatement(db_, "COMMIT");
}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::open(const std::filesystem::path& userDir) {
  // Build the new store first: when it fails, the current one stays.
  auto store = std::make_unique<SettingsStore>(userDir);
  current_ = std::move(store);
  engine::Log::info("Settings: opened " + current_->path());
  return *current_;
}

SettingsStore& SettingsStore::current() {
  if (!current_) throw SettingsError("stored settings: no settings store is open");
  return *current_;
}

bool SettingsStore::hasCurrent() {
  return current_ != nullptr;
}

void SettingsStore::closeCurrent() {
  current_.reset();
}

std::optional<SettingsStore::Value> SettingsStore::lookUp(std::string_view key) {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (clearAll_) return std::nullopt;
  return readStored(key);
}

std::optional<SettingsStore::Value> SettingsStore::readStored(std::string_view key) {
  select_.bindText(1, key);
  if (!select_.step("read a setting")) {
    select_.reset();
    return std::nullopt;
  }
  const std::string kind = select_.columnText(0);
  std::optional<Value> value;
  if (kind == kKindInt) {
    const int64_t v = select_.columnInt(1);
    // Only this store writes the file, so a value outside int32 is not one of ours.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      value = static_cast<int32_t>(v);
  } else if (kind == kKindFloat) {
    // SQLite stores a NaN as NULL.
    value = select_.isNull(1) ? std::numeric_limits<float>::quiet_NaN()
                              : static_cast<float>(select_.columnDouble(1));
  } else if (kind == kKindText) {
    value = select_.columnText(1);
  }
  select_.reset();
  return value;
}

bool SettingsStore::HasKey(std::string_view key) {
  return lookUp(key).has_value();
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) {
  const auto v = lookUp(key);
  const auto* i = v ? std::get_if<int32_t>(&*v) : nullptr;
  return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
  const auto v = lookUp(key);
  const auto* f = v ? std::get_if<float>(&*v) : nullptr;
  return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto v = lookUp(key);
  auto* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? std::move(*s) : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
  pending_.insert_or_assign(std::string(key), Value(value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  pending_.insert_or_assign(std::string(key), Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  pending_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void SettingsStore::DeleteKey(std::string_view key) {
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll() {
  pending_.clear();
  clearAll_ = true;
}

namespace {
// Errors that one value causes and that the same value would cause again (a text too long for
// the file, a constraint of the file), as opposed to a full disk or a busy file.
bool rejectsTheValue(int sqliteCode) {
  switch (sqliteCode & 0xff) {
    case SQLITE_TOOBIG:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      return true;
    default:
      return false;
  }
}
}  // namespace

void SettingsStore::writeOne(const std::string& key, const std::optional<Value>& value) {
  if (!value) {
    delete_.bindText(1, key);
    delete_.run("save");
    return;
  }
  upsert_.bindText(1, key);
  if (const auto* i = std::get_if<int32_t>(&*value)) {
    upsert_.bindText(2, kKindInt);
    upsert_.bindInt(3, *i);
  } else if (const auto* f = std::get_if<float>(&*value)) {
    upsert_.bindText(2, kKindFloat);
    upsert_.bindDouble(3, *f);
  } else {
    upsert_.bindText(2, kKindText);
    upsert_.bindText(3, std::get<std::string>(*value));
  }
  upsert_.run("save");
}

std::vector<std::string> SettingsStore::writePending() {
  if (clearAll_) deleteAll_.run("save");
  std::vector<std::string> rejected;
  for (const auto& [key, value] : pending_) {
    try {
      writeOne(key, value);
    } catch (const SettingsError& e) {
      // A failed statement leaves the transaction as it was; the other changes go on.
      upsert_.reset();
      delete_.reset();
      if (!rejectsTheValue(e.sqliteCode())) throw;
      rejected.push_back("\"" + key + "\" (" + e.what() + ")");
    }
  }
  return rejected;
}

void SettingsStore::Save() {
  if (!hasUnsavedChanges()) return;
  begin_.run("save");
  std::vector<std::string> rejected;
  try {
    rejected = writePending();
    commit_.run("save");
  } catch (...) {
    // The pending changes stay for a later Save. SQLite may have rolled back by itself already
    // (a full disk does), so a failing ROLLBACK is expected and ignored.
    sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  pending_.clear();
  clearAll_ = false;
  if (rejected.empty()) return;
  // A value the file refuses would fail every later Save too: it is dropped, and said so.
  std::string keys;
  for (const std::string& r : rejected) keys += (keys.empty() ? "" : "; ") + r;
  throw SettingsError(path() + ": not saved, and dropped: " + keys +
                      ". Every other change was saved.");
}

}  // namespace platform::settings
