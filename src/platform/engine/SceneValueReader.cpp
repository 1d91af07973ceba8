// Reading field values of scene and template files into described storage.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "platform/engine/SceneFileReader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredFields.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"

namespace platform::engine::scenefile {

using rapidjson::Value;

// Renders a JSON value for an error message. Scalars appear as themselves, while arrays and
// objects are only named, so the message stays short however large the value is.
std::string describe(const Value& v) {
  switch (v.GetType()) {
    case rapidjson::kNullType:
      return "null";
    case rapidjson::kFalseType:
      return "false";
    case rapidjson::kTrueType:
      return "true";
    case rapidjson::kStringType: {
      std::string_view s(v.GetString(), v.GetStringLength());
      // The cut counts bytes and applies to the content alone: a 45-byte string shows its first 40
      // bytes, then "..." and the closing quote.
      constexpr size_t kMax = 40;
      std::string out = "\"";
      out += s.substr(0, kMax);
      if (s.size() > kMax) out += "...";
      out += "\"";
      return out;
    }
    case rapidjson::kNumberType: {
      // Integers are tried before the double form so that large ids and counts print digit for
      // digit. The unsigned test is reached only by values above the int64 maximum.
      if (v.IsInt64()) return std::to_string(v.GetInt64());
      if (v.IsUint64()) return std::to_string(v.GetUint64());
      char buf[32];
      // to_chars without a precision gives the shortest text that reads back as the same double,
      // so 0.1 prints as 0.1. That form fits well within 32 characters, and it does not depend on
      // the locale.
      auto r = std::to_chars(buf, buf + sizeof buf, v.GetDouble());
      return std::string(buf, r.ptr);
    }
    case rapidjson::kArrayType:
      return "an array";
    case rapidjson::kObjectType:
      return "an object";
  }
  return "?";
}

// Builds "file: object path: where: what", leaving out the empty parts so that no doubled
// separators appear, and throws it as SceneFileError. It never returns normally, and code after a
// call relies on that.
void FileContext::fail(std::string_view objectPath, std::string_view where,
                       std::string_view what) const {
  std::string msg = file_;
  for (std::string_view part : {objectPath, where}) {
    if (part.empty()) continue;
    msg += ": ";
    msg += part;
  }
  msg += ": ";
  msg += what;
  throw SceneFileError(msg);
}

// Registers an id so that references can find its target. The path is stored with it, both for the
// duplicate message and for the messages of readReference.
void FileContext::addId(int64_t id, Object& target, const std::string& objectPath,
                        std::string_view where) {
  // try_emplace leaves an existing entry untouched, so on a duplicate id the iterator still points
  // at the first holder and its path can be reported.
  auto [it, added] = ids_.try_emplace(id, Target{&target, objectPath});
  if (!added)
    fail(objectPath, where,
         "id " + std::to_string(id) + " is given twice (first at " + it->second.path + ")");
}

// Gives null for an id not registered so far, and the caller reports it. A reference can therefore
// be read only after addId has run for its target, wherever the target stands in the file.
const FileContext::Target* FileContext::find(int64_t id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : &it->second;
}

// ---- fields ---------------------------------------------------------------------------------

void ValueReader::readFields(const Value& fields, Object& target) {
  const ClassDesc& cls = target.classDesc();
  // The location starts afresh from the class name here, so whatever an earlier read left in
  // where_ does not matter. Nested values append to it, giving for example "Cls.items[2].name".
  where_ = cls.fullName;
  if (!fields.IsObject()) fail("expected an object of field values, got " + describe(fields));
  readFieldsOf(fields, target, cls);
}

// Shared by whole objects and inline records. It appends to the where_ it finds instead of
// resetting it, which keeps the outer path in messages about a nested record. Fields missing from
// the JSON keep the value the target already has.
void ValueReader::readFieldsOf(const Value& fields, Object& target, const ClassDesc& cls) {
  const size_t base = where_.size();
  // rapidjson keeps repeated member names, so duplicates have to be found here. The views point
  // into the parsed document, which stays unchanged during the loop.
  std::unordered_set<std::string_view> seen;
  for (auto it = fields.MemberBegin(); it != fields.MemberEnd(); ++it) {
    const std::string_view name(it->name.GetString(), it->name.GetStringLength());
    // Cuts off the previous member's name together with anything added below it, so each name is
    // appended to the same base.
    where_.resize(base);
    where_ += '.';
    where_ += name;
    if (!seen.insert(name).second) fail("field given twice");
    const FieldDesc* f = cls.findField(name);
    if (!f) fail("unknown field");
    if (!f->isStored()) fail("not a stored field (scene files set stored fields only)");
    readValue(it->value, *f->type, f->address(&target));
  }
  // Gives the caller its own location back. An exception skips this step, which does no harm since
  // readFields and read both set where_ anew.
  where_.resize(base);
}

// Entry point for a single value that is not reached through a class's fields; the caller supplies
// the starting location.
void ValueReader::read(const Value& v, const TypeDesc& t, void* dst, std::string where) {
  where_ = std::move(where);
  readValue(v, t, dst);
}

// ---- values ---------------------------------------------------------------------------------

void ValueReader::expected(const TypeDesc& t, const Value& got) const {
  // Callers go on as if the value had the right type once this check is behind them, so this must
  // not return.
  fail("expected " + t.displayName() + ", got " + describe(got));
}

// Reads a whole number within min and max, both inclusive. A number written in floating form is
// accepted when it has no fraction: 3.0 and 1e3 give 3 and 1000, while 3.5 is refused.
int64_t ValueReader::readInteger(const Value& v, int64_t min, int64_t max, const TypeDesc& t) {
  if (!v.IsNumber()) expected(t, v);
  if (v.IsInt64()) {
    const int64_t n = v.GetInt64();
    if (n < min || n > max)
      fail("expected " + t.displayName() + ", got " + describe(v) + " (out of range)");
    return n;
  }
  // Only values above the int64 maximum get here, and no caller's range can reach that far, so no
  // comparison is needed.
  if (v.IsUint64())
    fail("expected " + t.displayName() + ", got " + describe(v) + " (out of range)");
  const double d = v.GetDouble();
  // A fraction is reported as a wrong type rather than as out of range. The range test has to come
  // before the cast, because converting a double that does not fit is undefined.
  if (d != std::trunc(d)) expected(t, v);
  // max + 1 as a double is exact for int32 and rounds to 2^63 for int64: both bound correctly.
  if (!(d >= static_cast<double>(min) && d < static_cast<double>(max) + 1.0))
    fail("expected " + t.displayName() + ", got " + describe(v) + " (out of range)");
  return static_cast<int64_t>(d);
}

// Accepts a name of the enum or an integer. The integer is checked against the int32 range only,
// and it is the form that SceneWriter emits.
int32_t ValueReader::readEnum(const Value& v, const TypeDesc& t) {
  if (v.IsString()) {
    const std::string_view name(v.GetString(), v.GetStringLength());
    if (auto value = t.enumDesc->valueOf(name)) return *value;
    fail("expected " + t.displayName() + ", got " + describe(v) + " (not a name of " +
         t.displayName() + ")");
  }
  return static_cast<int32_t>(
      readInteger(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), t));
}

