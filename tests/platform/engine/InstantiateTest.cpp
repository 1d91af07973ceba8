/*
 * Tests cloning of object trees with instantiate, from a Template or from an object already in the
 * scene. The fixture builds a detached tree of three objects, each with a Holder; a test fills
 * fields, clones the tree and compares the clone with the original. scenetest::awakeLog, shared by
 * the whole process, shows which components woke, in what order and with which fields set. The
 * last test reaches the same operation through the class description, using small argument and
 * result adapters.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneTestTypes.h"

using namespace platform::engine;
using scenetest::Holder;
using scenetest::Symbol;
using scenetest::SymbolKind;

namespace {

using Lines = std::vector<std::string>;

class InstantiateTest : public ::testing::Test {
 protected:
  // The log outlives a single test, so it is emptied before each one.
  InstantiateTest() { scenetest::awakeLog().clear(); }

  // Board / Reels / Reel1, detached, with a Holder on each; m_n = 1, 2, 3.
  void buildTree() {
    board = SceneObject::createDetached("Board");
    // The second argument asks for a RectTransform, which the placement test relies on when it
    // casts this transform.
    reels = SceneObject::createDetached("Reels", true);
    reel1 = SceneObject::createDetached("Reel1");
    reels->transform().setParent(&board->transform());
    reel1->transform().setParent(&reels->transform());
    hBoard = board->addComponent<Holder>();
    hReels = reels->addComponent<Holder>();
    hReel1 = reel1->addComponent<Holder>();
    hBoard->m_n = 1;
    hReels->m_n = 2;
    hReel1->m_n = 3;
  }
  size_t roots() { return engine.activeScene().roots().size(); }
  // Dereferences the component without a check, so the object must have a Holder.
  static Holder& holderOf(SceneObject& o) { return *o.getComponent<Holder>(); }
  static SceneObject& child(SceneObject& o, const char* path) {
    Transform* t = o.transform().find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->sceneObject();
  }

  Engine engine;
  // These handles are held besides the template's own, so a test can still look at the objects
  // after the template has been dropped.
  Ref<SceneObject> board, reels, reel1;
  Ref<Holder> hBoard, hReels, hReel1;
};

TEST_F(InstantiateTest, CopiesStoredFieldsAndLeavesOthersAtTheirDefaults) {
  buildTree();
  hBoard->m_str = "board";
  hBoard->m_f = 1.5f;
  hBoard->m_v3 = {1, 2, 3};
  hBoard->m_color = {1, 0.5f, 0, 1};
  hBoard->m_kind = SymbolKind::Wild;
  hBoard->m_ints = {4, 5};
  hBoard->m_counts = {{"a", 1}};
  // An empty optional is a value as well and has to arrive empty in the clone.
  hBoard->m_optStr.reset();
  // Set to something other than the default 7, so that copying this field by mistake would show.
  hBoard->m_cache = 99;
  auto tpl = make<Template>(board);

  Ref<SceneObject> clone = instantiate(*tpl);
  Holder& h = holderOf(*clone);
  EXPECT_NE(&h, hBoard.get());
  EXPECT_EQ(h.m_n, 1);
  EXPECT_EQ(h.m_str, "board");
  EXPECT_EQ(h.m_f, 1.5f);
  EXPECT_EQ(h.m_v3, Vector3(1, 2, 3));
  EXPECT_EQ(h.m_color, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(h.m_kind, SymbolKind::Wild);
  EXPECT_EQ(h.m_ints, (Array<int32_t>{4, 5}));
  EXPECT_EQ(h.m_counts, (std::map<std::string, int32_t>{{"a", 1}}));
  EXPECT_FALSE(h.m_optStr.has_value());
  EXPECT_EQ(h.m_cache, 7) << "a field that is not stored keeps its default";
  EXPECT_EQ(holderOf(child(*clone, "Reels/Reel1")).m_n, 3);
}

TEST_F(InstantiateTest, MapsReferencesInsideTheTreeAndKeepsThoseOutside) {
  buildTree();
  auto outside = SceneObject::create("Outside");
  auto outsideHolder = outside->addComponent<Holder>();
  hBoard->m_target = reels;                                // an object inside
  hBoard->m_anchor = Ref<Transform>(&reel1->transform());  // a transform inside
  hBoard->m_peer = hReel1;                                 // a component inside
  hBoard->m_any = outsideHolder;                           // a component outside
  // Mixes an inner object, an outside one, a null and the root itself, so element order and each
  // kind of mapping are checked in one list.
  hBoard->m_list = {reels, outside, nullptr, board};
  hBoard->m_byKind = {{SymbolKind::Wild, reel1}, {SymbolKind::Scatter, outside}};
  hReels->m_peer = hBoard;  // up to the root's component
  auto tpl = make<Template>(board);

  Ref<SceneObject> clone = instantiate(*tpl);
  SceneObject& cReels = child(*clone, "Reels");
  SceneObject& cReel1 = child(*clone, "Reels/Reel1");
  Holder& h = holderOf(*clone);
  // A reference into the original tree becomes a reference to the matching part of the clone,
  // whether it names an object, a transform or a component.
  EXPECT_EQ(h.m_target.get(), &cReels);
  EXPECT_EQ(h.m_anchor.get(), &cReel1.transform());
  EXPECT_EQ(h.m_peer.get(), &holderOf(cReel1));
  // A reference to something outside the tree stays as it is, so clone and original share that
  // target.
  EXPECT_EQ(h.m_any, Ref<Component>(outsideHolder));
  ASSERT_EQ(h.m_list.size(), 4u);
  EXPECT_EQ(h.m_list[0].get(), &cReels);
  EXPECT_EQ(h.m_list[1], outside);
  EXPECT_EQ(h.m_list[2], nullptr);
  EXPECT_EQ(h.m_list[3], clone);
  EXPECT_EQ(h.m_byKind[SymbolKind::Wild].get(), &cReel1);
  EXPECT_EQ(h.m_byKind[SymbolKind::Scatter], outside);
  // The mapping works upwards too: a child's reference to the root's component leads to the
  // clone's root component.
  EXPECT_EQ(holderOf(cReels).m_peer.get(), &h);
  // The original still points at its own tree.
  EXPECT_EQ(hBoard->m_target, reels);
  EXPECT_EQ(hBoard->m_list[0], reels);
}

TEST_F(InstantiateTest, DeepCopiesRecordsOncePerRecord) {
  buildTree();
  auto seven = make<Symbol>();
  seven->m_strName = "Seven";
  seven->m_nValue = 7;
  // A record can refer into the tree as well, and this reference has to be mapped when the record
  // is copied.
  seven->m_anchor = reel1;
  auto cherry = make<Symbol>();
  cherry->m_strName = "Cherry";
  // The same record is listed twice and one entry is null: sharing must survive in the copy and
  // null must stay null.
  hBoard->m_symbols = {seven, seven, cherry, nullptr};
  auto tpl = make<Template>(board);

  Ref<SceneObject> clone = instantiate(*tpl);
  auto& symbols = holderOf(*clone).m_symbols;
  ASSERT_EQ(symbols.size(), 4u);
  EXPECT_NE(symbols[0], seven);
  EXPECT_EQ(symbols[0], symbols[1]) << "a record held twice is copied once";
  EXPECT_EQ(symbols[0]->m_strName, "Seven");
  EXPECT_EQ(symbols[0]->m_nValue, 7);
  EXPECT_EQ(symbols[0]->m_anchor.get(), &child(*clone, "Reels/Reel1"));
  EXPECT_EQ(symbols[2]->m_strName, "Cherry");
  EXPECT_EQ(symbols[3], nullptr);
  // Changing the copied record must leave the original alone, which proves that the two do not
  // share storage.
  symbols[0]->m_strName = "Bar";
  EXPECT_EQ(seven->m_strName, "Seven");
  EXPECT_EQ(seven->m_anchor, reel1);
}

TEST_F(InstantiateTest, CopiesNamesActiveFlagsPlacementAndEnabledFlags) {
  buildTree();
  board->transform().setLocalPosition({1, 2, 3});
  board->transform().setLocalEulerAngles({0, 90, 0});
  board->transform().setLocalScale({2, 2, 2});
  // The cast holds because buildTree creates Reels with a RectTransform.
  auto& rect = static_cast<RectTransform&>(reels->transform());
  rect.setSizeDelta({300, 200});
  rect.setPivot({0, 1});
  reel1->setActive(false);
  hReels->setEnabled(false);
  auto tpl = make<Template>(board);

  Ref<SceneObject> clone = instantiate(*tpl);
  // Only the root's name gets the suffix; the log at the end shows the child still called "Reels".
  EXPECT_EQ(clone->name(), "Board(Clone)");
  EXPECT_EQ(board->name(), "Board");
  EXPECT_EQ(clone->scene(), &engine.activeScene());
  EXPECT_EQ(clone->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(clone->transform().localRotation(), board->transform().localRotation());
  EXPECT_EQ(clone->transform().localScale(), Vector3(2, 2, 2));
  SceneObject& cReels = child(*clone, "Reels");
  auto* cRect = dynamic_cast<RectTransform*>(&cReels.transform());
  ASSERT_NE(cRect, nullptr);
  EXPECT_EQ(cRect->sizeDelta(), Vector2(300, 200));
  EXPECT_EQ(cRect->pivot(), Vector2(0, 1));
  // The enabled flag is copied along with the fields, separately from the active flag of the
  // object.
  EXPECT_FALSE(holderOf(cReels).enabled());
  SceneObject& cReel1 = child(*clone, "Reels/Reel1");
  EXPECT_FALSE(cReel1.activeSelf());
  // Reel1 is inactive: its component does not wake; a disabled component still wakes.
  EXPECT_EQ(scenetest::awakeLog(), (Lines{"Board(Clone):1", "Reels:2"}));
}

TEST_F(InstantiateTest, CreationStepsRunAfterEveryFieldIsSetInTreeOrder) {
  buildTree();
  hBoard->m_target = reel1;
  // One reference points down the tree and one points up, so whichever object wakes first, its
  // target is another part of the clone.
  hReel1->m_target = board;
  auto tpl = make<Template>(board);
  EXPECT_TRUE(scenetest::awakeLog().empty()) << "a template receives no events";

  instantiate(*tpl);
  // A line reads "name:m_n>target". Board wakes first and already sees Reel1, so the whole clone
  // is built and its references are mapped before the first awake. The order runs from parent to
  // child.
  EXPECT_EQ(scenetest::awakeLog(),
            (Lines{"Board(Clone):1>Reel1", "Reels:2", "Reel1:3>Board(Clone)"}));
  // Cloning does not bring the original into the scene.
  EXPECT_EQ(board->scene(), nullptr);
}

TEST_F(InstantiateTest, AnInactiveTemplateGivesAnInactiveCloneThatWakesWhenActivated) {
  buildTree();
  board->setActive(false);
  auto tpl = make<Template>(board);

  Ref<SceneObject> clone = instantiate(*tpl);
  EXPECT_FALSE(clone->activeSelf());
  EXPECT_EQ(clone->scene(), &engine.activeScene());
  engine.tick();
  // Being in the scene and ticked is not enough to wake an inactive clone.
  EXPECT_TRUE(scenetest::awakeLog().empty());
  clone->setActive(true);
  // Activating the root wakes the whole tree at once, without a tick in between.
  EXPECT_EQ(scenetest::awakeLog(), (Lines{"Board(Clone):1", "Reels:2", "Reel1:3"}));
}

TEST_F(InstantiateTest, APlacedCloneUnderAParentKeepsItsLocalPlacement) {
  buildTree();
  board->transform().setLocalPosition({1, 0, 0});
  auto parent = SceneObject::create("Parent");
  parent->transform().setLocalPosition({10, 0, 0});
  auto tpl = make<Template>(board);

  Ref<SceneObject> clone = instantiate(*tpl, &parent->transform());
  EXPECT_EQ(clone->transform().parent(), &parent->transform());
  EXPECT_EQ(clone->transform().localPosition(), Vector3(1, 0, 0));
  // The local x of 1 is kept and the parent adds its 10, so the clone stands at 11.
  EXPECT_EQ(clone->transform().position(), Vector3(11, 0, 0));
  // Parent is the single root: the clone hangs below it and the template is in no scene.
  EXPECT_EQ(roots(), 1u);
}

TEST_F(InstantiateTest, ASceneObjectCanBeTheOriginal) {
  auto parent = SceneObject::create("Parent");
  parent->transform().setLocalPosition({10, 0, 0});
  auto item = SceneObject::create("Item");
  item->transform().setParent(&parent->transform(), false);
  item->transform().setLocalPosition({1, 0, 0});
  auto h = item->addComponent<Holder>();
  h->m_target = item;
  h->m_n = 4;
  // The original's component woke when it was added to an active object; its line must not mix
  // with the clone's.
  scenetest::awakeLog().clear();

  Ref<SceneObject> clone = instantiate(*item);
  EXPECT_EQ(clone->transform().parent(), nullptr);
  // The original stood at 10 + 1 = 11 under its parent. The clone has no parent, so its own
  // position has to take the full 11.
  EXPECT_EQ(clone->transform().position(), Vector3(11, 0, 0)) << "keeps its world placement";
  EXPECT_EQ(holderOf(*clone).m_target, clone);
  EXPECT_EQ(scenetest::awakeLog(), (Lines{"Item(Clone):4>Item(Clone)"}));
}

TEST_F(InstantiateTest, AComponentWithoutDefaultInstancesRefusesTheWholeClone) {
  buildTree();
  // Attached by hand because this component is constructed with an argument, whereas addComponent
  // in these tests is called without any.
  reel1->attach(Ref<Component>(new scenetest::NoDefault(1)), 0);
  auto tpl = make<Template>(board);
  const size_t before = roots();
  try {
    instantiate(*tpl);
    FAIL() << "expected an InstantiateError";
  } catch (const InstantiateError& e) {
    EXPECT_NE(std::string(e.what()).find("Test.NoDefault on 'Reel1'"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(roots(), before);
  // The failing component sits on the last object of the tree, yet Board and Reels have not woken
  // either: the clone is refused before any awake runs.
  EXPECT_TRUE(scenetest::awakeLog().empty());
}

TEST_F(InstantiateTest, DroppingATemplateDestroysItsTree) {
  buildTree();
  hReel1->m_peer = hBoard;  // references between the parts must not keep them alive
  hBoard->m_peer = hReel1;
  auto tpl = make<Template>(board);
  // Drops the template's hold on the tree. The fixture's handles keep the memory readable but do
  // not stop the destruction.
  tpl.reset();
  EXPECT_TRUE(board->destroyed());
  EXPECT_TRUE(hReel1->destroyed());
  // Destruction also clears the references between components, which breaks the cycle made above.
  EXPECT_EQ(hBoard->m_peer, nullptr);
  EXPECT_EQ(board->transform().childCount(), 0);
}

TEST_F(InstantiateTest, ATemplateNeedsADetachedRoot) {
  auto placed = SceneObject::create("Placed");
  // An object that already stands in a scene is refused when the template is made.
  EXPECT_THROW(make<Template>(placed), std::invalid_argument);
}

// The class-wide operation scripts call, driven through the class description.
class ObjectArgs : public CallArgs {
 public:
  explicit ObjectArgs(std::vector<Object*> objects) : objects_(std::move(objects)) {}
  int count() const override { return static_cast<int>(objects_.size()); }
  bool isNil(int i) const override { return objects_[static_cast<size_t>(i)] == nullptr; }
  // The tests pass only objects, so the value readers throw: a call that reads an argument as
  // anything else fails visibly.
  bool getBool(int) override { throw std::logic_error("not a flag"); }
  int32_t getInt32(int) override { throw std::logic_error("not a number"); }
  int64_t getInt64(int) override { throw std::logic_error("not a number"); }
  double getNumber(int) override { throw std::logic_error("not a number"); }
  std::string_view getString(int) override { throw std::logic_error("not a text"); }
  Object* getObject(int i, const ClassDesc& cls) override {
    Object* o = objects_[static_cast<size_t>(i)];
    // A null is let through, because a missing parent is a valid argument; any other object must
    // derive from the requested class.
    if (o && !o->classDesc().derivesFrom(cls)) throw std::invalid_argument("wrong class");
    return o;
  }
  void read(int, const TypeDesc&, void*) override { throw std::logic_error("not supported"); }

 private:
  std::vector<Object*> objects_;
};

// Keeps an object result and ignores the other kinds, since the operation under test returns a
// scene object.
class ObjectResult : public CallResult {
 public:
  Ref<Object> value;
  void setNil() override { value.reset(); }
  void setBool(bool) override {}
  void setInt32(int32_t) override {}
  void setInt64(int64_t) override {}
  void setNumber(double) override {}
  void setString(std::string_view) override {}
  // Takes a Ref, so the result is held after the call has returned.
  void setObject(Object* v) override { value = Ref<Object>(v); }
  void write(const TypeDesc&, const void*) override {}
};

TEST_F(InstantiateTest, ScriptsInstantiateTemplatesAndObjectsThroughTheClassDescription) {
  buildTree();
  auto tpl = make<Template>(board);
  auto parent = SceneObject::create("Parent");
  const OperationDesc* op = SceneObject::staticClass().findOperation("Instantiate");
  ASSERT_NE(op, nullptr);
  EXPECT_TRUE(op->isStatic);
  // Picks the first overload whose parameter count matches and whose classes accept the arguments;
  // a null argument fits any class. The operation is static, so invoke gets a null instance.
  auto call = [&](std::vector<Object*> args) -> Ref<SceneObject> {
    for (const Overload& o : op->overloads) {
      if (o.params.size() != args.size()) continue;
      bool fits = true;
      for (size_t i = 0; i < args.size(); ++i)
        fits = fits && (!args[i] || args[i]->classDesc().derivesFrom(*o.params[i]->cls()));
      if (!fits) continue;
      ObjectArgs in(args);
      ObjectResult out;
      o.invoke(nullptr, in, out);
      return cast<SceneObject>(out.value);
    }
    ADD_FAILURE() << "no overload fits";
    return nullptr;
  };
  Ref<SceneObject> a = call({tpl.get()});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "Board(Clone)");
  EXPECT_EQ(a->transform().parent(), nullptr);
  Ref<SceneObject> b = call({tpl.get(), &parent->transform()});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->transform().parent(), &parent->transform());
  // The first argument is now a scene object instead of a template, so the same parameter count
  // leads to a different overload. The suffix is added again to a name that already has it.
  Ref<SceneObject> c = call({a.get(), &parent->transform()});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "Board(Clone)(Clone)");
  // The null fits as a parent of any type, so the first argument decides the overload. The clone
  // becomes a root.
  Ref<SceneObject> d = call({a.get(), nullptr});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->transform().parent(), nullptr);
  EXPECT_EQ(op->overloads.size(), 4u);
}

}  // namespace
