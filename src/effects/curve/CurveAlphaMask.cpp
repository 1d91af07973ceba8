/*
 * Keeps two lists of curved children and, in each lateUpdate, turns the own item's two world
 * corners into the mask area of the listed children that are still present. start has to find the
 * own CurveItem first, since lateUpdate throws without it. The corner array is borrowed from that
 * item's pool and handed back on both the normal and the failing path.
 */
#include "effects/curve/CurveAlphaMask.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using namespace platform::engine;
using platform::render::Sprite;

namespace {
template <class T>
void addOnce(std::vector<Ref<T>>& list, Ref<T> child, const char* operation) {
  if (!child) throw std::invalid_argument(std::string(operation) + ": no child to add");
  // Children register on building and may build again, so a repeat is dropped silently; listed
  // twice, a child would be masked twice per tick.
  if (std::find(list.begin(), list.end(), child) == list.end()) list.push_back(std::move(child));
}

// Entries stay listed after their child is destroyed, so this test has to precede each use of an
// entry.
template <class T>
bool present(const Ref<T>& child) {
  return alive(child) && child->sceneObject();
}
}  // namespace

void CurveAlphaMask::AddCurveChild(Ref<CurveItem> item) {
  addOnce(m_curveItemChildrenList, std::move(item), "AddCurveChild");
}

void CurveAlphaMask::AddCurveSpineChild(Ref<CurveSpineChild> item) {
  addOnce(m_curveSpineChildrenList, std::move(item), "AddCurveSpineChild");
}

void CurveAlphaMask::start() {
  m_selfItem = Ref<CurveItem>(sceneObject()->getComponent<CurveItem>());
}

void CurveAlphaMask::lateUpdate() {
  // Both checks come before worldCorners, so a failure here has no borrowed array to return.
  if (!alive(m_selfItem))
    throw std::runtime_error("mask update: no CurveItem on the mask root's object");
  const Ref<Sprite>& sprite = m_selfItem->m_mainSprite;
  if (!alive(sprite) || !alive(sprite->texture()))
    throw std::runtime_error(std::string("mask update: the mask root's CurveItem has no ") +
                             (alive(sprite) ? "sprite texture" : "sprite"));
  // Held locally so that the array returns to the pool it came from, even if the public
  // mVector3Pool is replaced during the update.
  const Ref<CurveItem::Vector3Pool> pool = m_selfItem->mVector3Pool;
  const Ref<CurveItem::Vector3Array> corners = m_selfItem->worldCorners();
  // The corners go back to the pool also when a child fails.
  try {
    // An item at (10, 4) with scale 1 and size 6 by 2 gives (7, 3) and (13, 5).
    const Vector3 c0 = (*corners)[0], c1 = (*corners)[1];
    // The corners in this object's space serve every item below it.
    const Transform& own = *transform();
    const Vector3 r0 = own.inverseTransformPoint(c0), r1 = own.inverseTransformPoint(c1);
    // SetMaskAreaFrom refuses an item that is not below this transform, such as one moved
    // elsewhere after registering; world corners then serve instead.
    for (const Ref<CurveItem>& item : m_curveItemChildrenList)
      if (present(item) && !item->SetMaskAreaFrom(own, r0, r1, sprite))
        item->SetMaskArea(c0, c1, sprite);
    for (const Ref<CurveSpineChild>& spine : m_curveSpineChildrenList)
      if (present(spine)) spine->SetMaskArea(c0, c1, sprite);
  } catch (...) {
    // The rethrow ends the update, so children later in the lists keep their previous mask for
    // this tick.
    pool->recycle(corners);
    throw;
  }
  pool->recycle(corners);
}

const ClassDesc& CurveAlphaMask::staticClass() {
  static const ClassDesc d = ClassBuilder<CurveAlphaMask>("CurveAlphaMask")
                                 .describe(
                                     "A curve mask root: pushes its mask area to the curved "
                                     "children below it each late tick.")
                                 .base<Component>()
                                 .field<&CurveAlphaMask::showMask>("showMask", kStored)
                                 .method<&CurveAlphaMask::AddCurveChild>("AddCurveChild")
                                 .method<&CurveAlphaMask::AddCurveSpineChild>("AddCurveSpineChild")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(CurveAlphaMask);
