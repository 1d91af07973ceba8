/*
 * Loads scenes and templates from JSON and checks either the objects built or the error thrown and
 * that nothing stays behind. The fixture runs an Engine and supplies resolvers that turn asset and
 * builtin paths into two objects it holds. Holder components record their waking in
 * scenetest::awakeLog(), a list shared by the tests, so it is cleared before a load whose waking
 * is checked. Refused files come from one table, whose rows either add a fault to the text built
 * by board() and reels() or bring a whole text of their own. A parameterised test loads each row
 * and looks for its message fragment, and a separate test loads the base without a fault.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneTestTypes.h"

using namespace platform::engine;
using scenetest::Holder;
using scenetest::SymbolKind;

namespace {

using Lines = std::vector<std::string>;
// Ends in a slash, so file names are simply appended. Error messages begin with the path as it was
// passed in, which ARefusedFileNamesItsPath compares in full.
const std::string kFixtures = std::string(SPINORA_TEST_FIXTURES) + "/scenes/";

// The resolvers capture this, so they must not be used after the fixture is gone.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    // Entries left by an earlier test in the same process would otherwise show up in the
    // comparisons.
    scenetest::awakeLog().clear();
    // Created detached, so the template's root does not count among the roots of the active scene,
    // which tests expect to be empty or of an exact size.
    coin = make<Template>(SceneObject::createDetached("CoinAsset"));
    sprite = make<scenetest::Texture>();
    // Covers three outcomes: an object, an exception and null. The loader has to turn the last two
    // into its own errors, "damaged entry" with the asset path before it and "was not found". The
    // expected class is ignored here, so the loader itself must notice that Prefabs/Coin.json is
    // no Texture.
    resolvers.asset = [this](std::string_view path, const ClassDesc&) -> Ref<Object> {
      if (path == "Prefabs/Coin.json") return coin;
      if (path == "Broken.json") throw std::runtime_error("damaged entry");
      return nullptr;
    };
    resolvers.builtin = [this](std::string_view path, const ClassDesc&) -> Ref<Object> {
      return path == "Default-Sprite" ? Ref<Object>(sprite) : nullptr;
    };
  }
  // The path must name an object that carries a Holder. What comes back is the live component and
  // not a copy, so its address can be compared with the references other components hold.
  static Holder& holderOf(const char* path) {
    SceneObject* o = SceneObject::find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<Holder>();
  }

  // Declared first and therefore destroyed last: the resolvers, the sprite and the template are
  // let go while the engine still exists.
  Engine engine;
  Ref<Template> coin;
  Ref<scenetest::Texture> sprite;
  SceneResolvers resolvers;
};

TEST_F(SceneLoaderTest, AGoodSceneLoadsWithEveryKindOfValueAndWakesInTreeOrder) {
  auto roots = loadSceneFile(kFixtures + "good.json", engine.activeScene(), resolvers);
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(engine.activeScene().roots().size(), 2u);
  // Reel1 is inactive; Reel2's disabled component still wakes.
  EXPECT_EQ(scenetest::awakeLog(), (Lines{"Board:1>Reel1", "Reel2:4>Board", "Hud:5"}));

  SceneObject* board = SceneObject::find("Board");
  SceneObject* reels = SceneObject::find("Board/Reels");
  // The lookup by path also finds inactive objects; Reel1 is one.
  SceneObject* reel1 = SceneObject::find("Board/Reels/Reel1");
  ASSERT_TRUE(board && reels && reel1);
  EXPECT_EQ(board->transform().localPosition(), Vector3(1, 2, 3));
  // Compared with a tolerance because the angle is read back from a rotation, which costs some
  // rounding.
  EXPECT_NEAR(board->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(board->transform().localScale(), Vector3(2, 2, 2));
  // transform() gives the base type, so the cast shows that the file's rectangle values produced a
  // RectTransform and not a plain Transform.
  auto* rect = dynamic_cast<RectTransform*>(&reels->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta(), Vector2(300, 200));
  EXPECT_EQ(rect->pivot(), Vector2(0, 1));
  EXPECT_FALSE(reel1->activeSelf());

  const Holder& h = holderOf("Board");
  EXPECT_EQ(h.m_n, 1);
  // This is 2^53 + 1, the first whole number a double cannot hold. Read through a double it would
  // become 9007199254740992, so the loader must keep integers as integers.
  EXPECT_EQ(h.m_big, 9007199254740993);
  EXPECT_EQ(h.m_f, 0.5f);
  EXPECT_EQ(h.m_d, 2.25);
  EXPECT_TRUE(h.m_b);
  EXPECT_EQ(h.m_str, "board");
  EXPECT_FALSE(h.m_optStr.has_value());
  EXPECT_EQ(h.m_v2, Vector2(1, 2));
  EXPECT_EQ(h.m_v3, Vector3(1, 9, 3)) << "a component left out keeps its default";
  EXPECT_EQ(h.m_q.w, 1.0f);
  EXPECT_EQ(h.m_color, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(h.m_rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(h.m_kind, SymbolKind::Wild);
  EXPECT_EQ(h.m_bytes, (Bytes{0, 127, 255}));
  EXPECT_EQ(h.m_target.get(), reel1);
  EXPECT_EQ(h.m_anchor.get(), &reel1->transform()) << "an object where a Transform is expected";
  EXPECT_EQ(h.m_peer.get(), reel1->getComponent<Holder>());
  EXPECT_EQ(h.m_any.get(), reel1->getComponent<Holder>());
  ASSERT_EQ(h.m_list.size(), 3u);
  EXPECT_EQ(h.m_list[0].get(), reels);
  // A null element keeps its place, so the list still has three entries and later indexes do not
  // shift. The same holds for m_symbols below.
  EXPECT_EQ(h.m_list[1], nullptr);
  EXPECT_EQ(h.m_list[2].get(), reel1) << "a component where an object is expected gives its object";
  EXPECT_EQ(h.m_ints, (Array<int32_t>{1, 2, -3}));
  ASSERT_EQ(h.m_symbols.size(), 2u);
  EXPECT_EQ(h.m_symbols[0]->m_strName, "Seven");
  EXPECT_EQ(h.m_symbols[0]->m_nValue, 7);
  EXPECT_EQ(h.m_symbols[0]->m_anchor.get(), reel1);
  EXPECT_EQ(h.m_symbols[1], nullptr);
  EXPECT_EQ(h.m_counts, (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
  ASSERT_EQ(h.m_byKind.size(), 2u);
  EXPECT_EQ(h.m_byKind.at(SymbolKind::Wild).get(), reels);
  EXPECT_EQ(h.m_byKind.at(SymbolKind::Scatter).get(), reel1);
  // The field refers to the very object the resolver returned, not to a copy.
  EXPECT_EQ(h.m_template, coin);
  EXPECT_EQ(h.m_texture, sprite);
  // m_cache is not a stored field, and a file that names it is refused, so this 7 cannot have been
  // read from the scene.
  EXPECT_EQ(h.m_cache, 7);

  EXPECT_EQ(holderOf("Board/Reels/Reel1").m_kind, SymbolKind::Scatter);
  EXPECT_FALSE(holderOf("Board/Reels/Reel2").enabled());
  // Ids are shared by the whole file, not by one root.
  EXPECT_EQ(holderOf("Hud").m_peer.get(), &h) << "a reference into another root";
  EXPECT_NE(SceneObject::find("Board/Reels/Reel2")->getComponent<scenetest::Other>(), nullptr);
}

TEST_F(SceneLoaderTest, ATemplateStaysOutsideTheSceneUntilInstantiated) {
  Ref<Template> tpl = loadTemplateFile(kFixtures + "coin.template.json", resolvers);
  EXPECT_EQ(tpl->name(), "Coin");
  EXPECT_EQ(tpl->root().scene(), nullptr);
  EXPECT_FALSE(tpl->root().activeSelf());
  EXPECT_TRUE(engine.activeScene().roots().empty());

  Ref<SceneObject> clone = instantiate(*tpl);
  // Runs a frame, so that the empty log below cannot be put down to waking that was merely put off
  // until the next tick.
  engine.tick();
  EXPECT_TRUE(scenetest::awakeLog().empty()) << "the template is inactive, so is its clone";
  clone->setActive(true);
  // Activating the root wakes the whole clone at once, parent before child, without another tick.
  EXPECT_EQ(scenetest::awakeLog(), (Lines{"Coin(Clone):7>Shine", "Shine:8"}));
  Holder* root = clone->getComponent<Holder>();
  Holder* shine = clone->transform().find("Shine")->sceneObject()->getComponent<Holder>();
  // References between parts of the template now join the matching parts of the clone; they do not
  // lead back into the template.
  EXPECT_EQ(shine->m_peer.get(), root);
  EXPECT_EQ(root->m_target.get(), shine->sceneObject());
}

// A plain TEST, because the SceneLoaderTest fixture would start an Engine. The text needs no
// assets, so no resolvers are passed.
TEST(SceneLoaderWithoutEngine, ATemplateLoadsWithoutARunningEngine) {
  Ref<Template> tpl = loadTemplateText(
      R"({"root": {"name": "Solo", "components": [{"class": "Test.Holder", "fields": {"m_n": 2}}]}})",
      "solo.json");
  EXPECT_EQ(tpl->root().getComponent<Holder>()->m_n, 2);
  Ref<SceneObject> clone = instantiate(*tpl);
  EXPECT_EQ(clone->scene(), nullptr) << "no engine: the clone stays outside every scene";
  // No scene holds this clone, so the test has to end it itself.
  clone->destroyDetached();
}

// The object Board with a child Reels (id 3) that carries a Holder (id 4) with `fields` added to
// its own, `objectKeys` added to the object and `components` after the Holder. The Holders of Board
// and Reels refer to each other, so that a refused file that leaked its parts would be seen by the
// leak checker.
std::string board(std::string_view fields, std::string_view objectKeys = "",
                  std::string_view components = "") {
  // Ids 1 to 4 are taken by this base: Board, its Holder, Reels and its Holder. Rows that need a
  // free id use 5, those that want a clash use 1 or 2, and 99 belongs to nothing.
  std::string s = R"({"name": "Board", "id": 1, "components": [{"class": "Test.Holder", "id": 2,
      "fields": {"m_peer": {"ref": 4}, "m_target": {"ref": 3}}}],
      "children": [{"name": "Reels", "id": 3)";
  // objectKeys must bring its own leading comma, as in ', "active": "yes"'. For fields and
  // components the comma is added here, and only when they are not empty, so the base stays valid
  // JSON.
  s += objectKeys;
  s += R"(, "components": [{"class": "Test.Holder", "id": 4, "fields": {"m_any": {"ref": 2})";
  if (!fields.empty()) s += ", " + std::string(fields);
  s += "}}";
  // Added components follow the Holder, which is element 0, so messages about the first of them
  // speak of components[1].
  if (!components.empty()) s += ", " + std::string(components);
  s += "]}]}";
  return s;
}
// A scene file of that one object.
std::string reels(std::string_view fields, std::string_view objectKeys = "",
                  std::string_view components = "") {
  return R"({"objects": [)" + board(fields, objectKeys, components) + "]}";
}

// kind also becomes the test's name once its punctuation is replaced, so two rows must still
// differ after that.
struct BadFile {
  const char* kind;
  std::string text;
  std::string expected;  // a fragment of the message after "bad.json: "
};

// GoogleTest finds this function through the namespace of BadFile, so it has to stay beside the
// type; otherwise failures would show the struct in a generic form.
void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.kind;
}

// The table is built on the first call, so it is ready whenever the test registration asks for it.
// Fragments may leave out the start of a message, but where "Board/Reels" is given they also check
// that the error names the right object.
const std::vector<BadFile>& badFiles() {
  // Positions in the JSON count from 1: the second comma after "Board" is character 31. The number
  // rows lie outside their types: int32 ends at 2147483647 and begins at -2147483648, so
  // 3000000000 and -2147483649 do not fit; 18446744073709551615 is 2^64 - 1, beyond int64; 1e300
  // fits a double but not a float. Values inside lists, maps and records must be reported with
  // their full path, such as m_symbols[1].m_nValue, where element 0 is good and only element 1 is
  // wrong.
  static const std::vector<BadFile> cases = {
      {"invalid JSON", R"({"objects": [{"name": "Board",, }]})",
       "invalid JSON at line 1, column 31"},
      {"invalid JSON on a later line",
       "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}]}", "invalid JSON at line 3"},
      {"not an object", "[1, 2]", "expected a JSON object, got an array"},
      {"unknown top-level key", R"({"objects": [], "extra": 1})", R"(unknown key "extra")"},
      {"a template given as a scene", R"({"root": {"name": "A"}})", R"(unknown key "root")"},
      {"unknown object key", reels("", R"(, "colour": 1)"), R"(Board/Reels: unknown key "colour")"},
      {"flag of the wrong kind", reels("", R"(, "active": "yes")"),
       R"(Board/Reels: "active": expected a boolean, got "yes")"},
      {"size without a rectangle transform", reels("", R"(, "transform": {"size": [1, 2]})"),
       "Board/Reels: transform.size: needs a rectangle transform"},
      {"transform value of the wrong kind", reels("", R"(, "transform": {"position": "up"})"),
       R"(Board/Reels: transform.position: expected Vector3, got "up")"},
      {"unknown class", reels("", "", R"({"class": "Test.Nope"})"),
       R"(Board/Reels: components[1]: unknown class "Test.Nope")"},
      {"a record class", reels("", "", R"({"class": "Test.Symbol"})"),
       "Board/Reels: components[1]: Test.Symbol is not a component class"},
      {"a scene object class", reels("", "", R"({"class": "Engine.SceneObject"})"),
       "Engine.SceneObject is not a component class"},
      {"a transform as a component", reels("", "", R"({"class": "Engine.Transform"})"),
       R"(the transform is given by the object's "transform" key)"},
      {"a class without default instances", reels("", "", R"({"class": "Test.NoDefault"})"),
       "Test.NoDefault has no default instances"},
      {"unknown component key", reels("", "", R"({"class": "Test.Other", "feilds": {}})"),
       R"(Board/Reels: Test.Other: unknown key "feilds")"},
      {"unknown field", reels(R"("m_bogus": 1)"),
       "Board/Reels: Test.Holder.m_bogus: unknown field"},
      {"unknown field of a base-less class",
       reels("", "", R"({"class": "Test.Other", "fields": {"m_n": 1}})"),
       "Board/Reels: Test.Other.m_n: unknown field"},
      {"a field that is not stored", reels(R"("m_cache": 1)"),
       "Test.Holder.m_cache: not a stored field"},
      {"a field given twice", reels(R"("m_n": 1, "m_n": 2)"), "Test.Holder.m_n: field given twice"},
      {"text for int32", reels(R"("m_n": "three")"),
       R"(Board/Reels: Test.Holder.m_n: expected int32, got "three")"},
      {"fraction for int32", reels(R"("m_n": 2.5)"), "Test.Holder.m_n: expected int32, got 2.5"},
      {"int32 too large", reels(R"("m_n": 3000000000)"),
       "Test.Holder.m_n: expected int32, got 3000000000 (out of range)"},
      {"int32 too small", reels(R"("m_n": -2147483649)"), "got -2147483649 (out of range)"},
      {"int64 too large", reels(R"("m_big": 18446744073709551615)"),
       "Test.Holder.m_big: expected int64, got 18446744073709551615 (out of range)"},
      {"number for a flag", reels(R"("m_b": 1)"), "Test.Holder.m_b: expected boolean, got 1"},
      {"float out of range", reels(R"("m_f": 1e300)"),
       "Test.Holder.m_f: expected float, got 1e+300 (out of range)"},
      {"null for a text", reels(R"("m_str": null)"),
       "Test.Holder.m_str: expected string, got null"},
      {"unknown enumeration name", reels(R"("m_kind": "Purple")"),
       R"(Test.Holder.m_kind: expected Test.Kind, got "Purple" (not a name of Test.Kind))"},
      {"enumeration number out of range", reels(R"("m_kind": 1e10)"),
       "Test.Holder.m_kind: expected Test.Kind, got 1e+10 (out of range)"},
      {"vector of the wrong length", reels(R"("m_v3": [1, 2])"),
       "Test.Holder.m_v3: expected Vector3 as 3 numbers, got an array of 2"},
      {"vector with an unknown component", reels(R"("m_v2": {"x": 1, "q": 2})"),
       R"(Test.Holder.m_v2: Vector2 has no component "q")"},
      {"colour with a text", reels(R"("m_color": [1, "red", 0])"),
       R"(Test.Holder.m_color: expected Color, element 1 is "red")"},
      {"bytes out of range", reels(R"("m_bytes": [1, 256])"),
       "Test.Holder.m_bytes: expected bytes (integers 0 to 255), got 256"},
      {"a number for a list", reels(R"("m_ints": 3)"),
       "Test.Holder.m_ints: expected int32[], got 3"},
      {"a wrong list element", reels(R"("m_ints": [1, "2"])"),
       R"(Test.Holder.m_ints[1]: expected int32, got "2")"},
      {"a wrong map key", reels(R"("m_byKind": {"Purple": null})"),
       R"(Test.Holder.m_byKind["Purple"]: expected a key of type Test.Kind, got "Purple")"},
      {"a wrong map value", reels(R"("m_counts": {"a": 1, "b": "x"})"),
       R"(Test.Holder.m_counts["b"]: expected int32, got "x")"},
      {"a wrong record field value", reels(R"("m_symbols": [{"m_nValue": 1}, {"m_nValue": true}])"),
       "Test.Holder.m_symbols[1].m_nValue: expected int32, got true"},
      {"an unknown record field", reels(R"("m_symbols": [{"m_colour": 1}])"),
       "Test.Holder.m_symbols[0].m_colour: unknown field"},
      {"a record of the wrong kind", reels(R"("m_symbols": ["Seven"])"),
       R"(Test.Holder.m_symbols[0]: expected Test.Symbol, got "Seven")"},
      {"a number for a reference", reels(R"("m_list": [{"ref": 1}, 5])"),
       R"(Test.Holder.m_list[1]: expected Engine.SceneObject as {"ref": id})"},
      {"a malformed reference", reels(R"("m_target": {"id": 1})"),
       R"(Test.Holder.m_target: expected {"ref": id}, {"asset": path} or {"builtin": path}, got the key "id")"},
      {"a dangling reference", reels(R"("m_target": {"ref": 99})"),
       R"(Board/Reels: Test.Holder.m_target: dangling reference {"ref": 99})"},
      {"an object where a component is expected", reels(R"("m_peer": {"ref": 3})"),
       "Test.Holder.m_peer: expected Test.Holder, got the scene object Board/Reels (id 3)"},
      {"a component of the wrong class",
       reels(R"("m_peer": {"ref": 5})", "", R"({"class": "Test.Other", "id": 5})"),
       "Test.Holder.m_peer: expected Test.Holder, got Test.Other (id 5 at Board/Reels)"},
      {"a duplicate object id", reels("", R"(, "children": [{"name": "Reel1", "id": 1}])"),
       "Board/Reels/Reel1: id 1 is given twice (first at Board)"},
      {"a duplicate component id", reels("", "", R"({"class": "Test.Other", "id": 2})"),
       "Board/Reels: Test.Other: id 2 is given twice (first at Board)"},
      {"an asset that is not found", reels(R"("m_template": {"asset": "Missing.json"})"),
       R"(Test.Holder.m_template: asset "Missing.json" was not found)"},
      {"an asset whose resolver fails", reels(R"("m_template": {"asset": "Broken.json"})"),
       R"(Test.Holder.m_template: asset "Broken.json": damaged entry)"},
      {"an asset of the wrong class", reels(R"("m_texture": {"asset": "Prefabs/Coin.json"})"),
       R"(Test.Holder.m_texture: asset "Prefabs/Coin.json" is a Engine.Template, expected Test.Texture)"},
      {"a built-in resource that is not found", reels(R"("m_texture": {"builtin": "Nothing"})"),
       R"(Test.Holder.m_texture: builtin "Nothing" was not found)"},
  };
  return cases;
}

// Joins the fixture with the row as parameter, so every bad file meets a new Engine and new
// resolvers.
class BadSceneFileTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFileTest, IsRefusedWithOneErrorAndLeavesTheSceneUnchanged) {
  const BadFile& bad = GetParam();
  // With one object already present, the check on the root count would notice a refused load that
  // empties the scene as well as one that adds to it.
  auto before = SceneObject::create("Existing");
  const size_t roots = engine.activeScene().roots().size();
  scenetest::awakeLog().clear();
  // Captures the log during the load: the refusal must arrive as an exception only, and the count
  // below shows that no error was logged besides.
  LogCapture log;
  try {
    loadSceneText(bad.text, "bad.json", engine.activeScene(), resolvers);
    // FAIL() leaves the test function, so the checks after the try block run only once the file
    // has been refused.
    FAIL() << bad.kind << ": accepted";
  } catch (const SceneFileError& e) {
    const std::string msg = e.what();
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(msg.rfind("bad.json: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(bad.expected), std::string::npos)
        << bad.kind << "\n  message:  " << msg << "\n  expected: " << bad.expected;
  }
  EXPECT_EQ(engine.activeScene().roots().size(), roots);
  // The fault in these rows often lies in the child Reels, so Board may already have been built
  // when it is found; it still must not be reachable.
  EXPECT_EQ(SceneObject::find("Board"), nullptr);
  EXPECT_TRUE(scenetest::awakeLog().empty());
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
  // Runs one more frame, where anything the refused load had left queued would come to light.
  engine.tick();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadSceneFileTest, ::testing::ValuesIn(badFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           // Test names may hold only letters, digits and underscores, so "int32
                           // too large" becomes "int32_too_large".
                           std::string name;
                           for (const char* c = info.param.kind; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST_F(SceneLoaderTest, TheBaseOfTheBadFilesIsItselfGood) {
  // Guards the table above: each of its files fails for the reason it names, not for the base.
  // Loaded as a template, whose end lets go of the Holders' references to each other.
  Ref<Template> tpl = loadTemplateText(R"({"root": )" + board("") + "}", "base.json", resolvers);
  // The base's two references cross: Board's m_peer names id 4, which is defined further down, and
  // the child's m_any names id 2 above it.
  Holder* root = tpl->root().getComponent<Holder>();
  Holder* child = tpl->root().transform().find("Reels")->sceneObject()->getComponent<Holder>();
  EXPECT_EQ(root->m_peer.get(), child);
  EXPECT_EQ(child->m_any.get(), root);
}

// A missing resolver is told apart from one that returns null: the message says "cannot be
// resolved" here, but "was not found" in the table.
TEST_F(SceneLoaderTest, ABuiltinWithoutAResolverIsRefused) {
  try {
    // Only the builtin resolver is taken away; Default-Sprite would be found with the fixture's
    // own.
    loadSceneText(reels(R"("m_texture": {"builtin": "Default-Sprite"})"), "bad.json",
                  engine.activeScene(), SceneResolvers{resolvers.asset, nullptr});
    FAIL() << "accepted";
  } catch (const SceneFileError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  R"(Test.Holder.m_texture: builtin "Default-Sprite" cannot be resolved)"),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(SceneLoaderTest, ARefusedFileNamesItsPath) {
  const std::string path = kFixtures + "bad_enum.json";
  try {
    loadSceneFile(path, engine.activeScene(), resolvers);
    FAIL() << "accepted";
  } catch (const SceneFileError& e) {
    // The whole message is compared, so nothing may come before the path or after the reason.
    EXPECT_EQ(std::string(e.what()), path + R"(: Board/Reels: Test.Holder.m_kind: expected )" +
                                         R"(Test.Kind, got "Purple" (not a name of Test.Kind))");
  }
  EXPECT_TRUE(engine.activeScene().roots().empty());
  // A file that cannot be opened is reported with the same exception type as one with bad content,
  // so callers need a single handler; the template loader keeps to this too.
  EXPECT_THROW(loadSceneFile(kFixtures + "missing.json", engine.activeScene()), SceneFileError);
  EXPECT_THROW(loadTemplateText(R"({"root": 1})", "t.json"), SceneFileError);
}

}  // namespace
