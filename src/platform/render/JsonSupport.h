#pragma once
// Small helpers for reading the asset JSON files (sprite sheets, material files) with RapidJSON:
// parse with a message naming the offset, numbers and number arrays with messages naming the key.
#include <rapidjson/document.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::render::json {

// Throws std::runtime_error("not valid JSON at offset N: reason").
rapidjson::Document parse(std::string_view text);
// A short text for a value in messages.
std::string describe(const rapidjson::Value& v);
// Throws naming `where` unless v is a number.
float number(const rapidjson::Value& v, std::string_view where);
// Throws naming `where` unless v is a string.
std::string text(const rapidjson::Value& v, std::string_view where);
// Reads n numbers from an array of length in [minCount, n] into out (the rest keep their values).
void numbers(const rapidjson::Value& v, size_t minCount, size_t n, float* out,
             std::string_view where);
// Throws naming `where` when the object has a key not in `known`.
void onlyKeys(const rapidjson::Value& object, std::initializer_list<std::string_view> known,
              std::string_view where);

}  // namespace platform::render::json
