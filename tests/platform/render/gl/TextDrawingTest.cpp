// Texts on real frames: glyphs land inside their rectangle, in their colour, placed by alignment.
#include "DrawingFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/text/RichText.h"
#include "platform/render/ui/Text.h"

namespace {

class TextDrawingTest : public DrawingFixture {
 protected:
  TextDrawingTest() {
    camera->backgroundColor = {0, 0, 0, 1};
    canvas = SceneObject::create("Canvas", true);
    canvas->addComponent<platform::render::Canvas>();
  }
  // A text in a rectangle of w x h canvas pixels centred at (x, y) from the screen's centre.
  Ref<platform::render::RichTextUI> text(const char* s, Vector2 centre, Vector2 size,
                                         platform::render::TextAnchor a) {
    auto o = SceneObject::create("Text", true);
    o->transform().setParent(&canvas->transform(), false);
    auto& rt = static_cast<platform::engine::RectTransform&>(o->transform());
    rt.setSizeDelta(size);
    rt.setLocalPosition({centre.x, centre.y, 0});
    auto t = o->addComponent<platform::render::RichTextUI>();
    t->text = s;
    t->fontSize = 14;
    t->alignment = a;
    return t;
  }
  // Lit pixels (any channel above a quarter) inside and outside a screen rectangle.
  void count(int x0, int y0, int x1, int y1, int& inside, int& outside) const {
    inside = outside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const Color c = pixel(x, y);
        if (c.r < 0.25f && c.g < 0.25f && c.b < 0.25f) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
      }
  }
  Ref<SceneObject> canvas;
};

TEST_F(TextDrawingTest, GlyphsLandInsideTheirRectangle) {
  // A rectangle of 40 x 20 pixels at the centre: screen pixels 12..52 by 22..42.
  text("HH", {0, 0}, {40, 20}, platform::render::TextAnchor::MiddleCenter);
  frame();
  int inside = 0, outside = 0;
  count(12, 22, 52, 42, inside, outside);
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(TextDrawingTest, AlignmentPlacesTheLineInTheRectangle) {
  struct Case {
    platform::render::TextAnchor anchor;
    int x0, x1;  // the half of the rectangle the glyphs keep to
  };
  const Case cases[] = {{platform::render::TextAnchor::MiddleLeft, 2, 32},
                        {platform::render::TextAnchor::MiddleRight, 32, 62}};
  for (const Case& c : cases) {
    auto t = text("H", {0, 0}, {60, 30}, c.anchor);
    frame();
    int inside = 0, outside = 0;
    count(c.x0, 17, c.x1, 47, inside, outside);
    EXPECT_GT(inside, 5) << static_cast<int>(c.anchor);
    EXPECT_EQ(outside, 0) << static_cast<int>(c.anchor);
    engine.destroyImmediate(t->sceneObject());
  }
}

TEST_F(TextDrawingTest, ColourTagsColourWhatTheyEnclose) {
  auto t = text("<color=#FF0000>H</color>H", {0, 0}, {60, 30},
                platform::render::TextAnchor::MiddleCenter);
  t->color = {0, 1, 0, 1};
  frame();
  int red = 0, green = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Color c = pixel(x, y);
      if (c.r > 0.5f && c.g < 0.2f && x < 32) ++red;
      if (c.g > 0.5f && c.r < 0.2f && x >= 32) ++green;
      EXPECT_FALSE(c.r > 0.5f && x >= 34) << "red right of the tag at " << x << ", " << y;
    }
  EXPECT_GT(red, 5);
  EXPECT_GT(green, 5);
}

}  // namespace

namespace {

TEST_F(TextDrawingTest, UiTextsFollowTheirOwnLayout) {
  // Two lines: the first in the upper half of the rectangle, the second in the lower half.
  auto o = SceneObject::create("Text", true);
  o->transform().setParent(&canvas->transform(), false);
  static_cast<platform::engine::RectTransform&>(o->transform()).setSizeDelta({60, 40});
  auto t = o->addComponent<platform::render::Text>();
  t->text = "H\nH";
  t->fontSize = 16;
  t->alignment = platform::render::TextAnchor::MiddleCenter;
  frame();
  // The rectangle is screen pixels 2..62 by 12..52; its halves meet at y = 32.
  int upper = 0, lower = 0, rest = 0;
  count(2, 32, 62, 52, upper, rest);
  count(2, 12, 62, 32, lower, rest);
  EXPECT_GT(upper, 5);
  EXPECT_GT(lower, 5);
  int inside = 0, outside = 0;
  count(2, 12, 62, 52, inside, outside);
  EXPECT_EQ(outside, 0) << "nothing outside the rectangle";
}

}  // namespace
