/*
 * Keeps the state of one object in a scene tree and turns changes to it into component activation.
 * An object is live when it has a scene, is active together with its ancestors and is not
 * destroyed. refreshActivation recomputes this, tells the engine about the components and carries
 * the result down to the children. setScene only links and registers, so a refresh must follow
 * before components come alive, while attach does both steps itself on a live object. The lookups
 * by class and by path read the same component and child lists, and the functions near the end
 * adapt them for scripts.
 */
#include "platform/engine/SceneObject.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

// The transform enters the list directly, ahead of anything attach adds, so activation walks and
// lookups by class meet it first.
SceneObject::SceneObject(std::string name, bool rectTransform) : Object(std::move(name)) {
  transform_ =
      rectTransform ? Ref<Transform>(new RectTransform()) : Ref<Transform>(new Transform());
  transform_->sceneObject_ = this;
  components_.push_back(transform_);
}

// Components are reference counted and may outlive the object, for example while a script holds
// one, so their plain back pointers are cleared here.
SceneObject::~SceneObject() {
  for (auto& c : components_) c->sceneObject_ = nullptr;
}

Ref<SceneObject> SceneObject::createDetached(std::string name, bool rectTransform) {
  return Ref<SceneObject>(new SceneObject(std::move(name), rectTransform));
}

// With no engine running the object stays detached: it has no scene and its components are not
// registered.
Ref<SceneObject> SceneObject::create(std::string name, bool rectTransform) {
  Ref<SceneObject> obj = createDetached(std::move(name), rectTransform);
  if (Engine* e = Engine::current()) e->activeScene().addRoot(obj);
  return obj;
}

// The flag is stored even under an inactive ancestor. It then changes nothing visible until that
// ancestor becomes active and its refresh reaches this object.
void SceneObject::setActive(bool active) {
  if (destroyed()) throw std::logic_error("SetActive on destroyed object '" + name() + "'");
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActivation();
}

// Starts a refresh at this object. A root has no parent to hold it back, so it counts as having an
// active one.
void SceneObject::refreshActivation() {
  const Transform* parent = transform_->parent();
  refreshActivation(parent ? parent->sceneObject()->activeInHierarchy_ : true);
}

// Two results are kept apart: activeInHierarchy_ follows the flags alone, while live_ also needs a
// scene. A detached object with active flags is therefore active in its hierarchy but not live,
// and its components get no activation.
void SceneObject::refreshActivation(bool parentActive) {
  const bool wasLive = live_;
  const bool wasActive = activeInHierarchy_;
  activeInHierarchy_ = activeSelf_ && parentActive;
  const bool live = scene_ && activeInHierarchy_ && !destroyed();
  // Stored before any handler runs, so that a handler calling setActive or attach works from the
  // new state and the walk below can notice a further change.
  live_ = live;
  Engine* e = Engine::current();
  if (e && live != wasLive) {
    // Index loops: handlers may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
      // The extra reference keeps the component alive if its own handler drops it from the object.
      Ref<Component> c = components_[i];
      // A handler may have switched the object again. The nested refresh has then already dealt
      // with the components, and going on would apply the outdated state to the rest.
      if (live_ != live || destroying_) break;
      if (live) {
        e->activate(*c);
      } else {
        e->deactivate(*c);
        e->stopTasks(*c);
      }
    }
  }
  // Children depend only on this object's state: nothing changed, nothing to pass on.
  if (live_ == wasLive && activeInHierarchy_ == wasActive) return;
  // A detached object gets here too: live_ stays false, but a changed activeInHierarchy_ still has
  // to reach its children.
  const auto& kids = transform_->children();
  for (size_t i = 0; i < kids.size(); ++i) {
    Ref<SceneObject> child = kids[i];
    // Read again for every child: a handler of an earlier one may have changed it.
    child->refreshActivation(activeInHierarchy_);
  }
}

// Sets the scene for the whole subtree and registers components not yet marked as registered; a
// null scene only clears the links. The loops use iterators, so nothing called from them may add
// components or children to this object.
void SceneObject::setScene(Scene* scene) {
  scene_ = scene;
  if (Engine* e = Engine::current(); e && scene) {
    for (auto& c : components_)
      if (!c->registered_) e->registerComponent(*c);
  }
  for (const auto& child : transform_->children()) child->setScene(scene);
}