// Fills out from an array in the order of names, or from an object keyed by those names. minCount
// applies to the array form only. The object form may name just some components, and the rest of
// out stays as the caller prepared it, so the caller must initialise every element.
void ValueReader::readFloats(const Value& v, const TypeDesc& t,
                             std::initializer_list<const char*> names, size_t minCount,
                             float* out) {
  const size_t n = names.size();
  auto number = [&](const Value& x, std::string_view which) {
    if (!x.IsNumber())
      fail("expected " + t.displayName() + ", " + std::string(which) + " is " + describe(x));
    // The limit is tested on the double, since a value such as 1e39 is beyond float and must be
    // refused before the narrowing cast.
    const double d = x.GetDouble();
    if (std::fabs(d) > std::numeric_limits<float>::max())
      fail(t.displayName() + " " + std::string(which) + " " + describe(x) + " is out of range");
    return static_cast<float>(d);
  };
  if (v.IsArray()) {
    const size_t size = v.Size();
    if (size < minCount || size > n) {
      // The message gives a single number when the length is fixed and a span otherwise: "2" for a
      // Vector2, "3 to 4" for a Color.
      std::string count =
          minCount == n ? std::to_string(n) : std::to_string(minCount) + " to " + std::to_string(n);
      fail("expected " + t.displayName() + " as " + count + " numbers, got an array of " +
           std::to_string(size));
    }
    for (size_t i = 0; i < size; ++i)
      out[i] = number(v[static_cast<rapidjson::SizeType>(i)], "element " + std::to_string(i));
    return;
  }
  if (!v.IsObject()) expected(t, v);
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string_view key(it->name.GetString(), it->name.GetStringLength());
    // Finds the position of the key in names. If none matches, i ends equal to n, which marks an
    // unknown component.
    size_t i = 0;
    for (const char* name : names) {
      if (key == name) break;
      ++i;
    }
    if (i == n) fail(t.displayName() + " has no component \"" + std::string(key) + "\"");
    out[i] = number(it->value, "\"" + std::string(key) + "\"");
  }
}

