#pragma once
// The error of the settings layer: a stored-settings file that cannot be opened, read or saved, or
// a build-settings file that is missing or malformed. The message always starts with the file.
#include <stdexcept>
#include <string>

namespace platform::settings {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::settings