// Takes a component that belongs to no object and is not destroyed. Only the given component is
// added; those its class requires are the business of addComponent.
void SceneObject::attach(const Ref<Component>& c, uint32_t eventMask) {
  if (!c) throw std::invalid_argument("no component to attach to '" + name() + "'");
  if (destroyed())
    throw std::logic_error("cannot add a component to destroyed object '" + name() + "'");
  if (c->sceneObject_ || c->destroyed())
    throw std::logic_error("component is already attached to an object");
  c->sceneObject_ = this;
  c->eventMask_ = eventMask;
  components_.push_back(c);
  Engine* e = Engine::current();
  // Outside a scene neither step happens, and setScene registers the component later. In a scene
  // but under an inactive object it is registered now and activated by a later refresh.
  if (e && scene_) {
    e->registerComponent(*c);
    if (live_) e->activate(*c);
  }
}

// Walks from the class up through its bases, so inherited requirements count too. A component
// added for one requirement can satisfy the next, because the list is searched again each time.
void SceneObject::addRequiredComponents(const ClassDesc& cls) {
  for (const ClassDesc* c = &cls; c; c = c->base)
    for (const auto required : c->requiredComponents) {
      const ClassDesc& r = *required();
      // A component of a derived class satisfies the requirement as well.
      if (getComponent(r)) continue;
      if (!addComponent(r))
        throw std::logic_error(cls.fullName + " requires " + r.fullName +
                               ", which cannot be added");
    }
}

// Returns null for a class that is not a component or has no default instance. Required components
// go in first, so they precede the new one in the list and already exist when it is activated.
Ref<Component> SceneObject::addComponent(const ClassDesc& cls) {
  if (cls.role != ClassRole::Component || !cls.createDefault) return nullptr;
  addRequiredComponents(cls);
  Ref<Object> o = cls.createDefault();
  // The unchecked cast relies on the role test above: a class described as a component must create
  // one.
  Ref<Component> c(static_cast<Component*>(o.get()));
  attach(c, cls.eventMask);
  return c;
}

// With several matches the one attached earliest wins. Destroyed components may still be in the
// list and are passed over.
Component* SceneObject::getComponent(const ClassDesc& cls) const {
  for (const auto& c : components_)
    if (!c->destroyed() && c->classDesc().derivesFrom(cls)) return c.get();
  return nullptr;
}

std::vector<Ref<Component>> SceneObject::getComponents(const ClassDesc& cls) const {
  std::vector<Ref<Component>> out;
  for (const auto& c : components_)
    if (!c->destroyed() && c->classDesc().derivesFrom(cls)) out.push_back(c);
  return out;
}

namespace {
// Appends matches in tree order, the object itself before its children.
void collectInChildren(const SceneObject& obj, const ClassDesc& cls, bool includeInactive,
                       std::vector<Ref<Component>>& out) {
  // An inactive object ends the descent, since nothing below it can be active in the hierarchy.
  if (!includeInactive && !obj.activeInHierarchy()) return;
  for (const auto& c : obj.components())
    if (!c->destroyed() && c->classDesc().derivesFrom(cls)) out.push_back(c);
  for (const auto& child : obj.transform().children())
    collectInChildren(*child, cls, includeInactive, out);
}

// Matches one name per level and ignores activity, so inactive objects are found too. With no
// slash in the path, substr(0, npos) gives the whole of it as head.
SceneObject* findBelow(const ChildList& level, std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& obj : level) {
    if (obj->destroyed() || obj->name() != head) continue;
    if (slash == std::string_view::npos) return obj.get();
    // A failed descent moves on to the next sibling of the same name. For "Board/Reels" with two
    // objects called "Board", the second is searched when the first has no "Reels".
    if (SceneObject* found = findBelow(obj->transform().children(), path.substr(slash + 1)))
      return found;
  }
  return nullptr;
}
}  // namespace

std::vector<Ref<Component>> SceneObject::getComponentsInChildren(const ClassDesc& cls,
                                                                 bool includeInactive) const {
  std::vector<Ref<Component>> out;
  collectInChildren(*this, cls, includeInactive, out);
  return out;
}

// Searches the scenes in the engine's order and returns the first match as a pointer the caller
// does not own.
SceneObject* SceneObject::find(std::string_view path) {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  // One leading slash is optional: "/Board/Reels" and "Board/Reels" find the same object, and "/"
  // alone finds nothing.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  for (const auto& scene : e->scenes())
    if (SceneObject* found = findBelow(scene->roots(), path)) return found;
  return nullptr;
}

// Transform* children path search is shared with Transform::find.
SceneObject* findChildPath(const ChildList& children, std::string_view path) {
  return findBelow(children, path);
}

}  // namespace platform::engine

