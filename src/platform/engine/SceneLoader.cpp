/*
 * Turns the JSON text of a scene or template into a tree of objects in two passes. A builder
 * parses the text and walks the objects depth first, creating them detached, recording their ids
 * and queueing component field values. The queue is read in a second pass, when a reference can
 * point at an object further down the text. The builder owns the tree until it releases the roots,
 * so an exception from either pass drops it whole. A scene load then places the roots one by one;
 * a template load wraps its single root and places nothing.
 */
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeDesc.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <unordered_set>

#include "platform/engine/BoundedJson.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFileReader.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Types.h"

namespace platform::engine {

namespace {

using rapidjson::Value;
using scenefile::describe;
using scenefile::FileContext;
using scenefile::ValueReader;

// Names an array element for messages: sub("components", 2) gives "components[2]".
std::string sub(std::string_view list, size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

// Builds the objects of one file outside every scene. Until release(), the destructor drops
// everything built, without events.
class FileBuilder {
 public:
  // ctx_ keeps a reference to the resolvers, so they must outlive the builder. A throw in this
  // constructor skips the destructor, but roots_ is still empty then and no tree is left over.
  FileBuilder(std::string_view text, std::string_view file, const SceneResolvers& resolvers)
      : ctx_(file, resolvers) {
    // Bounded nesting also bounds the object tree (two levels per object), and so the recursion
    // of buildObject and of the value readers.
    const JsonParseOutcome parsed =
        parseBoundedJson<rapidjson::kParseFullPrecisionFlag>(doc_, text.data(), text.size());
    if (!parsed.ok) {
      const size_t offset = std::min(parsed.offset, text.size());
      size_t line = 1, lineStart = 0;
      for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
      ctx_.fail("", "",
                "invalid JSON at line " + std::to_string(line) + ", column " +
                    std::to_string(offset - lineStart + 1) + ": " + jsonParseErrorText(parsed));
    }
    if (!doc_.IsObject()) ctx_.fail("", "", "expected a JSON object, got " + describe(doc_));
  }
  ~FileBuilder() {
    // After release() the vector is empty and the loop does nothing. Otherwise the roots are
    // dropped along with whatever was already hung below them.
    for (auto& root : roots_)
      if (!root->scene()) root->destroyDetached();
  }
  FileBuilder(const FileBuilder&) = delete;
  FileBuilder& operator=(const FileBuilder&) = delete;

  // The member `key` of the document, required, after checking that no other key is present.
  const Value& top(const char* key) {
    // Checking the keys first means a misspelt key is reported as unknown, not as the required one
    // missing. The returned reference points into doc_ and is valid only as long as the builder.
    checkKeys(doc_, {key}, "", "");
    auto it = doc_.FindMember(key);
    if (it == doc_.MemberEnd()) ctx_.fail("", "", std::string("missing \"") + key + "\"");
    return it->value;
  }

  void buildObject(const Value& v, SceneObject* parent, const std::string& parentPath,
                   const std::string& where);
  // Reads every component's fields, now that every id of the file is known.
  void readFields() {
    // The entries point into doc_ and at components owned by the tree, so both must still be
    // intact here. Running this before release() lets the destructor drop the tree when a field is
    // refused.
    for (const auto& p : pending_) ValueReader(ctx_, p.path).readFields(*p.fields, *p.component);
  }

  std::vector<Ref<SceneObject>> release() { return std::move(roots_); }
  [[noreturn]] void fail(std::string_view what) const { ctx_.fail("", "", what); }

 private:
  // The "fields" value of one component, waiting for the second pass. The path is a copy because
  // the string in buildObject is gone by then; the two pointers own nothing.
  struct PendingFields {
    Component* component;
    const Value* fields;
    std::string path;
  };

  // v must be a JSON object. RapidJSON keeps repeated members and FindMember returns the first, so
  // without the check for repeats a second value would be ignored silently.
  void checkKeys(const Value& v, std::initializer_list<std::string_view> allowed,
                 std::string_view path, std::string_view where) const {
    std::unordered_set<std::string_view> seen;
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
      const std::string_view key(it->name.GetString(), it->name.GetStringLength());
      bool known = false;
      for (std::string_view a : allowed) known = known || a == key;
      if (!known) ctx_.fail(path, where, "unknown key \"" + std::string(key) + "\"");
      if (!seen.insert(key).second)
        ctx_.fail(path, where, "key \"" + std::string(key) + "\" given twice");
    }
  }
  // Null means the key is absent. A key written with the value null gives a pointer to that value
  // instead, so flag and array refuse it as the wrong kind and do not fall back to a default.
  const Value* member(const Value& v, const char* key) const {
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
  }
  bool flag(const Value& v, const char* key, bool fallback, std::string_view path,
            std::string_view where) const {
    const Value* m = member(v, key);
    if (!m) return fallback;
    if (!m->IsBool())
      ctx_.fail(path, where,
                std::string("\"") + key + "\": expected " + withArticle(Kind::Bool) + ", got " +
                    describe(*m));
    return m->GetBool();
  }
  const Value* array(const Value& v, const char* key, std::string_view path,
                     std::string_view where) const {
    const Value* m = member(v, key);
    if (m && !m->IsArray())
      ctx_.fail(path, where,
                std::string("\"") + key + "\": expected an array, got " + describe(*m));
    return m;
  }
  void addId(const Value& v, Object& target, const std::string& path, std::string_view where) {
    const Value* id = member(v, "id");
    if (!id) return;
    // The test depends on how the number is written: RapidJSON reads 2.0 as a double, so it is
    // refused as an id although an integer field accepts it.
    if (!id->IsInt64()) ctx_.fail(path, where, "\"id\": expected an integer, got " + describe(*id));
    ctx_.addId(id->GetInt64(), target, path, where);
  }
  void readTransform(const Value& v, SceneObject& obj, const std::string& path);
  void buildComponent(const Value& v, SceneObject& obj, const std::string& path,
                      const std::string& where);

  FileContext ctx_;
  rapidjson::Document doc_;
  std::vector<Ref<SceneObject>> roots_;
  std::vector<PendingFields> pending_;
};

// Builds v and its subtree: the object first, then its components, then its children. The path
// grows with the names, so "Reels" under "Board" becomes "Board/Reels". `where` locates v only in
// errors raised before its name is known.
void FileBuilder::buildObject(const Value& v, SceneObject* parent, const std::string& parentPath,
                              const std::string& where) {
  if (!v.IsObject()) ctx_.fail(parentPath, where, "expected an object, got " + describe(v));
  std::string name = "New Object";
  if (const Value* n = member(v, "name")) {
    if (!n->IsString())
      ctx_.fail(parentPath, where,
                "\"name\": expected " + withArticle(Kind::String) + ", got " + describe(*n));
    name.assign(n->GetString(), n->GetStringLength());
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // This check waits for the name so that its message can carry the object's own path.
  checkKeys(v, {"name", "active", "id", "rect", "transform", "components", "children"}, path, "");
  const bool rect = flag(v, "rect", false, path, "");
  const bool active = flag(v, "active", true, path, "");
  const Value* components = array(v, "components", path, "");
  const Value* children = array(v, "children", path, "");

  Ref<SceneObject> obj = SceneObject::createDetached(name, rect);
  // The object joins its parent or roots_ before the later steps that can throw, so that the
  // destructor can reach it.
  if (parent)
    obj->transform().setParent(&parent->transform(), false);
  else
    roots_.push_back(obj);
  // No scene is set yet, so this changes only the activity flags and activates no component.
  obj->setActive(active);
  addId(v, *obj, path, "");
  if (const Value* t = member(v, "transform")) readTransform(*t, *obj, path);
  if (components)
    for (rapidjson::SizeType i = 0; i < components->Size(); ++i)
      buildComponent((*components)[i], *obj, path, sub("components", i));
  if (children)
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i)
      buildObject((*children)[i], obj.get(), path, sub("children", i));
}

void FileBuilder::readTransform(const Value& v, SceneObject& obj, const std::string& path) {
  if (!v.IsObject()) ctx_.fail(path, "transform", "expected an object, got " + describe(v));
  checkKeys(v, {"position", "rotation", "scale", "size", "pivot"}, path, "transform");
  ValueReader reader(ctx_, path);
  Transform& t = obj.transform();
  auto* rect = dynamic_cast<RectTransform*>(&t);
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string key(it->name.GetString(), it->name.GetStringLength());
    const std::string where = "transform." + key;
    if (key == "position" || key == "rotation" || key == "scale") {
      // Position and scale start from the current values because the object form may leave
      // components out: {"y": 5} as a position keeps x and z. Rotation starts from zero, so an
      // angle left out is 0.
      Vector3 x = key == "position" ? t.localPosition()
                  : key == "scale"  ? t.localScale()
                                    : Vector3(0, 0, 0);
      reader.read(it->value, typeOf<Vector3>(), &x, where);
      if (key == "position")
        t.setLocalPosition(x);
      else if (key == "scale")
        t.setLocalScale(x);
      else
        t.setLocalEulerAngles(x);
    } else {
      // The key check above leaves only "size" and "pivot" for this branch, and both exist only on
      // a RectTransform.
      if (!rect) ctx_.fail(path, where, "needs a rectangle transform (\"rect\": true)");
      Vector2 x = key == "size" ? rect->sizeDelta() : rect->pivot();
      reader.read(it->value, typeOf<Vector2>(), &x, where);
      if (key == "size")
        rect->setSizeDelta(x);
      else
        rect->setPivot(x);
    }
  }
}

void FileBuilder::buildComponent(const Value& v, SceneObject& obj, const std::string& path,
                                 const std::string& where) {
  if (!v.IsObject()) ctx_.fail(path, where, "expected an object, got " + describe(v));
  // The class is looked up before the key check so that the messages further down can name it.
  const Value* className = member(v, "class");
  if (!className) ctx_.fail(path, where, "missing \"class\"");
  if (!className->IsString())
    ctx_.fail(path, where,
              "\"class\": expected " + withArticle(Kind::String) + ", got " + describe(*className));
  const std::string_view name(className->GetString(), className->GetStringLength());
  const ClassDesc* cls = ClassRegistry::get().findClass(name);
  if (!cls) ctx_.fail(path, where, "unknown class \"" + std::string(name) + "\"");
  if (cls->role != ClassRole::Component)
    ctx_.fail(path, where, cls->fullName + " is not a component class");
  // The SceneObject constructor has already made the transform, so a second one from the component
  // list is refused.
  if (cls->derivesFrom(Transform::staticClass()))
    ctx_.fail(path, where, "the transform is given by the object's \"transform\" key");
  if (!cls->createDefault) ctx_.fail(path, where, cls->fullName + " has no default instances");
  checkKeys(v, {"class", "id", "enabled", "fields"}, path, cls->fullName);
  const bool enabled = flag(v, "enabled", true, path, cls->fullName);

  Ref<Object> made = cls->createDefault();
  // The cast tests what createDefault really made, since the role checked above is only what the
  // description declares. `made` keeps the instance alive until c shares it.
  Ref<Component> c(dynamic_cast<Component*>(made.get()));
  if (!c) ctx_.fail(path, where, cls->fullName + " does not create components");
  c->setEnabled(enabled);
  // On a detached object attach only records the component. The enabled flag is set beforehand so
  // that it is already in place when the component is first activated.
  obj.attach(c, cls->eventMask);
  addId(v, *c, path, cls->fullName);
  // Deferred because a {"ref": N} among the values may name an id further down the file. The raw
  // pointer stays valid because the object now holds the component.
  if (const Value* fields = member(v, "fields")) pending_.push_back({c.get(), fields, path});
}

std::string readFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as stored, so the line and column of a parse error match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneFileError(path.string() + ": cannot read the file");
  std::ostringstream text;
  // For an empty file this sets the fail bit on `text`, not on `in`, so the result is an empty
  // string and the refusal comes from the parser.
  text << in.rdbuf();
  if (in.bad()) throw SceneFileError(path.string() + ": cannot read the file");
  return std::move(text).str();
}

}  // namespace

