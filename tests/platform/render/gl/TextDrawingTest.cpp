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

namespace {

// The UI text and the canvas rich text are one text model with one layout: the same string, size,
// alignment and rectangle give the same lines and the same pixels, wrapping included.
TEST_F(TextDrawingTest, AUiTextAndACanvasRichTextLayOutAndDrawAlike) {
  const char* s = "HI HIH\nI";  // wraps in 30 pixels at size 12: "HI", "HIH", "I"
  const auto place = [&](platform::engine::Component& c) {
    auto& rt = static_cast<platform::engine::RectTransform&>(c.sceneObject()->transform());
    rt.setParent(&canvas->transform(), false);
    rt.setSizeDelta({30, 50});
  };
  const auto frameOf = [&](platform::render::TextModel& model) {
    model.text = s;
    model.fontSize = 12;
    model.alignment = platform::render::TextAnchor::LowerRight;
    frame();
    std::vector<Color> pixels;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  };
  // Advances that differ by letter, so that a different line breaking would show.
  const platform::render::TextAdvance advance = [](std::string_view t, size_t at) {
    return t[at] == 'I' ? 4.0f : 9.0f;
  };
  const auto linesOf = [&](const platform::render::TextLayout& l) {
    std::vector<std::pair<std::string, Vector2>> out;
    for (const auto& line : l.lines)
      out.emplace_back(std::string(s).substr(line.begin, line.end - line.begin), line.origin);
    return out;
  };

  auto ui = SceneObject::create("Text", true)->addComponent<platform::render::Text>();
  place(*ui);
  const std::vector<Color> uiPixels = frameOf(*ui);
  const auto uiLines = linesOf(ui->layout(advance));
  engine.destroyImmediate(ui->sceneObject());

  auto rich = SceneObject::create("Rich", true)->addComponent<platform::render::RichTextUI>();
  place(*rich);
  const std::vector<Color> richPixels = frameOf(*rich);
  const auto richLines = linesOf(rich->layout(advance));

  using Line = std::pair<std::string, Vector2>;
  EXPECT_EQ(uiLines, (std::vector<Line>{{"HI", {2, 11}}, {"HIH", {-7, -1}}, {"I", {11, -13}}}));
  EXPECT_EQ(richLines, uiLines);
  int lit = 0, differing = 0;
  for (size_t i = 0; i < uiPixels.size(); ++i) {
    const Color a = uiPixels[i], b = richPixels[i];
    if (a.r > 0.25f) ++lit;
    if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
  }
  EXPECT_GT(lit, 30) << "the text is drawn";
  EXPECT_EQ(differing, 0);
}

}  // namespace
