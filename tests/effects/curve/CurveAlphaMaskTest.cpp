// The mask root: registration of curved children and the mask update of every late tick.
#include <gmock/gmock.h>

#include <functional>

#include "CurveFixture.h"
#include "platform/engine/Log.h"

using namespace platform::engine;
using ::testing::ElementsAre;

namespace {

// A skeletal child standing in for the curved skeletal animation: records what it is handed.
class RecordingSpine : public CurveSpineChild {
 public:
  // Runs at the end of SetMaskArea, after the area and sprite are stored, so a test can inspect
  // other objects at the moment of the call. Left unset, the child only records.
  std::function<void(RecordingSpine&)> onMask;
  // Grows by one entry per call, so its size counts the mask updates and back() is the latest
  // area; `sprite` keeps only the last one handed over.
  std::vector<std::pair<Vector3, Vector3>> areas;
  Ref<platform::render::Sprite> sprite;
  void SetMaskArea(Vector3 areaMin, Vector3 areaMax, Ref<platform::render::Sprite> s) override {
    areas.emplace_back(areaMin, areaMax);
    sprite = std::move(s);
    if (onMask) onMask(*this);
  }
};

class CurveMaskRoot : public CurveFixture {
 protected:
  // A mask root under the board: an image of size (4, 2) with a mask sprite packed in a 100 x 50
  // texture at (10, 5, 40, 20).
  CurveMaskRoot() {
    maskObject = object("Mask", board.get());
    maskObject->addComponent<platform::render::MeshFilter>();
    maskObject->addComponent<MeshRenderer>();
    own = maskObject->addComponent<CurveItem>();
    own->m_size = {4, 2};
    own->m_mainSprite = maskSprite;
    mask = maskObject->addComponent<CurveAlphaMask>();
  }
  // Registers the new child by hand, so the order of calls to this helper is the order in the
  // mask's skeletal list.
  Ref<RecordingSpine> spine(const std::string& name) {
    auto s = object(name, maskObject.get())->addComponent<RecordingSpine>();
    mask->AddCurveSpineChild(s);
    return s;
  }
  // The pool keeps its free arrays in queues keyed by array length, and a pair of corners has
  // length 2. Looking up with find() avoids creating an empty queue as a side effect; a queue that
  // does not exist yet counts as 0.
  size_t freeCornerArrays() const {
    auto it = own->mVector3Pool->mPoolQueue.find(2);
    return it == own->mVector3Pool->mPoolQueue.end() ? 0 : it->second.size();
  }

