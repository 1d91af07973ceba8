/*
 * Builds a material from JSON text in one pass, stopping at the first problem with an exception
 * that names the key. The shader is resolved first because a Material cannot exist without one;
 * name, queue and keywords follow, then the five groups of property values. Textures are fetched
 * through the caller's lookup. Since the material is held locally until the end, a failure never
 * hands back a half-filled one.
 */
#include "platform/render/MaterialFile.h"
#include "platform/engine/TypeDesc.h"

#include <cmath>
#include <stdexcept>

#include "platform/render/JsonSupport.h"

namespace platform::render {

using namespace engine;

namespace {

// Calls fn(name, value) for each member of an optional object member `key`.
template <class Fn>
void eachEntry(const rapidjson::Value& doc, const char* key, Fn&& fn) {
  // An absent group is fine and leaves the material untouched, but a group present as null is not
  // an object and throws below.
  if (!doc.HasMember(key)) return;
  const auto& obj = doc[key];
  if (!obj.IsObject())
    throw std::runtime_error(std::string(key) + ": expected an object, got " + json::describe(obj));
  // The third argument is the full key for messages, such as "floats._AreaWidth".
  for (const auto& m : obj.GetObject())
    fn(std::string(m.name.GetString(), m.name.GetStringLength()), m.value,
       std::string(key) + "." + m.name.GetString());
}

int32_t integer(const rapidjson::Value& v, const std::string& where) {
  if (v.IsInt()) return v.GetInt();
  if (v.IsNumber()) {
    const double d = v.GetDouble();
    // Accepts whole numbers written with a fraction or exponent, so 3000.0 gives 3000 and 2.5 is
    // refused. The range test comes before the cast because converting an out-of-range double to
    // an integer is undefined.
    if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int32_t>(d);
  }
  throw std::runtime_error(where + ": expected " + engine::withArticle(engine::Kind::Int32) +
                           ", got " + json::describe(v));
}

void readTexture(Material& m, const std::string& name, const rapidjson::Value& v,
                 const std::string& where, const TextureLookup& textures) {
  // A bare null clears the texture, as does an object whose "path" is null; the object form can
  // still carry scale and offset.
  if (v.IsNull()) {
    m.setTexture(name, nullptr);
    return;
  }
  // Points at whichever value holds the path, the entry itself or its "path" member, so both forms
  // share the checks at the end.
  const rapidjson::Value* path = &v;
  if (v.IsObject()) {
    json::onlyKeys(v, {"path", "scale", "offset"}, where);
    if (!v.HasMember("path")) throw std::runtime_error(where + ": no \"path\"");
    path = &v["path"];
    if (v.HasMember("scale")) {
      float s[2] = {1, 1};
      json::numbers(v["scale"], 2, 2, s, where + ".scale");
      m.setTextureScale(name, {s[0], s[1]});
    }
    if (v.HasMember("offset")) {
      float o[2] = {0, 0};
      json::numbers(v["offset"], 2, 2, o, where + ".offset");
      m.setTextureOffset(name, {o[0], o[1]});
    }
  }
  if (path->IsNull()) {
    m.setTexture(name, nullptr);
    return;
  }
  if (!path->IsString())
    throw std::runtime_error(where + ": expected an entry path, got " + json::describe(*path));
  const std::string entry = path->GetString();
  Ref<Texture2D> t = textures(entry);
  // An empty result from the lookup means the entry is missing, and is reported rather than stored
  // as no texture.
  if (!t) throw std::runtime_error(where + ": the bundle has no entry \"" + entry + "\"");
  m.setTexture(name, t);
}

}  // namespace

Ref<Material> parseMaterialFile(std::string_view text, std::string defaultName,
                                const TextureLookup& textures) {
  const rapidjson::Document doc = json::parse(text);
  if (!doc.IsObject())
    throw std::runtime_error("expected a JSON object, got " + json::describe(doc));
  // Rejecting unknown keys up front makes a misspelt one, such as "float", an error instead of a
  // silently ignored group.
  json::onlyKeys(doc,
                 {"shader", "name", "renderQueue", "keywords", "floats", "ints", "vectors",
                  "colors", "textures"},
                 "");
  if (!doc.HasMember("shader") || !doc["shader"].IsString())
    throw std::runtime_error("expected \"shader\": the name of a shader");
  const std::string shaderName = doc["shader"].GetString();
  Ref<Shader> shader = Shader::find(shaderName);
  if (!shader) throw std::runtime_error("shader: no shader named \"" + shaderName + "\"");

  Ref<Material> m = make<Material>(shader);
  if (doc.HasMember("name")) {
    m->setName(json::text(doc["name"], "name"));
  } else {
    m->setName(std::move(defaultName));
  }
  // A negative number here has the same effect as leaving the key out, because setRenderQueue
  // turns it into the shader's queue.
  if (doc.HasMember("renderQueue")) m->setRenderQueue(integer(doc["renderQueue"], "renderQueue"));
  if (doc.HasMember("keywords")) {
    const auto& k = doc["keywords"];
    if (!k.IsArray())
      throw std::runtime_error("keywords: expected an array of " +
                               std::string(engine::kindName(engine::Kind::String)) + "s");
    // Goes through enableKeyword, so a keyword listed twice is enabled once.
    for (const auto& each : k.GetArray()) m->enableKeyword(json::text(each, "keywords"));
  }
  eachEntry(doc, "floats", [&](const std::string& name, const auto& v, const std::string& where) {
    m->setFloat(name, json::number(v, where));
  });
  eachEntry(doc, "ints", [&](const std::string& name, const auto& v, const std::string& where) {
    m->setInt(name, integer(v, where));
  });
  eachEntry(doc, "vectors", [&](const std::string& name, const auto& v, const std::string& where) {
    // Components not given keep these zeros: [3, 4] becomes (3, 4, 0, 0).
    float f[4] = {0, 0, 0, 0};
    json::numbers(v, 2, 4, f, where);
    m->setVector(name, {f[0], f[1], f[2], f[3]});
  });
  eachEntry(doc, "colors", [&](const std::string& name, const auto& v, const std::string& where) {
    // The last entry is the alpha used when only three numbers are given: [1, 0, 0] becomes opaque
    // red.
    float f[4] = {0, 0, 0, 1};
    json::numbers(v, 3, 4, f, where);
    m->setColor(name, Color{f[0], f[1], f[2], f[3]});
  });
  eachEntry(doc, "textures", [&](const std::string& name, const auto& v, const std::string& where) {
    readTexture(*m, name, v, where, textures);
  });
  return m;
}

}  // namespace platform::render
