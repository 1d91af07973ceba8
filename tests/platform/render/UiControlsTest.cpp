// Buttons, toggles, scroll views and text layout, driven by scripts and by Host.Engine.Simulate
// through the real pointer stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Simulate.h"
#include "platform/engine/Transform.h"
#include "platform/render/ui/Button.h"
#include "platform/render/ui/Image.h"
#include "platform/render/ui/ScrollRect.h"
#include "platform/render/ui/Text.h"
#include "scripting/GameLuaFixture.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

using Lines = std::vector<std::string>;

class UiControlsTest : public GameLuaFixture {
 protected:
  UiControlsTest() { Simulate::setEnabled(true); }
  ~UiControlsTest() override { Simulate::setEnabled(false); }

  // A UI element of `size` centred at `position` below `parent`, with an image the pointer hits;
  // also the script global of its name.
  Ref<SceneObject> element(const std::string& name, SceneObject* parent, Vector2 position,
                           Vector2 size) {
    auto o = object(name, true);
    if (parent) o->transform().setParent(&parent->transform(), false);
    auto& rt = static_cast<RectTransform&>(o->transform());
    rt.setAnchoredPosition(position);
    rt.setSizeDelta(size);
    o->addComponent<Image>();
    return o;
  }
};

TEST_F(UiControlsTest, AClickCallsTheButtonsListenersInOrderWhileInteractable) {
  element("ok", nullptr, {0, 0}, {4, 2});
  run(R"lua(
    local S = Host.Engine.Simulate
    button = ok:AddComponent(Host.Engine.Button)
    button.onClick:AddListener(function() calls[#calls + 1] = "first" end)
    button.onClick:AddListener(function()
      calls[#calls + 1] = "second"
      -- added during a call: heard from the next click on
      button.onClick:AddListener(function() calls[#calls + 1] = "late" end)
    end)
    function click(x, y) S.PointerMove(x, y) S.PointerDown() S.PointerUp() end
    click(1, 0.5)
  )lua");
  frames();
  EXPECT_EQ(takeCalls(), (Lines{"first", "second"}));
  run("click(1, 0.5)");
  frames();
  EXPECT_EQ(takeCalls(), (Lines{"first", "second", "late"}));
  run("click(10, 10)");  // beside it
  frames();
  EXPECT_EQ(takeCalls(), Lines{});
  run("button.interactable = false click(0, 0)");
  frames();
  EXPECT_EQ(takeCalls(), Lines{});
  // Removing a function takes out each registration of it, and only it.
  run(R"lua(
    button.interactable = true
    button.onClick:RemoveAllListeners()
    local function a() calls[#calls + 1] = "a" end
    button.onClick:AddListener(a)
    button.onClick:AddListener(function() calls[#calls + 1] = "b" end)
    button.onClick:AddListener(a)
    button.onClick:RemoveListener(a)
    button.onClick:RemoveListener(function() end)
    click(0, 0)
  )lua");
  frames();
  EXPECT_EQ(takeCalls(), Lines{"b"});
  run("button.onClick:RemoveAllListeners() click(0, 0)");
  frames();
  EXPECT_EQ(takeCalls(), Lines{});
  // A listener's error reaches the log of the pointer stage; the app goes on.
  run("button.onClick:AddListener(function() error('broken listener') end) click(0, 0)");
  frames();
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("broken listener"), std::string::npos);
}

TEST_F(UiControlsTest, AToggleFlipsOnClickAndTellsItsListeners) {
  element("sound", nullptr, {0, 0}, {2, 2});
  run(R"lua(
    toggle = sound:AddComponent(Host.Engine.Toggle)
    toggle.onValueChanged:AddListener(function(on) calls[#calls + 1] = tostring(on) end)
    local S = Host.Engine.Simulate
    S.PointerMove(0, 0) S.PointerDown() S.PointerUp()
  )lua");
  frames();
  EXPECT_EQ(takeCalls(), Lines{"true"});
  run("toggle.isOn = true toggle.isOn = false");  // no change, then a change
  EXPECT_EQ(takeCalls(), Lines{"false"});
}

// A 10 x 10 viewport over a 10 x 40 content whose top starts at the viewport's top.
TEST_F(UiControlsTest, DraggingAScrollViewMovesItsNormalizedPositionAndInertiaCarriesOn) {
  auto view = element("view", nullptr, {0, 0}, {10, 10});
  auto content = element("content", view.get(), {0, -15}, {10, 40});
  run(R"lua(
    scroll = view:AddComponent(Host.Engine.ScrollRect)
    scroll.content = content.transform
    scroll.horizontal = false
    function pos() return string.format("%.3f", scroll.verticalNormalizedPosition) end
  )lua");
  auto pos = [&] {
    run("p = pos()");
    return *env.globals().get<std::string>("p");
  };
  EXPECT_EQ(pos(), "1.000");  // at the top
  // Press, then drag up by 15 units in three frames; the content follows the pointer.
  run("Host.Engine.Simulate.PointerMove(0, 0) Host.Engine.Simulate.PointerDown()");
  frames();
  for (float y : {5.0f, 10.0f, 15.0f}) {
    run("Host.Engine.Simulate.PointerMove(3, " + std::to_string(y) + ")");
    frames();
  }
  EXPECT_EQ(pos(), "0.500");                                      // 15 of the 30 hidden units
  EXPECT_FLOAT_EQ(content->transform().localPosition().x, 0.0f);  // not horizontal
  // Released while moving 5 units per frame: it glides on, slowing, and stops at the bottom.
  run("Host.Engine.Simulate.PointerUp()");
  frames();
  const float glided = std::stof(pos());
  EXPECT_LT(glided, 0.5f);
  frames(200);
  EXPECT_EQ(pos(), "0.000");
  run("scroll.verticalNormalizedPosition = 0.25");
  EXPECT_EQ(pos(), "0.250");
  EXPECT_FLOAT_EQ(content->transform().localPosition().y, -15.0f + 22.5f);
  EXPECT_EQ(errors(), Lines{});
}

struct LayoutCase {
  const char* text;
  TextAnchor alignment;
  float width;
  std::vector<std::string> lines;
  std::vector<Vector2> origins;  // of each line
};

// Every code point is 5 wide (font size 10), lines 12 high (line spacing 1.2), in a 40-wide,
// 30-high rectangle at (0, 0).
TEST(TextLayout, LinesBreakAtWordsAndSitWhereTheAlignmentPutsThem) {
  const LayoutCase cases[] = {
      {"hello", TextAnchor::UpperLeft, 40, {"hello"}, {{0, 30}}},
      {"hello", TextAnchor::MiddleCenter, 40, {"hello"}, {{7.5f, 21}}},
      {"hello", TextAnchor::LowerRight, 40, {"hello"}, {{15, 12}}},
      {"one two three", TextAnchor::UpperLeft, 40, {"one two", "three"}, {{0, 30}, {0, 18}}},
      {"a\nb", TextAnchor::UpperRight, 40, {"a", "b"}, {{35, 30}, {35, 18}}},
      {"abcdefghij", TextAnchor::UpperLeft, 40, {"abcdefgh", "ij"}, {{0, 30}, {0, 18}}},
      {"ab cd", TextAnchor::UpperLeft, 0, {"ab cd"}, {{0, 30}}},  // no wrap width
  };
  for (const LayoutCase& c : cases) {
    TextModel in;
    in.text = c.text;
    in.fontSize = 10;
    in.lineSpacing = 1.2f;
    in.alignment = c.alignment;
    in.wrap = c.width > 0;
    const TextLayout out = layoutText(in, {0, 0, c.width ? c.width : 40, 30});
    std::vector<std::string> lines;
    std::vector<Vector2> origins;
    for (const TextLine& l : out.lines) {
      lines.emplace_back(std::string_view(c.text).substr(l.begin, l.end - l.begin));
      origins.push_back(l.origin);
    }
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_EQ(origins, c.origins) << c.text;
  }
}

TEST_F(UiControlsTest, ATextsModelIsReachableFromScripts) {
  element("label", nullptr, {0, 0}, {100, 20});
  run(R"lua(
    local t = label:AddComponent(Host.Engine.Text)
    t.text = "Spin"
    t.fontSize = 20
    t.alignment = Host.Engine.TextAnchor.MiddleCenter
    t.color = Host.Engine.Color(1, 0, 0, 1)
    width = t.preferredWidth
  )lua");
  EXPECT_EQ(*env.globals().get<double>("width"), 40.0);
}

}  // namespace
