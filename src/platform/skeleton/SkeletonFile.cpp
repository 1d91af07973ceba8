/*
 * Turns the JSON text of a skeleton file into a SkeletonData, checking it on the way so that
 * playback can work with plain indices. Reading takes two passes over the same text:
 * readAtlasPages lists the page paths, and parseSkeletonFile later reads the rest with a lookup
 * that finds regions by name. Each reader appends to the shared SkeletonData and resolves names
 * against what earlier readers put there, so their order matters. Errors travel up as exceptions
 * carrying a "where" text that grows with the nesting; no partial result is returned.
 */
#include "platform/skeleton/SkeletonFile.h"
#include "platform/engine/TypeDesc.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/render/JsonSupport.h"

namespace platform::skeleton {

namespace json = render::json;
using rapidjson::SizeType;
using rapidjson::Value;

namespace {

// Top-level problems pass an empty where, which drops the colon prefix from the message.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where.empty() ? what : where + ": " + what);
}

// A missing key reads as an empty list, so callers loop without a special case. The shared empty
// value is static because a reference to it is returned. A key that is present but null is not an
// array and fails.
const Value& arrayMember(const Value& o, const char* key, const std::string& where) {
  static const Value empty(rapidjson::kArrayType);
  if (!o.HasMember(key)) return empty;
  const Value& v = o[key];
  if (!v.IsArray()) fail(where, std::string("expected \"") + key + "\": an array");
  return v;
}

// An optional text gives "" both when the key is missing and when it holds an empty string, so
// callers test for empty() alone. A value that is not a string fails even when the text is
// optional.
std::string text(const Value& o, const char* key, const std::string& where, bool required) {
  if (!o.HasMember(key)) {
    if (required) fail(where, std::string("no \"") + key + "\"");
    return "";
  }
  const Value& v = o[key];
  if (!v.IsString() || (required && v.GetStringLength() == 0))
    fail(where, std::string("expected \"") + key +
                    "\": " + engine::withArticle(engine::Kind::String) + " that is not empty");
  return v.GetString();
}

// The fallback applies only to a missing key; a present value must be a finite number, which keeps
// NaN and infinity out of the time comparisons and the corner arithmetic.
float optionalNumber(const Value& o, const char* key, float fallback, const std::string& where) {
  if (!o.HasMember(key)) return fallback;
  const float f = json::number(o[key], where + ": " + key);
  if (!std::isfinite(f)) fail(where, std::string("\"") + key + "\" is not a finite number");
  return f;
}

Color color(const Value& v, const std::string& where) {
  float c[4] = {1, 1, 1, 1};
  json::numbers(v, 4, 4, c, where);
  return {c[0], c[1], c[2], c[3]};
}

// The name of item i of a list, for messages: `bone 2 ("arm")`.
std::string itemName(const char* kind, SizeType i, const Value& v, const char* key = "name") {
  // Runs before the item's type has been checked, so it tests for an object and a string itself
  // and otherwise leaves the name out.
  std::string s = std::string(kind) + " " + std::to_string(i);
  if (v.IsObject() && v.HasMember(key) && v[key].IsString())
    s += " (\"" + std::string(v[key].GetString()) + "\")";
  return s;
}

const Value& objectAt(const Value& list, SizeType i, const std::string& where) {
  const Value& v = list[i];
  if (!v.IsObject()) fail(where, "expected an object, got " + json::describe(v));
  return v;
}

// Reads keys with a time each, checking that times do not decrease.
template <class Key, class ReadValue>
std::vector<Key> readKeys(const Value& timeline, const char* kind, const std::string& where,
                          float& lastTime, ReadValue readValue) {
  // lastTime is shared by all timelines of one animation and only ever grows; readValue fills the
  // part of the key that differs per kind.
  std::vector<Key> keys;
  const Value& list = arrayMember(timeline, kind, where);
  // Starting below every time lets the first key pass the order check; negative times have their
  // own check.
  float previous = -INFINITY;
  for (SizeType i = 0; i < list.Size(); ++i) {
    const std::string at = where + ": " + kind + " key " + std::to_string(i);
    const Value& k = objectAt(list, i, at);
    Key key;
    key.time = optionalNumber(k, "time", 0, at);
    if (key.time < 0) fail(at, "a negative time");
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5 followed by 0.4 fails.
    if (key.time < previous) fail(at, "keys out of order (the time goes back)");
    previous = key.time;
    // Compiled only for key types that have a stepped member; for the others "curve" is not looked
    // at. A missing curve counts as linear.
    if constexpr (requires { key.stepped; }) {
      const std::string curve = text(k, "curve", at, false);
      if (!curve.empty() && curve != "linear" && curve != "stepped")
        fail(at, "\"curve\" is \"" + curve + "\", not \"linear\" or \"stepped\"");
      key.stepped = curve == "stepped";
    }
    readValue(k, key, at);
    lastTime = std::max(lastTime, key.time);
    keys.push_back(std::move(key));
  }
  return keys;
}

// Bones are stored in file order, and a bone's position in the list is the index that slots and
// timelines refer to.
void readBones(const Value& doc, SkeletonData& d) {
  const Value& list = arrayMember(doc, "bones", "");
  if (list.Empty()) fail("", "a skeleton needs at least one bone");
  for (SizeType i = 0; i < list.Size(); ++i) {
    const std::string where = itemName("bone", i, list[i]);
    const Value& b = objectAt(list, i, where);
    json::onlyKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where);
    BoneData bone;
    bone.name = text(b, "name", where, true);
    if (d.findBone(bone.name) >= 0) fail(where, "the name is used twice");
    const std::string parent = text(b, "parent", where, false);
    if (!parent.empty()) {
      // The bone itself is not in the list yet, so only earlier bones can match. A parent's index
      // is therefore always lower than its child's, which rules out cycles and self-parenting.
      // With "root" then "arm", arm gets parent 0.
      bone.parent = d.findBone(parent);
      if (bone.parent < 0)
        fail(where, "the parent \"" + parent + "\" does not come before it (or does not exist)");
    }
    bone.x = optionalNumber(b, "x", 0, where);
    bone.y = optionalNumber(b, "y", 0, where);
    bone.rotation = optionalNumber(b, "rotation", 0, where);
    bone.scaleX = optionalNumber(b, "scaleX", 1, where);
    bone.scaleY = optionalNumber(b, "scaleY", 1, where);
    d.bones.push_back(std::move(bone));
  }
}