namespace platform::engine {

namespace {
Ref<Transform> transformOfObject(SceneObject& o) {
  return Ref<Transform>(&o.transform());
}
std::string nameOf(SceneObject& o) {
  return o.name();
}
void setNameOf(SceneObject& o, std::string n) {
  o.setName(std::move(n));
}
Ref<SceneObject> newObject(std::string name) {
  return SceneObject::create(std::move(name));
}
// SceneObject(name, true): an object with a UI rectangle transform.
Ref<SceneObject> newObjectWithRect(std::string name, bool rectTransform) {
  return SceneObject::create(std::move(name), rectTransform);
}
// Turns a missing or non-component class into an exception that names the script operation;
// otherwise a lookup would dereference null.
const ClassDesc& requireComponentClass(const ClassDesc* cls, const char* op) {
  if (!cls) throw std::invalid_argument(std::string(op) + ": no class given");
  if (cls->role != ClassRole::Component)
    throw std::invalid_argument(std::string(op) + ": " + cls->fullName +
                                " is not a component class");
  return *cls;
}
// Scripts get an exception where addComponent returns null, which after the role check means the
// class has no default instance.
Ref<Component> addComponentOf(SceneObject& o, const ClassDesc* cls) {
  const ClassDesc& c = requireComponentClass(cls, "AddComponent");
  Ref<Component> added = o.addComponent(c);
  if (!added)
    throw std::invalid_argument("AddComponent: " + c.fullName + " cannot be added by scripts");
  return added;
}
Ref<Component> getComponentOf(SceneObject& o, const ClassDesc* cls) {
  return Ref<Component>(o.getComponent(requireComponentClass(cls, "GetComponent")));
}
std::vector<Ref<Component>> getComponentsOf(SceneObject& o, const ClassDesc* cls) {
  return o.getComponents(requireComponentClass(cls, "GetComponents"));
}
// Without the flag, inactive objects and everything below them are left out.
std::vector<Ref<Component>> componentsInChildren(SceneObject& o, const ClassDesc* cls) {
  return o.getComponentsInChildren(requireComponentClass(cls, "GetComponentsInChildren"), false);
}
std::vector<Ref<Component>> componentsInChildrenOf(SceneObject& o, const ClassDesc* cls,
                                                   bool includeInactive) {
  return o.getComponentsInChildren(requireComponentClass(cls, "GetComponentsInChildren"),
                                   includeInactive);
}
Ref<SceneObject> findByPath(std::string_view path) {
  return Ref<SceneObject>(SceneObject::find(path));
}
// Destroying goes through the engine, so it throws when none is running, whereas Find just returns
// null.
Engine& runningEngine(const char* op) {
  Engine* e = Engine::current();
  if (!e) throw std::logic_error(std::string(op) + ": no engine is running");
  return *e;
}
void destroyAtFrameEnd(const Ref<Object>& o) {
  runningEngine("Destroy").destroy(o.get());
}
void destroyNow(const Ref<Object>& o) {
  runningEngine("DestroyImmediate").destroyImmediate(o.get());
}
}  // namespace

// The description is built on the first call and then shared. Properties given nullptr as setter
// have no way to be assigned, so scripts change activeSelf through SetActive. Names listed twice,
// such as GetComponentsInChildren, are overloads with different parameters.
const ClassDesc& SceneObject::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SceneObject>("Engine.SceneObject", ClassRole::SceneObject)
          .describe("An object of the scene: a name, an active flag, a transform and components.")
          .noDefault()
          .property<&nameOf, &setNameOf>("name")
          .property<&transformOfObject, nullptr>("transform")
          .property<&SceneObject::activeSelf, nullptr>("activeSelf")
          .property<&SceneObject::activeInHierarchy, nullptr>("activeInHierarchy")
          .factory<&newObject>()
          .factory<&newObjectWithRect>()
          .method<&SceneObject::setActive>("SetActive")
          .method<&addComponentOf>("AddComponent")
          .method<&getComponentOf>("GetComponent")
          .method<&getComponentsOf>("GetComponents")
          .method<&componentsInChildren>("GetComponentsInChildren")
          .method<&componentsInChildrenOf>("GetComponentsInChildren")
          .staticMethod<&findByPath>("Find")
          .staticMethod<&destroyAtFrameEnd>("Destroy")
          .staticMethod<&destroyNow>("DestroyImmediate")
          .staticMethod<&script::instantiateTemplate>("Instantiate")
          .staticMethod<&script::instantiateObject>("Instantiate")
          .staticMethod<&script::instantiateTemplateUnder>("Instantiate")
          .staticMethod<&script::instantiateObjectUnder>("Instantiate")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SceneObject);

}  // namespace platform::engine