  // Member initialisers run before the constructor's body, so the sprite exists when it is
  // assigned to `own`. As fractions of the texture its rectangle runs from 10/100 = 0.1 to 50/100
  // = 0.5 in x and from 5/50 = 0.1 to 25/50 = 0.5 in y; the expected values below rest on these.
  Ref<Sprite> maskSprite = sprite(100, 50, {10, 5, 40, 20}, "mask");
  Ref<SceneObject> maskObject;
  Ref<CurveItem> own;
  Ref<CurveAlphaMask> mask;
};

TEST_F(CurveMaskRoot, StartFindsTheOwnImage) {
  EXPECT_FALSE(mask->m_selfItem);
  engine.tick();
  EXPECT_EQ(mask->m_selfItem, own);
}

TEST_F(CurveMaskRoot, ChildrenAreListedOnceInRegistrationOrder) {
  auto a = item(*maskObject, {1, 1}, "A");
  auto b = item(*maskObject, {1, 1}, "B");
  // Building registers an image with its mask root. B is built first so that the expected order
  // (b, a) differs from the order of creation; the explicit add and the second build of B must not
  // list it again.
  b->Build();
  a->Build();
  mask->AddCurveChild(b);
  b->Build();
  EXPECT_THAT(mask->m_curveItemChildrenList, ElementsAre(b, a));
  auto s = spine("S");
  mask->AddCurveSpineChild(s);
  EXPECT_EQ(mask->m_curveSpineChildrenList.size(), 1u);
  EXPECT_THROW(mask->AddCurveChild(nullptr), std::invalid_argument);
  EXPECT_THROW(mask->AddCurveSpineChild(nullptr), std::invalid_argument);
}

TEST_F(CurveMaskRoot, EveryLateTickHandsEachChildTheCurrentRectangleAndSprite) {
  auto child = item(*maskObject, {1, 1}, "Child");
  child->transform()->setLocalPosition({1, 0, 0});
  engine.tick();  // builds and first mask update
  // Mask corners (-2, -1) and (2, 1); in the child's space x from -3 to 1, y from -1 to 1.
  Vector4 st = drawnVector(*child, "_AlphaMask_ST");
  // Scale is the sprite's extent over the area's: 0.4 / 4 = 0.1 in x and 0.4 / 2 = 0.2 in y. The
  // offset brings the area's lower edge to the sprite's: 0.1 + 3 * 0.1 = 0.4 in x and 0.1 + 1 *
  // 0.2 = 0.3 in y.
  EXPECT_FLOAT_EQ(st.x, 0.1f);
  EXPECT_FLOAT_EQ(st.y, 0.2f);
  EXPECT_FLOAT_EQ(st.z, 0.4f);
  EXPECT_FLOAT_EQ(st.w, 0.3f);
  EXPECT_EQ(drawnVector(*child, "_AlphaArea"), Vector4(0.1f, 0.1f, 0.5f, 0.5f));
  EXPECT_EQ(drawn(*child, "_AlphaMask")->texture, maskSprite->texture());

  // Moving the mask root moves the child with it: the mapping in the child's space stays.
  maskObject->transform().setLocalPosition({10, 0, 0});
  engine.tick();
  st = drawnVector(*child, "_AlphaMask_ST");
  EXPECT_FLOAT_EQ(st.z, 0.4f) << "the child moved with its mask root";

  // Moving the child alone moves it within the mask, in the same frame.
  child->transform()->setLocalPosition({0, 0, 0});
  engine.tick();
  st = drawnVector(*child, "_AlphaMask_ST");
  // With the child back at the root's origin the area starts at x = -2 in its space, so the offset
  // drops from 0.4 to 0.3.
  EXPECT_FLOAT_EQ(st.z, 2 * 0.1f + 0.1f);

  // A new mask sprite is read afresh.
  own->m_mainSprite = sprite(200, 100, {0, 0, 200, 100}, "whole");
  engine.tick();
  // This sprite covers its whole texture, so the area becomes the full 0 to 1 range. The item is
  // not rebuilt: the update reads m_mainSprite each time.
  EXPECT_EQ(drawnVector(*child, "_AlphaArea"), Vector4(0, 0, 1, 1));
  EXPECT_EQ(drawn(*child, "_AlphaMask")->texture, own->m_mainSprite->texture());
}

// The mask root undoes its own levels once for all its images; what each image gets must be, bit
// for bit, what SetMaskArea with the world corners gives it, wherever the image is.
TEST_F(CurveMaskRoot, EveryImageGetsExactlyWhatTheWorldCornersGive) {
  // Uneven fractions, rotations and non-uniform scales on several levels bring rounding into the
  // matrix products, so a path that multiplies in another order can show up in the exact
  // comparison below.
  board->transform().setLocalPosition({0.37f, -1.13f, 0.5f});
  maskObject->transform().setLocalPosition({0.1f, 0.23f, 0});
  maskObject->transform().setLocalRotation(glm::angleAxis(0.3f, Vector3(0, 0, 1)));
  maskObject->transform().setLocalScale({1.3f, 0.7f, 1});
  auto middle = object("Middle", maskObject.get(), {-0.41f, 0.19f, 0});
  middle->transform().setLocalRotation(glm::angleAxis(-0.7f, Vector3(0, 0, 1)));
  middle->transform().setLocalScale({0.9f, 1.1f, 1});
  struct Case {
    const char* where;
    Ref<CurveItem> image;
  };
  const Case cases[] = {
      {"a child of the mask root", item(*maskObject, {1, 1}, "Child")},
      {"below another object under the mask root", item(*middle, {1, 1}, "Deeper")},
      {"outside the mask root", item(*board, {1, 1}, "Outside")},
  };
  for (const Case& c : cases) {
    c.image->transform()->setLocalPosition({0.33f, 0.17f, 0});
    c.image->transform()->setLocalRotation(glm::angleAxis(0.2f, Vector3(0, 0, 1)));
    c.image->m_mainSprite = maskSprite;
  }
  // The images must be built before they are added by hand, since SetMaskArea throws on an item
  // that is not built.
  engine.tick();                                             // builds
  for (const Case& c : cases) mask->AddCurveChild(c.image);  // the first one is listed already
  for (int frame = 0; frame < 3; ++frame) {
    maskObject->transform().setLocalPosition({0.1f + 0.013f * static_cast<float>(frame), 0.23f, 0});
    engine.tick();
    // Taken after the tick, so these are the same corners the mask update of this frame worked
    // from.
    auto corners = own->worldCorners();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.where);
      const char* names[] = {"_AlphaMask_ST", "_AlphaArea"};
      Vector4 pushed[2];
      // Both pushed values are copied before SetMaskArea is called, because that call overwrites
      // them in the same renderer.
      for (int i = 0; i < 2; ++i) pushed[i] = drawnVector(*c.image, names[i]);
      c.image->SetMaskArea((*corners)[0], (*corners)[1], maskSprite);
      for (int i = 0; i < 2; ++i) EXPECT_EQ(pushed[i], drawnVector(*c.image, names[i])) << names[i];
    }
    // Hands the array back to the pool it came from; without this each round would keep one more
    // array out of the pool.
    own->mVector3Pool->recycle(corners);
  }
}

