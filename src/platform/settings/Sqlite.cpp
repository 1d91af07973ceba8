/*
 * Opens an SQLite connection and runs prepared statements on it, turning SQLite result codes into
 * SettingsError. A statement is prepared once, then bound, stepped or run, read while a row is
 * ready, and reset before it is bound again. Each statement keeps a plain pointer to its SqliteDb
 * for error messages, so the connection object has to outlive the use of its statements.
 */
#include "platform/settings/Sqlite.h"

#include <utility>

#include "platform/settings/SettingsError.h"

namespace platform::settings {

SqliteDb::SqliteDb(std::string path) : path_(std::move(path)) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and that handle has the more detailed
    // message; without one, only the result code can be explained.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // The destructor does not run for a constructor that throws, so the handle is released here,
    // after its message has been copied.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SettingsError(path_ + ": cannot open: " + reason);
  }
  sqlite3_extended_result_codes(db_, 1);
}

SqliteDb::~SqliteDb() {
  sqlite3_close_v2(db_);
}

std::optional<std::string> SqliteDb::exec(std::string_view sql, const char* doing) {
  SqliteStatement stmt(*this, sql);
  std::optional<std::string> last;
  while (stmt.step(doing))
    if (!stmt.isNull(0)) last = stmt.columnText(0);
  return last;
}

void SqliteDb::fail(const char* doing) const {
  throw SettingsError(path_ + ": cannot " + doing + ": " + sqlite3_errmsg(db_),
                      sqlite3_extended_errcode(db_));
}

SqliteStatement::SqliteStatement(SqliteDb& db, std::string_view sql) : db_(&db) {
  if (sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
    db.fail("prepare a statement");
}

SqliteStatement::SqliteStatement(SqliteStatement&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), stmt_(std::exchange(o.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
  // Swapping leaves the old statement with `o`, whose destructor finalizes it.
  std::swap(db_, o.db_);
  std::swap(stmt_, o.stmt_);
  return *this;
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

void SqliteStatement::bindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before the
  // statement is stepped.
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    db_->fail("bind a value");
}

void SqliteStatement::bindInt(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_->fail("bind a value");
}

void SqliteStatement::bindDouble(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) db_->fail("bind a value");
}

bool SqliteStatement::step(const char* doing) {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Read the message before resetting, which would replace it.
  std::string message = db_->path() + ": cannot " + doing + ": " + sqlite3_errmsg(db_->handle());
  reset();
  throw SettingsError(message, rc);
}

void SqliteStatement::run(const char* doing) {
  while (step(doing)) {
  }
  // SQLite refuses to bind to a statement that has been stepped and not reset.
  reset();
}

void SqliteStatement::reset() noexcept {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t SqliteStatement::columnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
  // The text is fetched before its size because fetching may convert the value to UTF-8, and the
  // size must be that of the converted text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace platform::settings
