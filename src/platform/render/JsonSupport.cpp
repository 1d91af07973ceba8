/*
 * Reads RapidJSON values with checks that throw std::runtime_error, so callers need no error
 * codes. Each typed reader tests the kind before fetching, because RapidJSON's getters require the
 * right type, and puts the caller's `where` and a shortened copy of the value in the message.
 */
#include "platform/render/JsonSupport.h"
#include "platform/engine/TypeDesc.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <stdexcept>

#include "platform/engine/BoundedJson.h"

namespace platform::render::json {

rapidjson::Document parse(std::string_view text) {
  rapidjson::Document doc;
  const engine::JsonParseOutcome parsed =
      engine::parseBoundedJson<0>(doc, text.data(), text.size());
  if (!parsed.ok)
    throw std::runtime_error("not valid JSON at offset " + std::to_string(parsed.offset) + ": " +
                             engine::jsonParseErrorText(parsed));
  return doc;
}

std::string describe(const rapidjson::Value& v) {
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  v.Accept(w);
  std::string s = buf.GetString();
  // Longer text is cut to 37 bytes plus three dots, so the result never exceeds 40: 41 bytes
  // become 40, while 40 stay whole.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string text(const rapidjson::Value& v, std::string_view where) {
  if (!v.IsString())
    throw std::runtime_error(std::string(where) + ": expected " +
                             engine::withArticle(engine::Kind::String) + ", got " + describe(v));
  // Passing the length keeps any zero characters inside the string, which a plain C string copy
  // would stop at.
  return std::string(v.GetString(), v.GetStringLength());
}

float number(const rapidjson::Value& v, std::string_view where) {
  if (!v.IsNumber())
    throw std::runtime_error(std::string(where) + ": expected " +
                             engine::withArticle(engine::Kind::Double) + ", got " + describe(v));
  // Integers pass the check too; the value is narrowed from double, so digits beyond float
  // precision are lost.
  return static_cast<float>(v.GetDouble());
}

void numbers(const rapidjson::Value& v, size_t minCount, size_t n, float* out,
             std::string_view where) {
  const std::string count =
      minCount == n ? std::to_string(n) : std::to_string(minCount) + " to " + std::to_string(n);
  // The length is checked before anything is written, so `out` needs room for n floats and no
  // more. A wrong element later in the array still throws after the earlier ones have been stored.
  if (!v.IsArray() || v.Size() < minCount || v.Size() > n)
    throw std::runtime_error(std::string(where) + ": expected an array of " + count +
                             " numbers, got " + describe(v));
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) out[i] = number(v[i], where);
}

void onlyKeys(const rapidjson::Value& object, std::initializer_list<std::string_view> known,
              std::string_view where) {
  // The value must already be known to be an object, since GetObject requires one.
  for (const auto& m : object.GetObject()) {
    const std::string_view key(m.name.GetString(), m.name.GetStringLength());
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == key;
    // An empty `where` means the top level, so the message then starts directly with "unknown
    // key".
    if (!ok)
      throw std::runtime_error((where.empty() ? std::string() : std::string(where) + ": ") +
                               "unknown key \"" + std::string(key) + "\"");
  }
}

}  // namespace platform::render::json
