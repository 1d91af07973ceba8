/*
 * Turns the JSON text of a clip into an AnimationClip. parseClipFile checks the top level and
 * passes each curve to readCurve, which resolves the class and member and then hands over to
 * readSpriteCurve or readFloatCurves; both append to the clip's curves. Each level passes down a
 * `where` string, so that an error names the curve and key it comes from. Events and length come
 * after the curves, because the default length is taken from the last key or event.
 */
#include "platform/animation/ClipFile.h"
#include "platform/engine/TypeDesc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/render/JsonSupport.h"

namespace platform::animation {

using namespace engine;
namespace json = render::json;

namespace {

using Value = rapidjson::Value;

using json::text;

// A key's member by object key or array position; null when absent.
const Value* keyPart(const Value& key, const char* name, rapidjson::SizeType index) {
  // keyTime has to run on a key before any other part is read: it refuses everything but objects
  // and arrays, and Size() below is valid only on an array.
  if (key.IsObject()) return key.HasMember(name) ? &key[name] : nullptr;
  return index < key.Size() ? &key[index] : nullptr;
}

// n channel values of one key part (a number for n = 1, else an array of n numbers).
void channelValues(const Value& v, int n, float* out, const std::string& where) {
  if (n == 1)
    out[0] = json::number(v, where);
  else
    json::numbers(v, static_cast<size_t>(n), static_cast<size_t>(n), out, where);
}

enum class Interpolation { Smooth, Linear, Constant };

// Names match exactly, so "Linear" is refused; only a missing "interpolation" falls back to
// Smooth.
Interpolation interpolationOf(const Value& c, const std::string& where) {
  if (!c.HasMember("interpolation")) return Interpolation::Smooth;
  const std::string s = text(c["interpolation"], where + ": interpolation");
  if (s == "smooth") return Interpolation::Smooth;
  if (s == "linear") return Interpolation::Linear;
  if (s == "constant") return Interpolation::Constant;
  throw std::runtime_error(where + ": interpolation \"" + s +
                           "\" is not smooth, linear or constant");
}

const Value& keysOf(const Value& c, const std::string& where) {
  // The type is tested before Empty(), which RapidJSON allows only on arrays.
  if (!c.HasMember("keys") || !c["keys"].IsArray() || c["keys"].Empty())
    throw std::runtime_error(where + ": expected \"keys\", an array of at least one key");
  return c["keys"];
}

// Returns the key's time after checking it against `last`, the time of the key before. Times must
// strictly increase: 0, 0.5, 0.5 fails at the third key. `first` turns the comparison off, so the
// first key may have any finite time, even a negative one.
float keyTime(const Value& key, const std::string& where, float last, bool first) {
  if (!key.IsObject() && !key.IsArray())
    throw std::runtime_error(where + ": expected an object or an array, got " +
                             json::describe(key));
  const Value* t = keyPart(key, "time", 0);
  if (!t) throw std::runtime_error(where + ": no time");
  const float time = json::number(*t, where + ": time");
  // Tested before the order check, because a NaN compares false with everything and would pass it.
  if (!std::isfinite(time)) throw std::runtime_error(where + ": the time is not finite");
  if (!first && time <= last)
    throw std::runtime_error(where + ": keys out of order (time " + json::describe(*t) +
                             " is not after the key before)");
  return time;
}

// Splits one JSON curve into one ClipCurve per channel. A member with three channels and keys at 0
// and 1 gives three curves of two keys each, all with the same times.
void readFloatCurves(const Value& c, const AnimatedField& field, const std::string& where,
                     const std::string& objectPath, std::vector<ClipCurve>& out) {
  const int n = field.curveCount();
  const Interpolation interp = interpolationOf(c, where);
  std::vector<std::vector<Keyframe>> keys(static_cast<size_t>(n));
  const Value& list = keysOf(c, where);
  float last = 0;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const std::string kw = where + ": key " + std::to_string(i);
    const Value& key = list[i];
    const float time = keyTime(key, kw, last, i == 0);
    last = time;
    if (key.IsObject()) json::onlyKeys(key, {"time", "value", "inTangent", "outTangent"}, kw);
    // Tangents in the array form come as a pair, so three elements are refused. The object form
    // may give just one of them; the other stays 0.
    if (key.IsArray() && key.Size() != 2 && key.Size() != 4)
      throw std::runtime_error(kw + ": expected [time, value] or [time, value, in, out]");
    const Value* v = keyPart(key, "value", 1);
    if (!v) throw std::runtime_error(kw + ": no value");
    // channelValues writes n floats into each of these, so curveCount() must not exceed 4.
    float values[4] = {0, 0, 0, 0}, ins[4] = {0, 0, 0, 0}, outs[4] = {0, 0, 0, 0};
    channelValues(*v, n, values, kw + ": value");
    if (const Value* in = keyPart(key, "inTangent", 2))
      channelValues(*in, n, ins, kw + ": inTangent");
    if (const Value* o = keyPart(key, "outTangent", 3))
      channelValues(*o, n, outs, kw + ": outTangent");
    for (int ch = 0; ch < n; ++ch) {
      // A constant curve is stored as infinite tangents on both sides, which replace any tangents
      // the key gave.
      if (interp == Interpolation::Constant)
        ins[ch] = outs[ch] = std::numeric_limits<float>::infinity();
      keys[static_cast<size_t>(ch)].push_back({time, values[ch], ins[ch], outs[ch]});
    }
  }
  for (int ch = 0; ch < n; ++ch) {
    ClipCurve cc;
    cc.objectPath = objectPath;
    cc.field = field;
    // A single curve keeps the channel that resolveAnimatedField chose, as for "m_color.a"; a
    // whole vector or colour numbers its channels from 0.
    cc.channel = n == 1 ? field.channel : ch;
    cc.curve = Curve(std::move(keys[static_cast<size_t>(ch)]));
    // Has to wait until the curve holds all its keys, since linear tangents depend on the
    // neighbouring keys.
    if (interp == Interpolation::Linear) cc.curve.makeLinear();
    cc.what = where;
    out.push_back(std::move(cc));
  }
}

// Produces exactly one ClipCurve, with `sprites` filled and `curve` left empty; parseClipFile
// tests both when it looks for the last key. Sprite keys are steps, so they take no tangents.
void readSpriteCurve(const Value& c, const AnimatedField& field, const std::string& where,
                     const std::string& objectPath, const SpriteLookup& sprites,
                     std::vector<ClipCurve>& out) {
  ClipCurve cc;
  cc.objectPath = objectPath;
  cc.field = field;
  cc.what = where;
  const Value& list = keysOf(c, where);
  float last = 0;
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const std::string kw = where + ": key " + std::to_string(i);
    const Value& key = list[i];
    const float time = keyTime(key, kw, last, i == 0);
    last = time;
    if (key.IsObject()) json::onlyKeys(key, {"time", "sprite"}, kw);
    if (key.IsArray() && key.Size() != 2)
      throw std::runtime_error(kw + ": expected [time, sprite]");
    const Value* s = keyPart(key, "sprite", 1);
    if (!s) throw std::runtime_error(kw + ": no sprite");
    SpriteKey sk{time, nullptr};
    // A JSON null is a valid key meaning no sprite, and keeps the null pointer. A path that finds
    // nothing is an error instead, so a misspelt name cannot pass for an intended blank.
    if (!s->IsNull()) {
      const std::string path = text(*s, kw + ": sprite");
      // Calling an empty std::function would throw std::bad_function_call, so without a lookup any
      // named sprite is reported as not in the bundle.
      sk.sprite = sprites ? sprites(path) : nullptr;
      if (!sk.sprite) throw std::runtime_error(kw + ": the bundle has no sprite \"" + path + "\"");
    }
    cc.sprites.push_back(std::move(sk));
  }
  out.push_back(std::move(cc));
}