TEST_F(CurveMaskRoot, ImagesAreUpdatedBeforeSkeletalChildrenEachInRegistrationOrder) {
  auto a = item(*maskObject, {1, 1}, "A");
  auto b = item(*maskObject, {1, 1}, "B");
  std::vector<std::string> calls;
  // S2 is registered before S1, so the expected call order cannot be mistaken for an order by
  // name.
  auto s2 = spine("S2");
  auto s1 = spine("S1");
  mask->AddCurveSpineChild(s2);  // listed once
  engine.tick();
  maskObject->transform().setLocalPosition({0, 3, 0});
  a->transform()->setLocalPosition({1, 0, 0});
  b->transform()->setLocalPosition({-1, 0, 0});
  // When a skeletal child is called, both images already hold this frame's mask.
  const auto record = [&](RecordingSpine& s) {
    calls.push_back(s.sceneObject()->name());
    // The mask spans x from -2 to 2. Seen from A at x = 1 it starts at -3, giving 3 * 0.1 + 0.1 =
    // 0.4; seen from B at x = -1 it starts at -1, giving 0.2. Values left from the first tick
    // would be 0.3 for both.
    EXPECT_FLOAT_EQ(a->m_materialProperty->getVector("_AlphaMask_ST").z, 3 * 0.1f + 0.1f);
    EXPECT_FLOAT_EQ(b->m_materialProperty->getVector("_AlphaMask_ST").z, 1 * 0.1f + 0.1f);
  };
  // Set only after the first tick, so `calls` holds the second frame alone while `areas` holds
  // both.
  s1->onMask = s2->onMask = record;
  engine.tick();
  EXPECT_THAT(calls, ElementsAre("S2", "S1"));
  EXPECT_EQ(s1->sprite, maskSprite);
  EXPECT_EQ(s1->areas.size(), 2u) << "one update per frame";
  EXPECT_EQ(s2->areas.size(), 2u) << "listed once, updated once per frame";
  // Skeletal children get world corners: the root at y = 3 with size (4, 2) spans y from 2 to 4.
  EXPECT_EQ(s1->areas.back(), std::make_pair(Vector3(-2, 2, 0), Vector3(2, 4, 0)));
}

