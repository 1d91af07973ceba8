/*
 * Turns the JSON sheet beside a texture into sprites that share that texture. Parsing is all or
 * nothing: the first entry with a missing name, a missing rectangle or a repeated name throws, and
 * no partial list is returned. The text in `where` grows from the entry's index to its index and
 * name, so that messages point at the entry.
 */
#include "platform/render/SpriteSheet.h"
#include "platform/engine/TypeDesc.h"

#include <set>
#include <stdexcept>

#include "platform/render/JsonSupport.h"

namespace platform::render {

using namespace engine;

std::string spriteSheetPathFor(std::string_view texturePath) {
  const size_t slash = texturePath.rfind('/');
  const size_t dot = texturePath.rfind('.');
  // Only a dot after the last slash starts an extension: "Art.v2/coins" keeps its folder whole and
  // gives "Art.v2/coins.sprites.json".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    texturePath = texturePath.substr(0, dot);
  return std::string(texturePath) + ".sprites.json";
}

std::vector<Ref<Sprite>> parseSpriteSheet(std::string_view text, const Ref<Texture2D>& texture) {
  const rapidjson::Document doc = json::parse(text);
  if (!doc.IsObject())
    throw std::runtime_error("expected a JSON object, got " + json::describe(doc));
  json::onlyKeys(doc, {"sprites", "pixelsPerUnit"}, "");
  float sheetPpu = Sprite::kDefaultPixelsPerUnit;
  if (doc.HasMember("pixelsPerUnit"))
    sheetPpu = json::number(doc["pixelsPerUnit"], "pixelsPerUnit");
  if (!doc.HasMember("sprites") || !doc["sprites"].IsArray())
    throw std::runtime_error("expected \"sprites\": an array of sprites");

  std::vector<Ref<Sprite>> sprites;
  std::set<std::string, std::less<>> names;
  const auto& list = doc["sprites"];
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const auto& s = list[i];
    std::string where = "sprite " + std::to_string(i);
    if (!s.IsObject())
      throw std::runtime_error(where + ": expected an object, got " + json::describe(s));
    if (!s.HasMember("name") || !s["name"].IsString() || s["name"].GetStringLength() == 0)
      throw std::runtime_error(where + ": expected \"name\": " +
                               engine::withArticle(engine::Kind::String) + " that is not empty");
    const std::string name = s["name"].GetString();
    where += " (\"" + name + "\")";
    json::onlyKeys(s, {"name", "rect", "pivot", "pixelsPerUnit"}, where);
    // insert reports false for a name already in the set, so one call both tests the name and
    // records it.
    if (!names.insert(name).second) throw std::runtime_error(where + ": the name is used twice");
    if (!s.HasMember("rect")) throw std::runtime_error(where + ": no \"rect\"");
    float rect[4] = {0, 0, 0, 0};
    json::numbers(s["rect"], 4, 4, rect, where + ": rect");
    float pivot[2] = {0.5f, 0.5f};
    if (s.HasMember("pivot")) json::numbers(s["pivot"], 2, 2, pivot, where + ": pivot");
    // The most specific scale wins: the sprite's own, then the sheet's, then
    // kDefaultPixelsPerUnit.
    float ppu = sheetPpu;
    if (s.HasMember("pixelsPerUnit"))
      ppu = json::number(s["pixelsPerUnit"], where + ": pixelsPerUnit");
    // The Sprite constructor refuses a bad rectangle or scale with std::invalid_argument; it is
    // rethrown here as std::runtime_error, the type callers of this parser are told to expect.
    try {
      sprites.push_back(make<Sprite>(name, texture, Rect{rect[0], rect[1], rect[2], rect[3]},
                                     Vector2{pivot[0], pivot[1]}, ppu));
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error("sprite " + std::to_string(i) + ": " + e.what());
    }
  }
  return sprites;
}

}  // namespace platform::render