// Stores one JSON value at dst, which must point to constructed storage of exactly the type t
// describes, since each case casts it without a check. Containers and records come back here for
// their parts, so nesting needs no special handling.
void ValueReader::readValue(const Value& v, const TypeDesc& t, void* dst) {
  switch (t.kind) {
    case Kind::Bool:
      if (!v.IsBool()) expected(t, v);
      *static_cast<bool*>(dst) = v.GetBool();
      return;
    case Kind::Int32:
      *static_cast<int32_t*>(dst) = static_cast<int32_t>(readInteger(
          v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), t));
      return;
    case Kind::Int64:
      *static_cast<int64_t*>(dst) = readInteger(v, std::numeric_limits<int64_t>::min(),
                                                std::numeric_limits<int64_t>::max(), t);
      return;
    case Kind::Float: {
      if (!v.IsNumber()) expected(t, v);
      // Same limit as in readFloats: a double beyond the float range is reported instead of being
      // cast.
      const double d = v.GetDouble();
      if (std::fabs(d) > std::numeric_limits<float>::max())
        fail("expected float, got " + describe(v) + " (out of range)");
      *static_cast<float*>(dst) = static_cast<float>(d);
      return;
    }
    case Kind::Double:
      if (!v.IsNumber()) expected(t, v);
      *static_cast<double*>(dst) = v.GetDouble();
      return;
    case Kind::String:
      // A nullable string is stored as std::optional<std::string>, a different type from a plain
      // string, so the cast depends on this flag. JSON null empties the optional, while a plain
      // string field refuses null.
      if (t.nullable) {
        auto& s = *static_cast<std::optional<std::string>*>(dst);
        if (v.IsNull())
          s.reset();
        else if (v.IsString())
          s.emplace(v.GetString(), v.GetStringLength());
        else
          expected(t, v);
        return;
      }
      if (!v.IsString()) expected(t, v);
      static_cast<std::string*>(dst)->assign(v.GetString(), v.GetStringLength());
      return;
    case Kind::Vector2: {
      auto& x = *static_cast<Vector2*>(dst);
      // Starts from the current value because the object form overwrites only what it names: {"y":
      // 2} read over (1, 5) gives (1, 2). An array must give both numbers. The other vector types,
      // Quaternion and Rect work the same way.
      float f[2] = {x.x, x.y};
      readFloats(v, t, {"x", "y"}, 2, f);
      x = Vector2(f[0], f[1]);
      return;
    }
    case Kind::Vector3: {
      auto& x = *static_cast<Vector3*>(dst);
      float f[3] = {x.x, x.y, x.z};
      readFloats(v, t, {"x", "y", "z"}, 3, f);
      x = Vector3(f[0], f[1], f[2]);
      return;
    }
    case Kind::Vector4: {
      auto& x = *static_cast<Vector4*>(dst);
      float f[4] = {x.x, x.y, x.z, x.w};
      readFloats(v, t, {"x", "y", "z", "w"}, 4, f);
      x = Vector4(f[0], f[1], f[2], f[3]);
      return;
    }
    case Kind::Quaternion: {
      auto& q = *static_cast<Quaternion*>(dst);
      // The four raw components are taken in the order x, y, z, w and stored as given, with no
      // normalising.
      float f[4] = {q.x, q.y, q.z, q.w};
      readFloats(v, t, {"x", "y", "z", "w"}, 4, f);
      q.x = f[0];
      q.y = f[1];
      q.z = f[2];
      q.w = f[3];
      return;
    }
    case Kind::Color: {
      auto& c = *static_cast<Color*>(dst);
      float f[4] = {c.r, c.g, c.b, 1};  // a colour given without alpha is opaque
      // Three numbers are enough: [1, 0.5, 0] leaves f[3] at 1. The object form keeps r, g and b
      // from the current colour when they are missing, but a missing "a" gives 1 whatever the
      // alpha was before.
      readFloats(v, t, {"r", "g", "b", "a"}, 3, f);
      c = Color{f[0], f[1], f[2], f[3]};
      return;
    }
    case Kind::Rect: {
      auto& r = *static_cast<Rect*>(dst);
      float f[4] = {r.x, r.y, r.width, r.height};
      readFloats(v, t, {"x", "y", "width", "height"}, 4, f);
      r = Rect{f[0], f[1], f[2], f[3]};
      return;
    }
    case Kind::Enum: {
      const int32_t value = readEnum(v, t);
      // The storage belongs to some enum type unknown here, so the value is copied as the four
      // bytes of an int32 instead of being written through a cast pointer.
      std::memcpy(dst, &value, sizeof value);
      return;
    }
    case Kind::Bytes: {
      if (!v.IsArray()) expected(t, v);
      auto& bytes = *static_cast<Bytes*>(dst);
      bytes.clear();
      for (const auto& b : v.GetArray()) {
        // IsInt has to be tested first, because GetInt may be called only on a number that fits an
        // int. 255 passes; 256, -1 and 1.0 do not.
        if (!b.IsInt() || b.GetInt() < 0 || b.GetInt() > 255)
          fail("expected bytes (integers 0 to 255), got " + describe(b));
        bytes.push_back(static_cast<uint8_t>(b.GetInt()));
      }
      return;
    }
    case Kind::Object:
      readObject(v, t, dst);
      return;
    case Kind::List:
    case Kind::Array:
      readList(v, t, dst);
      return;
    case Kind::Map:
      readMap(v, t, dst);
      return;
    // These kinds have no JSON form. They leave the switch and reach the failure below it;
    // SceneWriter leaves out fields of the same kinds.
    case Kind::Void:
    case Kind::Callback:
    case Kind::Class:
    case Kind::ScriptTable:
    case Kind::MapRef:
      break;
  }
  fail("a value of type " + t.displayName() + " cannot be given in a scene file");
}