TEST_F(CurveMaskRoot, WithNoChildrenTheCornersAreStillQueriedAndRecycledEveryFrame) {
  LogCapture log;
  engine.tick();
  ASSERT_EQ(freeCornerArrays(), 1u);
  // The assertion above makes sure that the queue has an entry before front() is used. The pointer
  // is kept to prove that later frames reuse this very array.
  auto array = own->mVector3Pool->mPoolQueue[2].front();
  own->transform()->setLocalPosition({1, 1, 0});
  engine.tick();
  engine.tick();
  EXPECT_EQ(freeCornerArrays(), 1u);
  EXPECT_EQ(own->mVector3Pool->mPoolQueue[2].front(), array) << "the same array every frame";
  // The root at (1, 1) with size (4, 2) has its lower corner at (1 - 2, 1 - 1) = (-1, 0).
  EXPECT_EQ((*array)[0], Vector3(-1, 0, 0)) << "it holds the last corners";
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

// The flag is not set here, so hiding the root's own renderer is what an untouched mask root does.
TEST_F(CurveMaskRoot, ShowMaskOffHidesTheOwnImageButItStillMasks) {
  auto child = item(*maskObject);
  engine.tick();
  EXPECT_FALSE(rendererOf(*own).enabled());
  EXPECT_NE(drawn(*child, "_AlphaMask"), nullptr);
}

TEST_F(CurveMaskRoot, WithoutSpriteEveryUpdateFailsAndNoChildIsTouched) {
  own->m_mainSprite = nullptr;
  auto child = item(*maskObject);
  LogCapture log;
  engine.tick();
  engine.tick();
  // One error per tick: a failed update is tried again in the next frame.
  EXPECT_EQ(log.count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.contains(
      "CurveAlphaMask on 'Mask': lateUpdate: mask update: the mask root's CurveItem has no sprite",
      LogLevel::Error));
  EXPECT_EQ(drawn(*child, "_AlphaMask"), nullptr);
  EXPECT_EQ(freeCornerArrays(), 0u) << "no corners taken";
}

TEST_F(CurveMaskRoot, WithoutOwnImageEveryUpdateFails) {
  // Destroys only the CurveItem; the object and its mask component live on and keep updating.
  engine.destroyImmediate(own.get());
  LogCapture log;
  engine.tick();
  engine.tick();
  EXPECT_EQ(log.count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.contains("no CurveItem on the mask root's object", LogLevel::Error));
}

TEST_F(CurveMaskRoot, ADestroyedChildIsSkipped) {
  auto gone = item(*maskObject, {1, 1}, "Gone");
  auto kept = item(*maskObject, {1, 1}, "Kept");
  engine.tick();
  engine.destroyImmediate(gone->sceneObject());
  // Wipes what the first tick wrote, so the property can only be there at the end if the second
  // update got past the destroyed entry.
  kept->m_materialProperty->clear();
  LogCapture log;
  engine.tick();
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  EXPECT_EQ(mask->m_curveItemChildrenList.size(), 2u) << "nothing is removed";
  EXPECT_TRUE(kept->m_materialProperty->hasProperty("_AlphaMask_ST"));
}

TEST_F(CurveMaskRoot, AFailingChildStopsTheUpdateAndTheCornersGoBack) {
  auto unbuilt = object("Loose", maskObject.get())->addComponent<CurveItem>();  // no renderer
  mask->AddCurveChild(unbuilt);
  auto after = spine("After");
  LogCapture log;
  engine.tick();  // the loose item's own build fails too
  EXPECT_TRUE(log.contains("lateUpdate: CurveItem.SetMaskArea on 'Loose': the item is not built",
                           LogLevel::Error));
  // Images come before skeletal children, so the error from the loose image ends the update before
  // this child's turn. The corners were already taken by then and must still return to the pool.
  EXPECT_TRUE(after->areas.empty());
  EXPECT_EQ(freeCornerArrays(), 1u);
}

}  // namespace