// Both kinds end up in the same form: vertices in the bone's space, page texture coordinates and
// triangle indices. Code that draws them need not tell a quad from a mesh.
void readAttachments(const Value& doc, SkeletonData& d, const RegionLookup& regions) {
  const Value& list = arrayMember(doc, "attachments", "");
  for (SizeType i = 0; i < list.Size(); ++i) {
    const std::string where = itemName("attachment", i, list[i]);
    const Value& a = objectAt(list, i, where);
    AttachmentData att;
    att.name = text(a, "name", where, true);
    if (d.findAttachment(att.name) >= 0) fail(where, "the name is used twice");
    const std::string type = text(a, "type", where, false);
    if (!type.empty() && type != "region" && type != "mesh")
      fail(where, "\"type\" is \"" + type + "\", not \"region\" or \"mesh\"");
    // A missing or empty type means a region.
    att.kind = type == "mesh" ? AttachmentData::Kind::Mesh : AttachmentData::Kind::Region;
    const std::string regionName = text(a, "region", where, true);
    const AtlasRegion region = regions(regionName);
    if (!region.sprite) fail(where, "no region \"" + regionName + "\" in the atlas pages");
    att.material = region.material;
    const engine::Rect uv = region.sprite->uvRect();
    // Maps coordinates within the region to the whole page. With a region starting at u 0.25 and
    // 0.5 wide, u = 0.5 becomes 0.25 + 0.5 * 0.5 = 0.5.
    auto pageUv = [&](float u, float v) {
      return Vector2{uv.x + u * uv.width, uv.y + v * uv.height};
    };

    if (att.kind == AttachmentData::Kind::Region) {
      // The accepted keys depend on the kind, so they are checked here and not at the top of the
      // loop.
      json::onlyKeys(a, {"name", "type", "region", "x", "y", "rotation", "width", "height"}, where);
      const engine::Rect r = region.sprite->rect();
      const float ppu = region.sprite->pixelsPerUnit();
      // Dividing by the pixels per unit gives the default size in world units: 200 pixels at 100
      // per unit are 2 units.
      const float w = optionalNumber(a, "width", r.width / ppu, where);
      const float h = optionalNumber(a, "height", r.height / ppu, where);
      const float x = optionalNumber(a, "x", 0, where), y = optionalNumber(a, "y", 0, where);
      const float rad = glm::radians(optionalNumber(a, "rotation", 0, where));
      const float c = std::cos(rad), s = std::sin(rad);
      // Lower left, lower right, upper right, upper left.
      const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      for (const auto& k : corners) {
        const float lx = k[0] * w, ly = k[1] * h;
        // Scales the unit corner, rotates it about the quad's centre, then moves it to (x, y). For
        // width 2, height 1 and 90 degrees at the origin, the lower left corner (-1, -0.5) lands
        // at (0.5, -1).
        att.vertices.push_back({x + c * lx - s * ly, y + s * lx + c * ly});
        att.uvs.push_back(pageUv(k[0] + 0.5f, k[1] + 0.5f));
      }
      // Two triangles that share the diagonal from lower left to upper right; the indices rely on
      // the corner order above.
      att.triangles = {0, 1, 2, 2, 3, 0};
    } else {
      json::onlyKeys(a, {"name", "type", "region", "vertices", "uvs", "triangles"}, where);
      const Value& v = arrayMember(a, "vertices", where);
      const Value& t = arrayMember(a, "uvs", where);
      const Value& tri = arrayMember(a, "triangles", where);
      // The lists are flat, so 8 numbers make 4 vertices. Checking the even length and the equal
      // sizes first lets the loop below read k and k + 1 from both lists.
      if (v.Size() % 2 != 0 || v.Empty()) fail(where, "\"vertices\" needs x, y pairs");
      if (t.Size() != v.Size()) fail(where, "\"uvs\" needs one u, v pair per vertex");
      // An empty triangle list passes, since 0 is a multiple of 3.
      if (tri.Size() % 3 != 0) fail(where, "\"triangles\" needs index triples");
      for (SizeType k = 0; k < v.Size(); k += 2) {
        att.vertices.push_back({json::number(v[k], where + ": vertices"),
                                json::number(v[k + 1], where + ": vertices")});
        att.uvs.push_back(
            pageUv(json::number(t[k], where + ": uvs"), json::number(t[k + 1], where + ": uvs")));
      }
      for (SizeType k = 0; k < tri.Size(); ++k) {
        // With 4 vertices only 0 to 3 pass. SkeletonMeshBuilder hands its indices to the mesh as
        // already valid on the strength of this check, so it must not be loosened.
        if (!tri[k].IsInt() || tri[k].GetInt() < 0 ||
            static_cast<size_t>(tri[k].GetInt()) >= att.vertices.size())
          fail(where, "triangle index " + json::describe(tri[k]) + " is not one of the " +
                          std::to_string(att.vertices.size()) + " vertices");
        att.triangles.push_back(tri[k].GetInt());
      }
    }
    d.attachments.push_back(std::move(att));
  }
}

