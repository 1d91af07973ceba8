/*
 * Lends out instances of symbol templates and takes them back, so that rebuilt reels reuse
 * objects. Definitions gather in Pools, CreateStartupPools turns them into idle lists, Spawn moves
 * an object from its template's list into spawnedObjects, and Unspawn moves it back through
 * takeBack. A template needs its list before it is spawned, because an instance of a template
 * without one is not recorded and Unspawn destroys it. The static functions share their state
 * through the component that instance() returns.
 */
#include "reels/SymbolObjectPool.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"

namespace Spinora {

using namespace platform::engine;

Ref<SymbolObjectPool> SymbolObjectPool::_instance;

// The cached component counts only while it lives. Once it has been destroyed, the next call
// searches the scene again and, if that gives nothing, adds a new pool, which starts without
// definitions or lists.
Ref<SymbolObjectPool> SymbolObjectPool::instance() {
  if (alive(_instance)) return _instance;
  _instance = nullptr;
  if (SceneObject* found = SceneObject::find(kPath))
    _instance = Ref<SymbolObjectPool>(found->getComponent<SymbolObjectPool>());
  if (!alive(_instance)) {
    Ref<SceneObject> obj = SceneObject::create(kPath);
    _instance = obj->addComponent<SymbolObjectPool>();
  }
  return _instance;
}

// Only records the definition; the instances come with CreateStartupPools. The first entry for a
// template wins: adding it with size 15 and again with 30 leaves 15.
void SymbolObjectPool::AddPoolItem(const Ref<SceneObject>& _prefab, int32_t _size) {
  Ref<SymbolObjectPool> pool = instance();
  for (const auto& item : pool->Pools)
    if (item && item->prefab == _prefab) return;
  pool->Pools.push_back(make<PoolItem>(_prefab, _size));
}

void SymbolObjectPool::CreateStartupPools() {
  Ref<SymbolObjectPool> pool = instance();
  // The loop walks a copy, so a change to Pools while instances are being made cannot invalidate
  // the iteration.
  const std::vector<Ref<PoolItem>> items = pool->Pools;
  for (const auto& item : items)
    if (item) CreatePool(item->prefab, item->size);
}

void SymbolObjectPool::CreatePool(const Ref<SceneObject>& prefab, int32_t initialPoolSize) {
  Ref<SymbolObjectPool> pool = instance();
  // A template that already has a list is left alone, so a second call with a larger size adds
  // nothing.
  if (!alive(prefab) || pool->pooledObjects.contains(prefab)) return;
  // This creates the entry even when the size is 0 or less. Such a template still counts as
  // pooled: its first Spawn makes an object, and Unspawn keeps it.
  auto& list = pool->pooledObjects[prefab];
  if (initialPoolSize <= 0) return;
  const bool wasActive = prefab->activeSelf();
  // The template is switched off while it is copied so that the copies start inactive, as idle
  // objects must be; its own state is put back after the loop.
  prefab->setActive(false);
  Transform& home = pool->sceneObject()->transform();
  while (list.size() < static_cast<size_t>(initialPoolSize)) {
    Ref<SceneObject> obj = instantiate(*prefab, nullptr);
    obj->transform().setParent(&home, true);
    list.push_back(obj);
  }
  prefab->setActive(wasActive);
}

Ref<SceneObject> SymbolObjectPool::Spawn(const Ref<SceneObject>& prefab) {
  return Spawn(prefab, nullptr, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
}

Ref<SceneObject> SymbolObjectPool::Spawn(const Ref<SceneObject>& prefab, Transform* parent,
                                         Vector3 position, Quaternion rotation) {
  if (!alive(prefab)) throw std::invalid_argument("SymbolObjectPool.Spawn: no template");
  Ref<SymbolObjectPool> pool = instance();
  auto it = pool->pooledObjects.find(prefab);
  if (it != pool->pooledObjects.end()) {
    auto& list = it->second;
    while (!list.empty()) {
      Ref<SceneObject> obj = list.pop_front();
      // Idle objects destroyed elsewhere are dropped here as they are met: a list of one dead and
      // one live object hands out the live one and ends up empty.
      if (!alive(obj)) continue;
      obj->transform().setParent(parent, true);
      obj->transform().setLocalPosition(position);
      obj->transform().setLocalRotation(rotation);
      // Activation comes after placing, so code that runs on enabling sees the final parent and
      // pose.
      obj->setActive(true);
      pool->recordSpawned(obj, prefab);
      return obj;
    }
  }
  Ref<SceneObject> obj = instantiate(*prefab, nullptr);
  obj->transform().setParent(parent, true);
  obj->transform().setLocalPosition(position);
  obj->transform().setLocalRotation(rotation);
  // A pooled template that has run out grows: with 15 idle objects, the sixteenth one out at the
  // same time is made new and recorded, and once all are returned the list holds 16.
  if (it != pool->pooledObjects.end()) {
    pool->recordSpawned(obj, prefab);
    Log::info("----PoolObjs over----: " + prefab->name());
  } else {
    Log::info("-------NoPool? error!! ----: " + prefab->name());
  }
  return obj;
}

// Objects that are not recorded as handed out are destroyed instead of pooled. That includes an
// object returned a second time, so return each one once per Spawn.
void SymbolObjectPool::Unspawn(const Ref<SceneObject>& obj) {
  if (!obj) throw std::invalid_argument("SymbolObjectPool.Unspawn: no object");
  Ref<SymbolObjectPool> pool = instance();
  auto it = pool->spawnedObjects.find(obj);
  if (it != pool->spawnedObjects.end()) {
    pool->takeBack(obj, it);
    return;
  }
  Engine* engine = Engine::current();
  if (!engine) return;
  if (engine->isPlaying())
    engine->destroy(obj.get());
  else
    engine->destroyImmediate(obj.get());
}

void SymbolObjectPool::takeBack(const Ref<SceneObject>& obj, SpawnedMap::iterator spawned) {
  // Extracting the entry keeps its map node, which recordSpawned can refill without a new
  // allocation.
  SpawnedMap::node_type node = spawnedObjects.extract(spawned);
  pooledObjects[node.mapped()].push_back(obj);
  // Must follow the lookup above, which reads the template from this node. The key still refers to
  // the object until the node is reused.
  node.mapped() = nullptr;
  spareNodes_.push_back(std::move(node));
  obj->transform().setParent(&sceneObject()->transform(), true);
  obj->transform().setPosition(Vector3(10, 10, 10));
  obj->setActive(false);
}

void SymbolObjectPool::recordSpawned(const Ref<SceneObject>& obj, const Ref<SceneObject>& prefab) {
  if (spareNodes_.empty()) {
    spawnedObjects[obj] = prefab;
    return;
  }
  SpawnedMap::node_type node = std::move(spareNodes_.back());
  spareNodes_.pop_back();
  // A key may be changed only while its node is outside the map. The insert below relies on obj
  // not being a key already, since it would leave an existing entry as it is.
  node.key() = obj;
  node.mapped() = prefab;
  spawnedObjects.insert(std::move(node));
}

namespace {
Ref<SymbolObjectPool> poolInstance() {
  return SymbolObjectPool::instance();
}
// Spawn is overloaded, so each form gets a function of its own that can be named as a template
// argument.
Ref<SceneObject> spawnOne(const Ref<SceneObject>& prefab) {
  return SymbolObjectPool::Spawn(prefab);
}
Ref<SceneObject> spawnPlaced(const Ref<SceneObject>& prefab, const Ref<Transform>& parent,
                             Vector3 position, Quaternion rotation) {
  return SymbolObjectPool::Spawn(prefab, parent.get(), position, rotation);
}
void unspawn(const Ref<SceneObject>& obj) {
  SymbolObjectPool::Unspawn(obj);
}
}  // namespace

// Of the instance data only Pools is registered as stored; the idle lists and the handed-out map
// exist only at run time.
const ClassDesc& SymbolObjectPool::staticClass() {
  static const ClassDesc d =
      ClassBuilder<SymbolObjectPool>("Spinora.SymbolObjectPool")
          .describe("Keeps idle instances of symbol templates so that rebuilt reels reuse them.")
          .base<Component>()
          .staticProperty<&poolInstance, nullptr>("instance")
          .staticMethod<&SymbolObjectPool::AddPoolItem>("AddPoolItem")
          .staticMethod<&SymbolObjectPool::CreateStartupPools>("CreateStartupPools")
          .staticMethod<&SymbolObjectPool::CreatePool>("CreatePool")
          .staticMethod<&spawnOne>("Spawn")
          .staticMethod<&spawnPlaced>("Spawn")
          .staticMethod<&unspawn>("Unspawn")
          .field<&SymbolObjectPool::Pools>("Pools", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(SymbolObjectPool);

const ClassDesc& PoolItem::staticClass() {
  static const ClassDesc d =
      ClassBuilder<PoolItem>("Spinora.PoolItem", ClassRole::Record)
          .describe("One pool definition: a template and the number of instances made in advance.")
          .constructor<Ref<SceneObject>, int32_t>()
          .field<&PoolItem::prefab>("prefab", kStored)
          .field<&PoolItem::size>("size", kStored)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(PoolItem);

}  // namespace Spinora
