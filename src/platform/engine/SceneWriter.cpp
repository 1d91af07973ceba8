/*
 * Turns a scene into indented JSON text and can store that text in a file. The work takes two
 * passes over the object tree: the first gives every written object and component a number, the
 * second emits the tree and uses those numbers for references, so a reference may point forward.
 * Field values are written by walking the class descriptions, with lists, maps and inline records
 * handled by recursion. Both passes skip whatever alive() rejects, and they must agree on this,
 * since the second looks up numbers the first assigned.
 */
#include "platform/engine/SceneWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"

namespace platform::engine {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Holds the state of one document. ids_ is filled by write and not cleared, so each scene needs a
// new instance.
class SceneWriter {
 public:
  explicit SceneWriter(Writer& w) : w_(w) {}

  void write(const Scene& scene) {
    // All roots are numbered before any output, because a field in the first root may refer to an
    // object in the last.
    for (const auto& root : scene.roots()) number(root.get());
    w_.StartObject();
    w_.Key("objects");
    w_.StartArray();
    for (const auto& root : scene.roots())
      if (alive(root)) object(*root);
    w_.EndArray();
    w_.EndObject();
  }

 private:
  // Ids for every object and component of the tree, in tree order.
  void number(SceneObject* o) {
    // A rejected object ends the walk here, so its whole subtree gets no ids, just as object()
    // never reaches it.
    if (!alive(Ref<SceneObject>(o))) return;
    // Since C++17 the right side is evaluated before ids_[o] inserts, so the size does not yet
    // count the new entry and the first id is 1. A root with two components besides its transform
    // takes 1, 2 and 3, and its first child takes 4.
    ids_[o] = static_cast<int>(ids_.size()) + 1;
    // Transforms get no id of their own; a reference to one is written with the id of its object.
    for (const auto& c : o->components())
      if (alive(c) && !dynamic_cast<Transform*>(c.get()))
        ids_[c.get()] = static_cast<int>(ids_.size()) + 1;
    for (const auto& child : o->transform().children()) number(child.get());
  }

  // Reads n floats in a row from v. Callers pass the address of a first member, so the members of
  // those types must stay adjacent and in the written order.
  void vec(const float* v, int n) {
    w_.StartArray();
    // Each float widens to double, so 0.1f appears as 0.10000000149011612. Casting it back to
    // float gives the same value.
    for (int i = 0; i < n; ++i) w_.Double(v[i]);
    w_.EndArray();
  }

  void object(const SceneObject& o) {
    w_.StartObject();
    w_.Key("name");
    w_.String(o.name().c_str());
    w_.Key("active");
    w_.Bool(o.activeSelf());
    w_.Key("id");
    // at() throws for an object without a number. That cannot happen while number() and object()
    // apply the same alive() test.
    w_.Int(ids_.at(&o));
    const Transform& t = o.transform();
    const auto* rect = dynamic_cast<const RectTransform*>(&t);
    if (rect) {
      w_.Key("rect");
      w_.Bool(true);
    }
    w_.Key("transform");
    w_.StartObject();
    // These are local copies, whose addresses vec needs. Rotation is written as three Euler angles
    // here, unlike a Quaternion field, which has four components.
    const Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
    w_.Key("position");
    vec(&p.x, 3);
    w_.Key("rotation");
    vec(&e.x, 3);
    w_.Key("scale");
    vec(&s.x, 3);
    if (rect) {
      const Vector2 size = rect->sizeDelta(), pivot = rect->pivot();
      w_.Key("size");
      vec(&size.x, 2);
      w_.Key("pivot");
      vec(&pivot.x, 2);
    }
    w_.EndObject();
    w_.Key("components");
    w_.StartArray();
    for (const auto& c : o.components()) {
      // The transform was written above in its own section, and it has no entry in ids_ for the
      // lookup below.
      if (!alive(c) || dynamic_cast<Transform*>(c.get())) continue;
      w_.StartObject();
      w_.Key("class");
      w_.String(c->classDesc().fullName.c_str());
      w_.Key("id");
      w_.Int(ids_.at(c.get()));
      w_.Key("enabled");
      w_.Bool(c->enabled());
      w_.Key("fields");
      storedFields(c->classDesc(), c.get());
      w_.EndObject();
    }
    w_.EndArray();
    w_.Key("children");
    w_.StartArray();
    for (const auto& child : t.children())
      if (alive(child)) object(*child);
    w_.EndArray();
    w_.EndObject();
  }

  // The stored fields of cls and its bases, base first.
  void storedFields(const ClassDesc& cls, Object* self) {
    w_.StartObject();
    std::vector<const ClassDesc*> chain;
    // The walk goes from the class up to its root, and inserting at the front reverses it, which
    // puts base fields first.
    for (const ClassDesc* c = &cls; c; c = c->base) chain.insert(chain.begin(), c);
    for (const ClassDesc* c : chain)
      for (const FieldDesc& f : c->fields) {
        // The type is tested before the key is written, because a key must be followed by a value.
        if (!f.is(kStored) || f.is(kStatic) || !writable(*f.type)) continue;
        w_.Key(f.name.c_str());
        value(*f.type, f.address(self));
      }
    w_.EndObject();
  }

  // Looks through containers, so a list of callbacks is left out as a whole. The refused kinds are
  // those for which ValueReader has no JSON form.
  static bool writable(const TypeDesc& t) {
    switch (t.kind) {
      case Kind::Void:
      case Kind::Callback:
      case Kind::ScriptTable:
      case Kind::Class:
      case Kind::MapRef:
        return false;
      case Kind::List:
      case Kind::Array:
        return writable(*t.element);
      case Kind::Map:
        return writable(*t.element) && mapKey(*t.key);
      default:
        return true;
    }
  }
  // Must list the same kinds as mapKeyText, which would write an empty key for another kind.
  // ValueReader::readMapKey accepts the same set.
  static bool mapKey(const TypeDesc& k) {
    return k.kind == Kind::String || k.kind == Kind::Int32 || k.kind == Kind::Int64 ||
           k.kind == Kind::Enum || k.kind == Kind::Bool;
  }