void readCurve(const Value& c, size_t index, const SpriteLookup& sprites,
               std::vector<ClipCurve>& out) {
  // Starts as "curve 3" and, once the three names are read, grows to "curve 3 (Glow, CurveItem,
  // m_color.a)", with "self" for an empty path.
  std::string where = "curve " + std::to_string(index);
  if (!c.IsObject()) throw std::runtime_error(where + ": expected an object");
  json::onlyKeys(c, {"path", "class", "field", "interpolation", "keys"}, where);
  const std::string objectPath = c.HasMember("path") ? text(c["path"], where + ": path") : "";
  if (!c.HasMember("class")) throw std::runtime_error(where + ": no \"class\"");
  if (!c.HasMember("field")) throw std::runtime_error(where + ": no \"field\"");
  const std::string className = text(c["class"], where + ": class");
  const std::string fieldName = text(c["field"], where + ": field");
  where += " (" + (objectPath.empty() ? std::string("self") : objectPath) + ", " + className +
           ", " + fieldName + ")";
  const ClassDesc* cls = ClassRegistry::get().findClassLoose(className);
  if (!cls) throw std::runtime_error(where + ": no class named \"" + className + "\"");
  if (!cls->derivesFrom(Component::staticClass()))
    throw std::runtime_error(where + ": " + cls->fullName + " is not a component");
  AnimatedField field;
  try {
    field = resolveAnimatedField(*cls, fieldName);
  } catch (const std::exception& e) {
    // Keeps the resolver's text but puts the curve in front, since the resolver knows only the
    // class and the member.
    throw std::runtime_error(where + ": " + e.what());
  }
  if (field.isSprite())
    readSpriteCurve(c, field, where, objectPath, sprites, out);
  else
    readFloatCurves(c, field, where, objectPath, out);
}

}  // namespace

