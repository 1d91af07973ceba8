// The board's geometry: measuring the reel window from the level's markers, building reels and
// their slots, and laying them out on the grid.
#include <stdexcept>
#include <string>

#include "effects/curve/CurveItem.h"
#include "platform/engine/Engine.h"
#include "reels/SlotsGame.h"
#include "reels/SymbolObjectPool.h"

namespace Spinora {

using namespace platform::engine;

namespace {
// Turns a failed lookup into an exception naming the calling operation and the path, so callers
// can use the result without a null test.
SceneObject& findRequired(const std::string& path, const char* op) {
  SceneObject* obj = SceneObject::find(path);
  if (!obj) throw std::runtime_error(std::string(op) + ": no scene object at \"" + path + "\"");
  return *obj;
}

// Returns every slot object of a reel to the pool, from slot 0 upward.
void returnSymbols(SlotsReel& reel) {
  // Does not clear m_Symbols: the reel still refers to the returned objects, so callers must
  // destroy the reel or run Init on it next. An empty slot throws after the slots below it have
  // gone back.
  for (size_t i = 0; i < reel.m_Symbols.size(); ++i) {
    if (!reel.m_Symbols[i])
      throw std::invalid_argument("reel " + std::to_string(reel.ID) + ": slot " +
                                  std::to_string(i) + " holds no object");
    SymbolObjectPool::Unspawn(reel.m_Symbols[i]);
  }
}

// Tests both the component and its scene object, since a list entry can outlast the reel it refers
// to.
bool reelExists(const Ref<SlotsReel>& reel) {
  return alive(reel) && reel->sceneObject();
}

// Reads the x and y of the background child at this index, in the root's local space, and drops z.
Vector2 reelBGPosition(const Transform& root, int32_t nReelIndex) {
  Transform* bg = root.getChild(nReelIndex);
  if (!bg)
    throw std::out_of_range("getReelBGPostion: no reel background " + std::to_string(nReelIndex) +
                            " (there are " + std::to_string(root.childCount()) + ")");
  const Vector3 p = bg->localPosition();
  return {p.x, p.y};
}
}  // namespace

// Measures the reel window from four marker objects, derives the cell size and then lays out the
// slots. It must run again whenever the number of rows or reels changes, because both are divisors
// here.
void SlotsGame::initPositionParam() {
  m_bInitPosParamFlag = true;
  const std::string root = kMarkerRoot;
  SceneObject* markers[4];
  const char* names[4] = {"/TOP", "/BOTTOM", "/RIGHT", "/LEFT"};
  for (int i = 0; i < 4; ++i) {
    // The order of names fixes the indexes used below: 0 top, 1 bottom, 2 right, 3 left. Each
    // marker is hidden as soon as it is found, so if a later one is missing the earlier ones are
    // already inactive.
    markers[i] = &findRequired(root + names[i], "initPositionParam");
    markers[i]->setActive(false);
  }
  // Marker positions are relative to the root, so the root's own offset is added to each.
  const Vector3 base = findRequired(root, "initPositionParam").transform().localPosition();
  const float T = (markers[0]->transform().localPosition() + base).y;
  const float B = (markers[1]->transform().localPosition() + base).y;
  const float R = (markers[2]->transform().localPosition() + base).x;
  const float L = (markers[3]->transform().localPosition() + base).x;
  // With T = 300, B = -300, R = 500, L = -500, 3 rows and 5 reels, the centre is (0, 0), the
  // window 1000 by 600 and a symbol cell 200 by 200.
  m_fCentBoardX = (R + L) * 0.5f;
  m_fCentBoardY = (T + B) * 0.5f;
  m_fAllReelsWidth = R - L;
  m_fReelHeight = T - B;
  m_fSymbolHeight = (T - B) / static_cast<float>(RowCount);
  m_fSymbolWidth = (R - L) / static_cast<float>(Reels.size());
  // Has to follow the lines above, since it spaces the slots by m_fSymbolHeight.
  RepositionSymbols();
  // rebuild curved images (a board without any need not be searched)
  if (CurveItem::instances() == 0) return;
  for (const Ref<Component>& item :
       sceneObject()->getComponentsInChildren(CurveItem::staticClass(), false))
    static_cast<CurveItem&>(*item).Build();
}

// Puts each existing reel at the x of its background and stacks its slots upward from slot 0.
// Entries whose reel is gone are skipped but still use up their index, so the others keep their
// own background.
void SlotsGame::RepositionSymbols() {
  const int32_t outSide = getLevelOutSideCount();
  // Found at the first reel, as getReelBGPostion would find it: placing slots moves no object.
  const Transform* bgRoot = nullptr;
  for (size_t i = 0; i < Reels.size(); ++i) {
    const Ref<SlotsReel>& reel = Reels[i];
    if (!reelExists(reel)) continue;
    // Looked up once, at the first reel that exists; a board without reels therefore does not need
    // the background node.
    if (!bgRoot) bgRoot = &findRequired(kReelBGRoot, "getReelBGPostion").transform();
    const float x = reelBGPosition(*bgRoot, static_cast<int32_t>(i)).x;
    reel->transform()->setLocalPosition(Vector3(x, 0, 0));
    // Centres the visible rows on y = 0 and lets the extra slots continue above them. With 3 rows
    // centre is 1, so at a cell height of 200 slots 0, 1, 2 sit at -200, 0, 200 and extra slots 3,
    // 4, 5 at 400, 600, 800.
    const float centre = (static_cast<float>(reel->m_nReelRow) - 1.0f) * 0.5f;
    // Checked before the loop, which writes m_SymbolPos by slot index.
    if (reel->m_SymbolPos.size() < reel->m_Symbols.size())
      throw std::out_of_range("RepositionSymbols: reel " + std::to_string(i) +
                              " has fewer positions than slots");
    for (size_t j = 0; j < reel->m_Symbols.size(); ++j) {
      const Vector3 p(0, (static_cast<float>(j) - centre) * m_fSymbolHeight, 0);
      reel->m_SymbolPos[j] = p;
      if (!reel->m_Symbols[j])
        throw std::invalid_argument("RepositionSymbols: reel " + std::to_string(i) + " slot " +
                                    std::to_string(j) + " holds no object");
      reel->m_Symbols[j]->transform().setLocalPosition(p);
    }
    reel->m_nOutSideCount = outSide;
  }
}

Vector2 SlotsGame::getReelBGPostion(int32_t nReelIndex) const {
  return reelBGPosition(findRequired(kReelBGRoot, "getReelBGPostion").transform(), nReelIndex);
}

// Computes the position from the measured window instead of reading the child, using only the
// number of backgrounds. For a centre of 0, a width of 1000 and 5 backgrounds, index 0 gives 200 *
// (0 - 2) = -400 and index 4 gives 400. Needs initPositionParam to have run.
Vector2 SlotsGame::getReelBGPosByReelID(int32_t nReelIndex) const {
  const float n = static_cast<float>(
      findRequired(kReelBGRoot, "getReelBGPosByReelID").transform().childCount());
  const float x = m_fCentBoardX +
                  (m_fAllReelsWidth / n) * (static_cast<float>(nReelIndex) + (n - 1.0f) * -0.5f);
  return {x, m_fCentBoardY};
}

void SlotsGame::initReelBGPosition() {}

// Orders the board's children to match Reels by looking for the names SetReelCount gives them. The
// search starts afresh for each reel because the previous move may have shifted the children.
void SlotsGame::initReelSiblingIndex() {
  for (size_t i = 0; i < Reels.size(); ++i) {
    const std::string name = "Reel" + std::to_string(i);
    Transform* reel = nullptr;
    for (int c = 0; c < transform()->childCount(); ++c) {
      Transform* child = transform()->getChild(c);
      if (child->sceneObject()->name() == name) {
        reel = child;
        break;
      }
    }
    if (!reel)
      throw std::runtime_error("initReelSiblingIndex: the board has no child \"" + name + "\"");
    reel->setSiblingIndex(static_cast<int>(i));
  }
}

void SlotsGame::initReelRowsInfo() {
  m_listReelRows.clear();
  for (const auto& reel : Reels) {
    if (!reel) throw std::invalid_argument("initReelRowsInfo: a reel entry is empty");
    m_listReelRows.push_back(reel->m_nReelRow);
  }
}

// Discards all reels and builds new ones, so references to the old SlotsReel components go stale.
// A value of 0 or less creates none.
void SlotsGame::SetReelCount(int32_t value) {
  Engine* engine = Engine::current();
  for (const auto& reel : Reels) {
    if (!reelExists(reel)) continue;
    // The slot objects are children of the reel, so they go back to the pool before the reel
    // object is destroyed.
    returnSymbols(*reel);
    if (engine) engine->destroyImmediate(reel->sceneObject());
  }
  Reels.clear();
  for (int32_t i = 0; i < value; ++i) {
    Ref<SceneObject> obj = SceneObject::create("Reel" + std::to_string(i));
    obj->transform().setParent(transform(), true);
    obj->transform().setLocalPosition(Vector3(0, 0, 0));
    obj->transform().setLocalScale(Vector3(1, 1, 1));
    Ref<SlotsReel> reel = obj->addComponent<SlotsReel>();
    // Must precede Init, which sizes the slots from it: 3 rows plus the default 3 extra make 6
    // slots.
    reel->m_nReelRow = RowCount;
    reel->Init(Ref<SlotsGame>(this), i);
    Reels.push_back(reel);
  }
  m_bInitPosParamFlag = false;
  initPositionParam();
}

// Keeps the reel objects and rebuilds only their slots. RowCount is set first because
// initPositionParam divides the window height by it.
void SlotsGame::SetRowCount(int32_t value) {
  RowCount = value;
  for (size_t i = 0; i < Reels.size(); ++i) {
    const Ref<SlotsReel>& reel = Reels[i];
    if (!reelExists(reel)) continue;
    // Init overwrites the slot array, so the old objects must be returned while the reel still
    // refers to them.
    returnSymbols(*reel);
    reel->m_nReelRow = value;
    reel->Init(Ref<SlotsGame>(this), static_cast<int32_t>(i));
  }
  m_bInitPosParamFlag = false;
  initPositionParam();
}

}  // namespace Spinora
