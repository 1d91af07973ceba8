#pragma once
// Thin owners of an SQLite connection and its prepared statements. Every failure is thrown as a
// SettingsError that names the database file and what was being done. Values only ever reach SQL
// as bound parameters.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::settings {

class SqliteDb;

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(SqliteDb& db, std::string_view sql);
  SqliteStatement(SqliteStatement&& o) noexcept;
  SqliteStatement& operator=(SqliteStatement&& o) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Parameters are numbered from 1, as in SQL ("?1").
  void bindText(int index, std::string_view text);
  void bindInt(int index, int64_t value);
  void bindDouble(int index, double value);

  // Runs one step: true when a row is ready, false when the statement is done.
  bool step(const char* doing);
  // Runs to completion, then resets the statement for its next use.
  void run(const char* doing);
  // Clears the bindings and resets the statement; never fails.
  void reset() noexcept;

  // Columns are numbered from 0.
  bool isNull(int column) const;
  int64_t columnInt(int column) const;
  double columnDouble(int column) const;
  std::string columnText(int column) const;

 private:
  SqliteDb* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDb {
 public:
  // Opens (and creates) the database file for reading and writing.
  explicit SqliteDb(std::string path);
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;
  ~SqliteDb();

  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }

  // Runs SQL without parameters (pragmas, schema); the first column of the last row, if any.
  std::optional<std::string> exec(std::string_view sql, const char* doing);

  // Throws a SettingsError for the connection's last error: "<file>: cannot <doing>: <reason>".
  [[noreturn]] void fail(const char* doing) const;

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace platform::settings
