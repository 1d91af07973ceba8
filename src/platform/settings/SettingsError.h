#pragma once
// The error of the settings layer: a stored-settings file that cannot be opened, read or saved, or
// a build-settings file that is missing or malformed. The message always starts with the file.
#include <stdexcept>
#include <string>

namespace platform::settings {

class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(const std::string& message, int sqliteCode = 0)
      : std::runtime_error(message), sqliteCode_(sqliteCode) {}
  // SQLite's extended result code when SQLite failed, else 0.
  int sqliteCode() const { return sqliteCode_; }

 private:
  int sqliteCode_;
};

}  // namespace platform::settings