// Slots keep their file order, which is the draw order. Bones and attachments must have been read
// already, as both are looked up here.
void readSlots(const Value& doc, SkeletonData& d) {
  const Value& list = arrayMember(doc, "slots", "");
  for (SizeType i = 0; i < list.Size(); ++i) {
    const std::string where = itemName("slot", i, list[i]);
    const Value& s = objectAt(list, i, where);
    json::onlyKeys(s, {"name", "bone", "attachment", "color"}, where);
    SlotData slot;
    slot.name = text(s, "name", where, true);
    if (d.findSlot(slot.name) >= 0) fail(where, "the name is used twice");
    const std::string bone = text(s, "bone", where, true);
    slot.bone = d.findBone(bone);
    if (slot.bone < 0) fail(where, "no bone \"" + bone + "\"");
    // A missing or null attachment leaves the slot's default in place; an empty string is an
    // error, because text() is called as required.
    if (s.HasMember("attachment") && !s["attachment"].IsNull()) {
      const std::string att = text(s, "attachment", where, true);
      slot.attachment = d.findAttachment(att);
      if (slot.attachment < 0) fail(where, "no attachment \"" + att + "\"");
    }
    if (s.HasMember("color")) slot.color = color(s["color"], where + ": color");
    d.slots.push_back(std::move(slot));
  }
}