Ref<AnimationClip> parseClipFile(std::string_view jsonText, std::string name,
                                 const SpriteLookup& sprites) {
  const rapidjson::Document doc = json::parse(jsonText);
  if (!doc.IsObject())
    throw std::runtime_error("expected a JSON object, got " + json::describe(doc));
  json::onlyKeys(doc, {"length", "loop", "curves", "events"}, "");
  Ref<AnimationClip> clip = make<AnimationClip>();
  clip->setName(std::move(name));
  if (doc.HasMember("loop")) {
    if (!doc["loop"].IsBool()) throw std::runtime_error("loop: expected true or false");
    clip->loop = doc["loop"].GetBool();
  }
  // Starting at 0 gives a clip without keys or events the length 0, and keeps negative key times
  // from making it negative.
  float end = 0;
  if (doc.HasMember("curves")) {
    const Value& curves = doc["curves"];
    if (!curves.IsArray()) throw std::runtime_error("curves: expected an array");
    for (rapidjson::SizeType i = 0; i < curves.Size(); ++i)
      readCurve(curves[i], i, sprites, clip->curves);
  }
  for (const ClipCurve& c : clip->curves) {
    // back() is the latest key because keyTime accepted only increasing times.
    if (!c.curve.empty()) end = std::max(end, c.curve.keys().back().time);
    if (!c.sprites.empty()) end = std::max(end, c.sprites.back().time);
  }
  if (doc.HasMember("events")) {
    const Value& events = doc["events"];
    if (!events.IsArray()) throw std::runtime_error("events: expected an array");
    for (rapidjson::SizeType i = 0; i < events.Size(); ++i) {
      const std::string where = "event " + std::to_string(i);
      const Value& e = events[i];
      if (!e.IsObject()) throw std::runtime_error(where + ": expected an object");
      json::onlyKeys(e, {"time", "function", "text"}, where);
      if (!e.HasMember("time") || !e.HasMember("function"))
        throw std::runtime_error(where + ": expected \"time\" and \"function\"");
      ClipEvent ev;
      ev.time = json::number(e["time"], where + ": time");
      ev.function = text(e["function"], where + ": function");
      if (e.HasMember("text")) ev.text = text(e["text"], where + ": text");
      // Events may stand in any order in the file, so each one is compared.
      end = std::max(end, ev.time);
      clip->events.push_back(std::move(ev));
    }
    // Stable, so that events at the same time keep their order in the file.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  // A given length wins even when it is shorter than the last key. Without one, a last key at 0.8
  // and an event at 1.2 give 1.2.
  clip->length = doc.HasMember("length") ? json::number(doc["length"], "length") : end;
  // Written as a negated >= so that NaN is refused too; isfinite then catches infinity.
  if (!(clip->length >= 0) || !std::isfinite(clip->length))
    throw std::runtime_error("length: expected a number of seconds, 0 or more");
  return clip;
}

}  // namespace platform::animation
