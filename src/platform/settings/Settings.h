#pragma once
// Engine.Settings: the stored settings as scripts see them, class-wide operations on the current
// SettingsStore (see SettingsStore.h). Every operation throws SettingsError when no store is open
// or the file fails, which reaches the calling script as a script error.
#include <cstdint>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

namespace platform::settings {

class Settings final : public engine::Object {
  SPINORA_CLASS(Settings)

 public:
  Settings() = delete;  // class-wide operations only

  static bool HasKey(const std::string& key);
  static int32_t GetInt(const std::string& key);
  static int32_t GetIntOr(const std::string& key, int32_t defaultValue);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key);
  static float GetFloatOr(const std::string& key, float defaultValue);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key);
  static std::string GetStringOr(const std::string& key, const std::string& defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace platform::settings