// Reads one animation against the finished bones, slots and attachments, storing indices in place
// of names. d is only read; the caller adds the result.
AnimationData readAnimation(const Value& a, const std::string& where, const SkeletonData& d) {
  json::onlyKeys(a, {"name", "duration", "bones", "slots", "events"}, where);
  AnimationData anim;
  anim.name = text(a, "name", where, true);
  // The latest time over all timelines and events, used below to default and check the duration.
  float last = 0;
  const Value& bones = arrayMember(a, "bones", where);
  for (SizeType i = 0; i < bones.Size(); ++i) {
    // Timelines have no name of their own, so messages show the bone they refer to.
    std::string at = where + ": " + itemName("bone timeline", i, bones[i], "bone");
    const Value& t = objectAt(bones, i, at);
    json::onlyKeys(t, {"bone", "rotate", "translate", "scale"}, at);
    BoneTimeline tl;
    const std::string bone = text(t, "bone", at, true);
    tl.bone = d.findBone(bone);
    if (tl.bone < 0) fail(at, "no bone \"" + bone + "\"");
    tl.rotate = readKeys<FloatKey>(t, "rotate", at, last,
                                   [](const Value& k, FloatKey& key, const std::string& w) {
                                     key.value = optionalNumber(k, "angle", 0, w);
                                   });
    // Makes a reader whose fallback fits the channel: a missing axis is 0 for translate and 1 for
    // scale. A scale key with only "x": 2 reads as (2, 1), leaving the y axis unscaled.
    auto vector2 = [](float fallback) {
      return [fallback](const Value& k, Vector2Key& key, const std::string& w) {
        key.value = {optionalNumber(k, "x", fallback, w), optionalNumber(k, "y", fallback, w)};
      };
    };
    tl.translate = readKeys<Vector2Key>(t, "translate", at, last, vector2(0));
    tl.scale = readKeys<Vector2Key>(t, "scale", at, last, vector2(1));
    anim.bones.push_back(std::move(tl));
  }
  const Value& slots = arrayMember(a, "slots", where);
  for (SizeType i = 0; i < slots.Size(); ++i) {
    std::string at = where + ": " + itemName("slot timeline", i, slots[i], "slot");
    const Value& t = objectAt(slots, i, at);
    json::onlyKeys(t, {"slot", "color", "attachment"}, at);
    SlotTimeline tl;
    const std::string slot = text(t, "slot", at, true);
    tl.slot = d.findSlot(slot);
    if (tl.slot < 0) fail(at, "no slot \"" + slot + "\"");
    tl.color = readKeys<ColorKey>(t, "color", at, last,
                                  [](const Value& k, ColorKey& key, const std::string& w) {
                                    if (!k.HasMember("color")) fail(w, "no \"color\"");
                                    key.value = color(k["color"], w + ": color");
                                  });
    tl.attachment = readKeys<AttachmentKey>(
        t, "attachment", at, last, [&d](const Value& k, AttachmentKey& key, const std::string& w) {
          // A missing or null name resolves nothing and keeps the key's default attachment. Any
          // other name must exist, so a misspelt one fails on loading.
          if (!k.HasMember("name") || k["name"].IsNull()) return;
          const std::string name = text(k, "name", w, true);
          key.attachment = d.findAttachment(name);
          if (key.attachment < 0) fail(w, "no attachment \"" + name + "\"");
        });
    anim.slots.push_back(std::move(tl));
  }
  const Value& events = arrayMember(a, "events", where);
  // Starts at 0, so a negative time fails the order check too. Events at the same time are allowed
  // and keep their file order.
  float previous = 0;
  for (SizeType i = 0; i < events.Size(); ++i) {
    const std::string at = where + ": " + itemName("event", i, events[i]);
    const Value& e = objectAt(events, i, at);
    json::onlyKeys(e, {"time", "name", "text"}, at);
    EventKey key;
    key.time = optionalNumber(e, "time", 0, at);
    if (key.time < previous) fail(at, "events out of order (the time goes back)");
    previous = key.time;
    key.name = text(e, "name", at, true);
    key.text = text(e, "text", at, false);
    last = std::max(last, key.time);
    anim.events.push_back(std::move(key));
  }
  // Without a duration the animation ends at its last key or event: with the last at 1.5 it lasts
  // 1.5, while a given 2 is accepted and 1 fails. An animation without keys or events gets 0.
  anim.duration = optionalNumber(a, "duration", last, where);
  if (anim.duration < last) fail(where, "\"duration\" ends before its last key");
  return anim;
}