std::vector<Ref<SceneObject>> loadSceneText(std::string_view text,
                                            std::string_view fileNameForMessages, Scene& scene,
                                            const SceneResolvers& resolvers) {
  FileBuilder builder(text, fileNameForMessages, resolvers);
  const Value& objects = builder.top("objects");
  if (!objects.IsArray()) builder.fail("\"objects\": expected an array, got " + describe(objects));
  for (rapidjson::SizeType i = 0; i < objects.Size(); ++i)
    builder.buildObject(objects[i], nullptr, "", sub("objects", i));
  // Every root is built and every field read before the first root is placed, so a bad value in
  // the last root still stops the first from entering the scene.
  builder.readFields();
  // From here the builder no longer drops the roots; the catch block below takes over for those
  // not yet placed.
  std::vector<Ref<SceneObject>> roots = builder.release();
  // Counts the roots whose placing has finished. If the third of four throws, placed is 2 and the
  // catch block drops roots 2 and 3, the failing one included.
  size_t placed = 0;
  try {
    for (; placed < roots.size(); ++placed) scene.addRoot(roots[placed]);
  } catch (...) {
    for (size_t i = placed; i < roots.size(); ++i) roots[i]->destroyDetached();
    throw;
  }
  return roots;
}

std::vector<Ref<SceneObject>> loadSceneFile(const std::filesystem::path& path, Scene& scene,
                                            const SceneResolvers& resolvers) {
  // The temporary string lives until loadSceneText returns, which covers the whole time the text
  // view is in use.
  return loadSceneText(readFile(path), path.string(), scene, resolvers);
}

Ref<Template> loadTemplateText(std::string_view text, std::string_view fileNameForMessages,
                               const SceneResolvers& resolvers) {
  FileBuilder builder(text, fileNameForMessages, resolvers);
  // With a null parent buildObject either adds exactly one root or throws, so front() below always
  // has an element.
  builder.buildObject(builder.top("root"), nullptr, "", "root");
  builder.readFields();
  return make<Template>(builder.release().front());
}

Ref<Template> loadTemplateFile(const std::filesystem::path& path, const SceneResolvers& resolvers) {
  return loadTemplateText(readFile(path), path.string(), resolvers);
}

}  // namespace platform::engine
