/*
 * Gives scripts the stored settings as static operations and registers them as the class
 * "Engine.Settings". Each operation looks up SettingsStore::current() anew and forwards to it, so
 * no state is kept here and a newly opened store is used from the next call on. Changes wait in
 * that store until Save() writes them.
 */
#include "platform/settings/Settings.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/settings/SettingsStore.h"

namespace platform::settings {

using engine::ClassBuilder;
using engine::ClassDesc;
using engine::ClassRole;

// True for a stored value of whatever kind, so it does not promise that a particular getter will
// find it.
bool Settings::HasKey(const std::string& key) {
  return SettingsStore::current().HasKey(key);
}

int32_t Settings::GetInt(const std::string& key) {
  return SettingsStore::current().GetInt(key);
}

// The kinds are not converted: after SetFloat("k", 2), GetIntOr("k", 7) gives 7.
int32_t Settings::GetIntOr(const std::string& key, int32_t defaultValue) {
  return SettingsStore::current().GetInt(key, defaultValue);
}

void Settings::SetInt(const std::string& key, int32_t value) {
  SettingsStore::current().SetInt(key, value);
}

float Settings::GetFloat(const std::string& key) {
  return SettingsStore::current().GetFloat(key);
}

float Settings::GetFloatOr(const std::string& key, float defaultValue) {
  return SettingsStore::current().GetFloat(key, defaultValue);
}

void Settings::SetFloat(const std::string& key, float value) {
  SettingsStore::current().SetFloat(key, value);
}

std::string Settings::GetString(const std::string& key) {
  return SettingsStore::current().GetString(key);
}

std::string Settings::GetStringOr(const std::string& key, const std::string& defaultValue) {
  return SettingsStore::current().GetString(key, defaultValue);
}

void Settings::SetString(const std::string& key, const std::string& value) {
  SettingsStore::current().SetString(key, value);
}

void Settings::DeleteKey(const std::string& key) {
  SettingsStore::current().DeleteKey(key);
}

// Also drops sets that were not saved yet; values set after this call are kept.
void Settings::DeleteAll() {
  SettingsStore::current().DeleteAll();
}

void Settings::Save() {
  SettingsStore::current().Save();
}

// GetInt and GetIntOr are both registered as "GetInt", and likewise for floats and texts. Separate
// C++ names let &Settings::GetInt stand for exactly one function. The description is built once,
// on the first call.
const ClassDesc& Settings::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Settings>("Engine.Settings", ClassRole::Static)
          .describe("The stored settings of the game: integers, floats and texts by key.")
          .staticMethod<&Settings::HasKey>("HasKey")
          .staticMethod<&Settings::GetInt>("GetInt")
          .staticMethod<&Settings::GetIntOr>("GetInt")
          .staticMethod<&Settings::SetInt>("SetInt")
          .staticMethod<&Settings::GetFloat>("GetFloat")
          .staticMethod<&Settings::GetFloatOr>("GetFloat")
          .staticMethod<&Settings::SetFloat>("SetFloat")
          .staticMethod<&Settings::GetString>("GetString")
          .staticMethod<&Settings::GetStringOr>("GetString")
          .staticMethod<&Settings::SetString>("SetString")
          .staticMethod<&Settings::DeleteKey>("DeleteKey")
          .staticMethod<&Settings::DeleteAll>("DeleteAll")
          .staticMethod<&Settings::Save>("Save")
          .build();
  return d;
}

SPINORA_REGISTER_CLASS(Settings);

}  // namespace platform::settings