void readAnimations(const Value& doc, SkeletonData& d) {
  const Value& list = arrayMember(doc, "animations", "");
  for (SizeType i = 0; i < list.Size(); ++i) {
    const std::string where = itemName("animation", i, list[i]);
    AnimationData a = readAnimation(objectAt(list, i, where), where, d);
    // The name is known only once the animation has been read, so an error inside its timelines is
    // reported ahead of a duplicate name.
    if (d.findAnimation(a.name)) fail(where, "the name is used twice");
    d.animations.push_back(std::move(a));
  }
}

// Shared by both passes, so each accepts the same top-level keys, including those it does not read
// itself.
rapidjson::Document parseObject(std::string_view text) {
  rapidjson::Document doc = json::parse(text);
  if (!doc.IsObject()) fail("", "expected a JSON object, got " + json::describe(doc));
  json::onlyKeys(doc, {"atlases", "bones", "slots", "attachments", "animations"}, "");
  return doc;
}

}  // namespace

// Looks no further than the atlases, so it works before any region can be looked up. An atlas may
// go without a name, and a file without atlases gives an empty list.
std::vector<AtlasPages> readAtlasPages(std::string_view source) {
  const rapidjson::Document doc = parseObject(source);
  std::vector<AtlasPages> atlases;
  const Value& list = arrayMember(doc, "atlases", "");
  for (SizeType i = 0; i < list.Size(); ++i) {
    const std::string where = itemName("atlas", i, list[i]);
    const Value& a = objectAt(list, i, where);
    json::onlyKeys(a, {"name", "pages"}, where);
    AtlasPages pages;
    pages.name = text(a, "name", where, false);
    const Value& p = arrayMember(a, "pages", where);
    for (SizeType k = 0; k < p.Size(); ++k) {
      if (!p[k].IsString() || p[k].GetStringLength() == 0)
        fail(where, "page " + std::to_string(k) + " is not an entry path");
      pages.pages.emplace_back(p[k].GetString());
    }
    atlases.push_back(std::move(pages));
  }
  return atlases;
}

SkeletonData parseSkeletonFile(std::string_view source, std::string name,
                               const RegionLookup& regions) {
  const rapidjson::Document doc = parseObject(source);
  SkeletonData d;
  d.name = std::move(name);
  // Each step looks up names in lists filled by the steps before it: slots need bones and
  // attachments, and animations need all three. Moving one forward would make valid names fail.
  readBones(doc, d);
  readAttachments(doc, d, regions);
  readSlots(doc, d);
  readAnimations(doc, d);
  return d;
}

namespace {
// A linear search returning the first match, or -1 when there is none. The readers refuse
// duplicate names, so in a parsed skeleton the first match is the only one.
template <class List>
int32_t indexByName(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int32_t>(i);
  return -1;
}
}  // namespace

int32_t SkeletonData::findBone(std::string_view n) const {
  return indexByName(bones, n);
}
int32_t SkeletonData::findSlot(std::string_view n) const {
  return indexByName(slots, n);
}
int32_t SkeletonData::findAttachment(std::string_view n) const {
  return indexByName(attachments, n);
}
// The pointer goes into the animations vector, so it stays valid only while that vector is neither
// changed nor destroyed.
const AnimationData* SkeletonData::findAnimation(std::string_view n) const {
  const int32_t i = indexByName(animations, n);
  return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

}  // namespace platform::skeleton