  void value(const TypeDesc& t, const void* at) {
    switch (t.kind) {
      case Kind::Bool:
        w_.Bool(*static_cast<const bool*>(at));
        return;
      case Kind::Int32:
        w_.Int(*static_cast<const int32_t*>(at));
        return;
      case Kind::Int64:
        w_.Int64(*static_cast<const int64_t*>(at));
        return;
      case Kind::Float:
        w_.Double(*static_cast<const float*>(at));
        return;
      case Kind::Double:
        w_.Double(*static_cast<const double*>(at));
        return;
      case Kind::String: {
        const auto& s = *static_cast<const std::string*>(at);
        w_.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        return;
      }
      case Kind::Vector2:
        vec(&static_cast<const Vector2*>(at)->x, 2);
        return;
      case Kind::Vector3:
        vec(&static_cast<const Vector3*>(at)->x, 3);
        return;
      case Kind::Vector4:
        vec(&static_cast<const Vector4*>(at)->x, 4);
        return;
      case Kind::Quaternion: {
        const auto& q = *static_cast<const Quaternion*>(at);
        const float v[4] = {q.x, q.y, q.z, q.w};
        vec(v, 4);
        return;
      }
      case Kind::Color:
        vec(&static_cast<const Color*>(at)->r, 4);
        return;
      case Kind::Rect:
        vec(&static_cast<const Rect*>(at)->x, 4);
        return;
      case Kind::Enum:
        w_.Int(*static_cast<const int32_t*>(at));
        return;
      case Kind::Bytes:
        w_.StartArray();
        for (uint8_t b : *static_cast<const Bytes*>(at)) w_.Uint(b);
        w_.EndArray();
        return;
      case Kind::List:
      case Kind::Array: {
        // The list accessors take a non-const pointer; the elements are only read here.
        void* c = const_cast<void*>(at);
        w_.StartArray();
        for (size_t i = 0, n = t.list->size(c); i < n; ++i) value(*t.element, t.list->at(c, i));
        w_.EndArray();
        return;
      }
      case Kind::Map: {
        w_.StartObject();
        // The callback is a lambda without captures that gets its state through a void pointer, so
        // the writer and the map's type travel in this struct. It lives on the stack for the
        // duration of forEach.
        struct Ctx {
          SceneWriter* self;
          const TypeDesc* type;
        } ctx{this, &t};
        t.map->forEach(at, &ctx, [](void* p, const void* key, const void* v) {
          auto& c = *static_cast<Ctx*>(p);
          c.self->mapKeyText(*c.type->key, key);
          c.self->value(*c.type->element, v);
        });
        w_.EndObject();
        return;
      }
      case Kind::Object: {
        Object* o = t.getObject(at);
        if (!o || o->destroyed()) {
          w_.Null();
          return;
        }
        // Replaces a transform by its object, which holds the id. ValueReader::readReference turns
        // the id back into the transform when the field expects one.
        if (auto* t = dynamic_cast<Transform*>(o)) o = t->sceneObject();
        // The lookup comes before the record test, so whatever has a number is written as a
        // reference and not inline.
        if (auto it = ids_.find(o); o && it != ids_.end()) {
          w_.StartObject();
          w_.Key("ref");
          w_.Int(it->second);
          w_.EndObject();
          return;
        }
        if (o->classDesc().role == ClassRole::Record) {
          storedFields(o->classDesc(), o);
          return;
        }
        // What is neither in the written tree nor a record ends as null, for instance an object
        // that belongs to another scene.
        w_.Null();
        return;
      }
      default:
        w_.Null();
    }
  }

  // JSON keys must be strings, so numbers and booleans become text: the integer key 7 is written
  // as "7". Enums use their number, not their name.
  void mapKeyText(const TypeDesc& k, const void* key) {
    std::string text;
    switch (k.kind) {
      case Kind::String:
        text = *static_cast<const std::string*>(key);
        break;
      case Kind::Int32:
      case Kind::Enum:
        text = std::to_string(*static_cast<const int32_t*>(key));
        break;
      case Kind::Int64:
        text = std::to_string(*static_cast<const int64_t*>(key));
        break;
      case Kind::Bool:
        text = *static_cast<const bool*>(key) ? "true" : "false";
        break;
      default:
        break;
    }
    w_.Key(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  }

  Writer& w_;
  std::unordered_map<const Object*, int> ids_;
};

}  // namespace

std::string sceneToJson(const Scene& scene) {
  rapidjson::StringBuffer buffer;
  Writer w(buffer);
  w.SetIndent(' ', 2);
  SceneWriter(w).write(scene);
  // The explicit size avoids a scan for the terminator, and the added newline ends the last line
  // of the file.
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

void writeSceneFile(const Scene& scene, const std::filesystem::path& path) {
  // The text is complete before the file is opened. Opening with "wb" empties an existing file, so
  // an exception while building the text leaves the old content in place.
  const std::string text = sceneToJson(scene);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
    throw std::runtime_error(path.string() + ": cannot write the scene: " + std::strerror(errno));
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // result counts as well, because buffered data may reach the disk only then and fail there.
  if (std::fclose(f) != 0 || !ok)
    throw std::runtime_error(path.string() + ": cannot write the scene: " + std::strerror(errno));
}

}  // namespace platform::engine