// Replaces the whole list; nothing is merged with the elements it held before.
void ValueReader::readList(const Value& v, const TypeDesc& t, void* dst) {
  if (!v.IsArray()) expected(t, v);
  const size_t n = v.Size();
  // Shrinking to zero first discards the old elements. With a single resize they would survive,
  // and an element that gives only some of its components would mix with stale values.
  t.list->resize(dst, 0);
  t.list->resize(dst, n);
  // The index is written over the same base each time, so the third element is reported as
  // "...[2]". The location is restored after the loop.
  const size_t base = where_.size();
  for (size_t i = 0; i < n; ++i) {
    where_.resize(base);
    where_ += '[';
    where_ += std::to_string(i);
    where_ += ']';
    readValue(v[static_cast<rapidjson::SizeType>(i)], *t.element, t.list->at(dst, i));
  }
  where_.resize(base);
}

// JSON object keys are strings, so keys of other types are parsed from text. Key types not handled
// here are refused.
void ValueReader::readMapKey(const Value& name, const TypeDesc& key, void* dst) {
  const std::string_view text(name.GetString(), name.GetStringLength());
  auto integer = [&](int64_t min, int64_t max) {
    int64_t n = 0;
    // from_chars takes neither leading spaces nor a plus sign, and the test of end demands that
    // the whole text is used: "-5" is a key, "12a" and "" are not.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < min || n > max)
      fail("expected a key of type " + key.displayName() + ", got " + describe(name));
    return n;
  };
  switch (key.kind) {
    case Kind::String:
      static_cast<std::string*>(dst)->assign(text);
      return;
    case Kind::Int32:
      *static_cast<int32_t*>(dst) = static_cast<int32_t>(
          integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      return;
    case Kind::Int64:
      *static_cast<int64_t*>(dst) =
          integer(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
      return;
    case Kind::Enum: {
      int32_t value;
      // Names come first, then the text is tried as an integer, which is how SceneWriter writes
      // enum keys.
      if (auto named = key.enumDesc->valueOf(text))
        value = *named;
      else
        value = static_cast<int32_t>(
            integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      std::memcpy(dst, &value, sizeof value);
      return;
    }
    case Kind::Bool:
      if (text != "true" && text != "false")
        fail(std::string("expected a key of type ") + kindName(Kind::Bool) + ", got " +
             describe(name));
      *static_cast<bool*>(dst) = text == "true";
      return;
    default:
      fail("maps keyed by " + key.displayName() + " cannot be given in a scene file");
  }
}

// Replaces the map's content with the JSON object's members. Each key is parsed into a temporary,
// its slot is created, and the value is read directly into that slot.
void ValueReader::readMap(const Value& v, const TypeDesc& t, void* dst) {
  if (!v.IsObject()) expected(t, v);
  t.map->clear(dst);
  const size_t base = where_.size();
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    where_.resize(base);
    where_ += '[';
    where_ += describe(it->name);
    where_ += ']';
    TypedValue key(*t.key);
    readMapKey(it->name, *t.key, key.get());
    // slot adds an entry for a new key and returns the present one otherwise, so an unchanged size
    // reveals a repeat. Comparing parsed keys also catches different spellings: "7" and "07" are
    // the same integer key.
    const size_t before = t.map->size(dst);
    void* slot = t.map->slot(dst, key.get());
    if (t.map->size(dst) == before) fail("key given twice");
    readValue(it->value, *t.element, slot);
  }
  where_.resize(base);
}

// ---- references -----------------------------------------------------------------------------

void ValueReader::readObject(const Value& v, const TypeDesc& t, void* dst) {
  // The declared class of the field decides the form: a record is written inline, and everything
  // else is a reference. Null clears the field in both cases.
  const ClassDesc* expectedClass = t.cls();
  if (v.IsNull()) {
    t.setObject(dst, nullptr);
    return;
  }
  if (expectedClass->role == ClassRole::Record) {
    // A record is written inline as its stored fields.
    if (!v.IsObject()) expected(t, v);
    if (!expectedClass->createDefault)
      fail("record class " + expectedClass->fullName + " has no default instances");
    // The new record starts from its class defaults and replaces the field only after all its
    // fields were read, so a failure part way leaves the field as it was. The local Ref holds the
    // record until then.
    Ref<Object> record = expectedClass->createDefault();
    readFieldsOf(v, *record, record->classDesc());
    t.setObject(dst, record.get());
    return;
  }
  const Ref<Object> target = readReference(v, *expectedClass);
  t.setObject(dst, target.get());
}

// Turns a reference object with exactly one key into its target and checks the target's class. The
// result is never null, because every failure throws.
Ref<Object> ValueReader::readReference(const Value& v, const ClassDesc& expected) {
  if (!v.IsObject() || v.MemberCount() != 1)
    fail("expected " + expected.fullName +
         " as {\"ref\": id}, {\"asset\": path} or {\"builtin\": path}, got " +
         (v.IsObject() ? std::string("an object of ") + std::to_string(v.MemberCount()) + " keys"
                       : describe(v)));
  const auto& m = *v.MemberBegin();
  const std::string_view key(m.name.GetString(), m.name.GetStringLength());
  if (key == "asset" || key == "builtin")
    return resolveAsset(m.value, key == "asset" ? "asset" : "builtin", expected);
  if (key != "ref")
    fail("expected {\"ref\": id}, {\"asset\": path} or {\"builtin\": path}, got the key \"" +
         std::string(key) + "\"");
  if (!m.value.IsInt64()) fail("expected an integer id in {\"ref\": id}, got " + describe(m.value));
  const int64_t id = m.value.GetInt64();
  const FileContext::Target* target = file_.find(id);
  if (!target)
    fail("dangling reference {\"ref\": " + std::to_string(id) +
         "}: no object or component of this file has that id");
  // An id may name an object where a component is wanted, or the other way round. The two
  // conversions below settle this before the class check.
  Object* o = target->object;
  const bool wantsComponent = expected.role == ClassRole::Component;
  const bool wantsObject = expected.role == ClassRole::SceneObject;
  if (auto* obj = dynamic_cast<SceneObject*>(o); obj && wantsComponent) {
    // A scene object's id stands for its transform, and only for that. For any other component
    // class, the general Component included, the object's id would be ambiguous, so the
    // component's own id is required.
    if (!expected.derivesFrom(Transform::staticClass()))
      fail("expected " + expected.fullName + ", got the scene object " + target->path + " (id " +
           std::to_string(id) + "); refer to the id of the component");
    o = &obj->transform();
  } else if (auto* c = dynamic_cast<Component*>(o); c && wantsObject) {
    o = c->sceneObject();
  }
  // Runs after the conversion, so a field expecting RectTransform still refuses an object whose
  // transform is a plain one.
  if (!o->classDesc().derivesFrom(expected))
    fail("expected " + expected.fullName + ", got " + o->classDesc().fullName + " (id " +
         std::to_string(id) + " at " + target->path + ")");
  return Ref<Object>(o);
}

// Looks a path up with the resolver that belongs to the key and checks the result's class. Each
// failure names the key and the path.
Ref<Object> ValueReader::resolveAsset(const Value& path, const char* key,
                                      const ClassDesc& expected) {
  if (!path.IsString())
    fail(std::string("expected a path in {\"") + key + "\": path}, got " + describe(path));
  const std::string_view p(path.GetString(), path.GetStringLength());
  const AssetResolver& resolver =
      std::string_view(key) == "asset" ? file_.resolvers().asset : file_.resolvers().builtin;
  const std::string named = std::string(key) + " \"" + std::string(p) + "\"";
  // The resolvers are optional, so a file without asset or builtin references can be read with
  // neither set.
  if (!resolver) fail(named + " cannot be resolved: no " + key + " resolver was given");
  Ref<Object> found;
  try {
    found = resolver(p, expected);
  } catch (const std::exception& e) {
    // Resolver errors know nothing of the scene file, so they are reported again through fail,
    // which adds the location of the field.
    fail(named + ": " + e.what());
  }
  if (!found) fail(named + " was not found");
  // The resolver is told the expected class, but its answer is still checked, since the caller
  // stores the result without a further test.
  if (!found->classDesc().derivesFrom(expected))
    fail(named + " is a " + found->classDesc().fullName + ", expected " + expected.fullName);
  return found;
}

}  // namespace platform::engine::scenefile
