// Textures decoded from PNG, sprites and their texture coordinates, sprite sheets and material
// files in bundles, and damaged entries.
#include <gmock/gmock.h>

#include "platform/render/AssetLoaders.h"
#include "platform/render/BundleAssetError.h"
#include "platform/render/BundleAssets.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using namespace platform::engine;
using namespace platform::render;
using platform::assets::Bundle;
using render_test::bundleOf;
using render_test::plainPng;
using render_test::png;
using render_test::text;
using ::testing::HasSubstr;

namespace {

TEST(TextureTest, DecodesPngWithTheBottomRowFirst) {
  // A 3 x 2 image: top row red, bottom row blue; the middle column half transparent.
  const Bytes file = png(3, 2, [](int x, int row) {
    // The alpha of 128 in the middle column gives one value that is neither 0 nor 255, so the
    // check below also covers a byte turned into a fraction, about 0.502.
    const uint8_t a = x == 1 ? 128 : 255;
    return row == 0 ? render_test::Rgba{255, 0, 0, a} : render_test::Rgba{0, 0, 255, a};
  });
  Ref<Texture2D> t = Texture2D::decode("reel", file);
  EXPECT_EQ(t->name(), "reel");
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  ASSERT_EQ(t->pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(t->getPixel(0, 0), (Color{0, 0, 1, 1})) << "y = 0 is the bottom row";
  EXPECT_EQ(t->getPixel(2, 1), (Color{1, 0, 0, 1}));
  EXPECT_NEAR(t->getPixel(1, 1).a, 128 / 255.0f, 1e-6);
  // The raw bytes are four per pixel in the order r, g, b, a and start at the bottom left, here a
  // blue pixel: byte 0 is its red, byte 2 its blue.
  EXPECT_EQ(t->pixels()[0], 0);
  EXPECT_EQ(t->pixels()[2], 255);
  // Valid columns are 0 to 2 and valid rows 0 to 1. One past the end and a negative index both
  // throw instead of wrapping or clamping.
  EXPECT_THROW(t->getPixel(3, 0), std::out_of_range);
  EXPECT_THROW(t->getPixel(0, -1), std::out_of_range);

  // Encoding and decoding again gives the same pixels.
  Ref<Texture2D> again = Texture2D::decode("again", t->encodeToPNG());
  // This holds only if encoding turns the rows back to top first. Otherwise the second decode
  // would swap the red and the blue row.
  EXPECT_EQ(again->pixels(), t->pixels());
}

TEST(TextureTest, BytesThatAreNotAnImageAreRefused) {
  const Bytes good = plainPng(4, 4);
  // The first half of a real PNG still has the right signature, so it gets past a check of the
  // first bytes and has to fail later on.
  Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  for (const Bytes& bad : {Bytes{}, text("not a picture"), truncated}) {
    EXPECT_THROW(Texture2D::decode("bad", bad), ImageDecodeError);
  }
  Ref<Texture2D> t = make<Texture2D>(2, 2);
  // Channels are stored as bytes: 0.5 x 255 = 127.5 is rounded to 128, which is why the value read
  // back below is 128 / 255 and not 0.5.
  t->setPixel(1, 1, Color{1, 0.5f, 0, 1});
  // loadImage reports bad data by returning false, where decode throws. It must not touch the size
  // or the pixels before the new image has been decoded.
  EXPECT_FALSE(t->loadImage(text("nope")));
  EXPECT_EQ(t->width(), 2) << "a failed load keeps the texture";
  EXPECT_EQ(t->getPixel(1, 1), (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_TRUE(t->loadImage(good));
  EXPECT_EQ(t->width(), 4);
  EXPECT_THROW(make<Texture2D>(0, 4), std::invalid_argument);
}

// A PNG whose header declares width x height pixels, with the pixel data of a small image: what
// a 32 KB file asking for 16,000 x 16,000 pixels looks like.
Bytes pngDeclaring(uint32_t width, uint32_t height) {
  Bytes file = plainPng(8, 8);
  // The IHDR chunk's width and height, big-endian, follow the 8-byte signature and the chunk's
  // length and type (stb_image reads PNG without checking chunk checksums).
  for (int i = 0; i < 4; ++i) {
    // The highest byte goes first: 16000 is 0x3E80, so the shifts by 24, 16, 8 and 0 store 00, 00,
    // 3E, 80.
    file[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    file[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  return file;
}

TEST(TextureTest, ImagesBeyondTheSizeLimitAreRefusedFromTheirHeader) {
  // The limit holds for each side and not for the area: 8193 x 8 is a small image, but one side is
  // a single pixel too long. Width and height each get a case of their own.
  for (const auto& [w, h] : {std::pair{16000u, 16000u}, {8193u, 8u}, {8u, 8193u}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    // A try block is used because the message is checked as well as the type. ADD_FAILURE is
    // reached only when decode returns without an error.
    try {
      Texture2D::decode("huge", pngDeclaring(w, h));
      ADD_FAILURE() << "decoded";
    } catch (const ImageDecodeError& e) {
      EXPECT_THAT(e.what(), HasSubstr("the image is " + std::to_string(w) + " x " +
                                      std::to_string(h) + " pixels, more than 8192 on a side"));
    }
  }
  // In a bundle the error names the bundle and the image.
  Ref<Bundle> b = bundleOf({{"Art/huge.png", pngDeclaring(16000, 16000)}}, "art.bundle");
  // Loaded through a bundle, the same failure arrives as a BundleAssetError, which adds the place
  // and keeps the decoder's reason.
  try {
    BundleAssets::of(*b).texture("Art/huge.png");
    ADD_FAILURE() << "loaded";
  } catch (const BundleAssetError& e) {
    EXPECT_THAT(e.what(), HasSubstr("art.bundle"));
    EXPECT_THAT(e.what(), HasSubstr("Art/huge.png"));
    EXPECT_THAT(e.what(), HasSubstr("more than 8192 on a side"));
  }
  // Found by fuzzing: a BMP header that gives no pixels made the texture's constructor throw an
  // error of another kind.
  const unsigned char kEmptyBmp[] = {0x42, 0x4d, 0x3a, 0x7e, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00,
                                     0x16, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x89, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                     0x00, 0xa4, 0x6d, 0x92, 0xfe, 0xff, 0x00, 0x00, 0x00, 0x04,
                                     0xff, 0x7f, 0x00, 0x00, 0x00, 0x00};
  EXPECT_THROW(Texture2D::decode("empty", Bytes(std::begin(kEmptyBmp), std::end(kEmptyBmp))),
               ImageDecodeError);
  // Found by fuzzing: a 16-bit PGM made the decoder write out of bounds. Only PNG and JPEG are
  // decoded.
  const std::string pgm = "P5 2 2 7676\n" + std::string(8, '\x7f');
  EXPECT_THROW(Texture2D::decode("pgm", text(pgm)), ImageDecodeError);
  // Found by fuzzing: a PNG chunk declaring a gigabyte in a file of a hundred bytes was
  // allocated before it was read. It is refused from the chunk's header.
  Bytes longChunk = plainPng(4, 4);
  // 8 bytes of signature, then 12 for the IHDR chunk's length, type and checksum and 13 for its
  // data, give 33: the first byte of the next chunk's length.
  const size_t idat = 8 + 12 + 13;  // after the signature and the IHDR chunk
  // The length is big-endian, so changing its first byte to 0x3f declares at least 0x3f000000
  // bytes, about 1.06 billion.
  longChunk[idat] = 0x3f;
  try {
    Texture2D::decode("long", longChunk);
    ADD_FAILURE() << "decoded";
  } catch (const ImageDecodeError& e) {
    EXPECT_STREQ(e.what(), "a PNG chunk is cut short");
  }
  // The limit itself is allowed: 8192 passes and 8193 does not. The constructor keeps the same
  // limit as the decoder but throws std::invalid_argument.
  EXPECT_EQ(Texture2D::decode("widest", plainPng(8192, 1))->width(), 8192);
  EXPECT_THROW(make<Texture2D>(8193, 1), std::invalid_argument);
}

TEST(SpriteTest, RectanglePivotCoordinatesAndSize) {
  Ref<Texture2D> tex = make<Texture2D>(256, 128);
  // The rectangle is x, y, width, height in pixels, the pivot is a fraction of that rectangle, and
  // the last number is pixels per unit.
  Ref<Sprite> s = make<Sprite>("gold", tex, Rect{64, 32, 64, 32}, Vector2{0.5f, 0.25f}, 32.0f);
  EXPECT_EQ(s->rect(), (Rect{64, 32, 64, 32}));
  EXPECT_EQ(s->textureRect(), s->rect());
  // 0.5 x 64 = 32 and 0.25 x 32 = 8, counted from the rectangle's own corner and not from the
  // texture's.
  EXPECT_EQ(s->pivot(), Vector2(32, 8)) << "pivot in pixels of the rectangle";
  EXPECT_EQ(s->normalizedPivot(), Vector2(0.5f, 0.25f));
  // Each side is divided by the texture's: 64 / 256 and 32 / 128 are both 0.25, for the position
  // as for the size.
  EXPECT_EQ(s->uvRect(), (Rect{0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(s->bounds().size(), Vector3(2, 1, 0));
  // The pivot is the origin of the bounds. With 64 x 32 pixels at 32 per unit the sprite is 2 x 1,
  // and a pivot a quarter of the way up puts y from -0.25 to 0.75, so the centre is at 0.25.
  EXPECT_EQ(s->bounds().center, Vector3(0, 0.25f, 0));
  EXPECT_EQ(Sprite::create(tex, Rect{0, 0, 256, 128})->pixelsPerUnit(), 100.0f);

  // 200 + 64 = 264 goes past the width of 256. A rectangle has to lie wholly inside the texture,
  // with no negative start.
  EXPECT_THROW(make<Sprite>("out", tex, Rect{200, 0, 64, 64}), std::invalid_argument);
  EXPECT_THROW(make<Sprite>("neg", tex, Rect{-1, 0, 4, 4}), std::invalid_argument);
  // Sizes in units are pixels divided by this number, so zero is refused when the sprite is made.
  EXPECT_THROW(make<Sprite>("ppu", tex, Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f}, 0.0f),
               std::invalid_argument);
  // A sprite may exist with a name and no texture. uvRect() then gives an empty rectangle, as
  // there is no texture size to divide by.
  Sprite named("only a name");
  EXPECT_FALSE(named.texture());
  EXPECT_EQ(named.uvRect(), Rect{});
}

class BundleAssetsTest : public ::testing::Test {
 protected:
  // The first sprite leaves out pivot and pixelsPerUnit and so takes the defaults, a centred pivot
  // and the sheet's 50; the second sets both itself.
  static constexpr const char* kSheet = R"({
    "pixelsPerUnit": 50,
    "sprites": [
      {"name": "gold", "rect": [0, 0, 64, 32]},
      {"name": "silver", "rect": [64, 32, 64, 32], "pivot": [0, 1], "pixelsPerUnit": 100}
    ]})";
  // A sheet belongs to the image with the same path before the extension, so coins.png has one and
  // bg.png has none. The material names its textures in both accepted forms: a plain path, and an
  // object with path, scale and offset. Each call builds a new bundle.
  Ref<Bundle> sample() {
    return bundleOf({{"Art/coins.png", plainPng(128, 64)},
                     {"Art/coins.sprites.json", text(kSheet)},
                     {"Art/bg.png", plainPng(8, 4)},
                     {"Materials/glow.mat.json", text(R"({
                        "shader": "Customer/CurveItem", "renderQueue": 3100,
                        "keywords": ["HAS_ALPHAMASK"],
                        "floats": {"_AreaWidth": 6.5}, "ints": {"_SrcBlend": 2},
                        "vectors": {"_Center": [0, 1, 20, 1]}, "colors": {"_Color": [1, 0.5, 0]},
                        "textures": {"_MainTex": "Art/bg.png",
                                     "_AlphaMask": {"path": "Art/coins.png", "scale": [2, 2],
                                                    "offset": [0.5, 0]}}})")}});
  }
};

TEST_F(BundleAssetsTest, SheetsGiveTheirRectanglesAndCoordinates) {
  Ref<Bundle> b = sample();
  std::vector<Ref<Sprite>> sprites = SpriteAtlas::loadSprites(*b, "Art/coins.png");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]->name(), "gold");
  EXPECT_EQ(sprites[0]->rect(), (Rect{0, 0, 64, 32}));
  EXPECT_EQ(sprites[0]->uvRect(), (Rect{0, 0, 0.5f, 0.5f}));
  EXPECT_EQ(sprites[0]->pixelsPerUnit(), 50.0f) << "the sheet's default";
  EXPECT_EQ(sprites[0]->normalizedPivot(), Vector2(0.5f, 0.5f));
  // 64 / 128 and 32 / 64 are 0.5 each: the upper right quarter of the texture, as y counts from
  // the bottom.
  EXPECT_EQ(sprites[1]->uvRect(), (Rect{0.5f, 0.5f, 0.5f, 0.5f}));
  // The pivot [0, 1] of a 64 x 32 rectangle is (0, 32), its top left corner.
  EXPECT_EQ(sprites[1]->pivot(), Vector2(0, 32));
  EXPECT_EQ(sprites[1]->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(sprites[0]->texture(), sprites[1]->texture()) << "one texture for the sheet";
  // The name is the file's, without folder and extension.
  EXPECT_EQ(sprites[0]->texture()->name(), "coins");

  EXPECT_EQ(SpriteAtlas::getSprite(*b, "Art/coins.png", "silver"), sprites[1]);
  // The part after # names a sprite of the sheet. Comparing references shows that each way of
  // asking gives the same object, not an equal one.
  EXPECT_EQ(SpriteAtlas::loadSprite(*b, "Art/coins.png#silver"), sprites[1]);
  EXPECT_EQ(SpriteAtlas::loadSprites(*b, "Art/coins.png")[0], sprites[0]) << "loaded once";

  // The whole texture as a sprite, sheet or not.
  Ref<Sprite> whole = SpriteAtlas::loadSprite(*b, "Art/coins.png");
  EXPECT_EQ(whole->rect(), (Rect{0, 0, 128, 64}));
  EXPECT_EQ(whole->uvRect(), (Rect{0, 0, 1, 1}));
  // Without a sheet the list holds one sprite that covers the whole texture and has its name.
  std::vector<Ref<Sprite>> bg = SpriteAtlas::loadSprites(*b, "Art/bg.png");
  ASSERT_EQ(bg.size(), 1u);
  EXPECT_EQ(bg[0]->name(), "bg");
  EXPECT_EQ(bg[0]->rect(), (Rect{0, 0, 8, 4}));

  // An entry the bundle does not have gives an empty reference or list and no error. Callers must
  // check for that; exceptions are kept for entries that exist but are damaged or lack what was
  // asked of them.
  EXPECT_FALSE(TextureLoader::load(*b, "Art/missing.png"));
  EXPECT_TRUE(SpriteAtlas::loadSprites(*b, "Art/missing.png").empty());
  EXPECT_FALSE(SpriteAtlas::getSprite(*b, "Art/missing.png", "x"));
  EXPECT_EQ(TextureLoader::load(*b, "Art/bg.png"), bg[0]->texture());
}

TEST_F(BundleAssetsTest, MaterialFilesGiveShaderValuesAndTextures) {
  Ref<Bundle> b = sample();
  Ref<Material> m = MaterialLoader::load(*b, "Materials/glow.mat.json");
  ASSERT_TRUE(m);
  // Both parts of the .mat.json ending are dropped from the name.
  EXPECT_EQ(m->name(), "glow");
  EXPECT_EQ(m->shader(), Shader::find("Customer/CurveItem"));
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_TRUE(m->isKeywordEnabled("HAS_ALPHAMASK"));
  EXPECT_EQ(m->getFloat("_AreaWidth"), 6.5f);
  EXPECT_EQ(m->getInt("_SrcBlend"), 2);
  EXPECT_EQ(m->getVector("_Center"), Vector4(0, 1, 20, 1));
  EXPECT_EQ(m->getColor("_Color"), (Color{1, 0.5f, 0, 1})) << "alpha left out is 1";
  EXPECT_EQ(m->mainTexture(), Ref<Texture>(TextureLoader::load(*b, "Art/bg.png")));
  // Scale and offset share one vector stored under the texture's name plus _ST: scale in x and y,
  // offset in z and w.
  EXPECT_EQ(m->getVector("_AlphaMask_ST"), Vector4(2, 2, 0.5f, 0));
  EXPECT_EQ(MaterialLoader::load(*b, "Materials/glow.mat.json"), m) << "one material per entry";
  EXPECT_FALSE(MaterialLoader::load(*b, "Materials/none.mat.json"));
}

TEST_F(BundleAssetsTest, DamagedEntriesAreErrorsNamingBundleAndEntry) {
  struct Case {
    const char* what;
    render_test::Entries entries;
    std::function<void(const Bundle&)> load;
    // The entry to blame, which need not be the path that was loaded: loading Art/a.png with a bad
    // sheet names Art/a.sprites.json.
    const char* entry;
    const char* reason;
  };
  const Bytes image = plainPng(64, 64);
  // The image beside the JSON is a good one of 64 x 64, so only the JSON can cause the error. The
  // rectangle (32, 0, 64, 64) used below, for one, ends at 32 + 64 = 96.
  auto sheet = [&](const char* json) {
    return render_test::Entries{{"Art/a.png", image}, {"Art/a.sprites.json", text(json)}};
  };
  auto material = [&](const char* json) {
    return render_test::Entries{{"Art/a.png", image}, {"m.mat.json", text(json)}};
  };
  auto sprites = [](const Bundle& b) { SpriteAtlas::loadSprites(b, "Art/a.png"); };
  auto loadMaterial = [](const Bundle& b) { MaterialLoader::load(b, "m.mat.json"); };
  // A texture path inside a material is a promise: if the bundle lacks it, loading fails and names
  // the material, while asking directly for a missing texture just gives an empty reference.
  const Case cases[] = {
      {"an image that does not decode",
       {{"Art/a.png", text("PNG? no")}},
       [](const Bundle& b) { TextureLoader::load(b, "Art/a.png"); },
       "Art/a.png",
       "not an image"},
      {"a sheet that is not JSON", sheet("{\"sprites\": [}"), sprites, "Art/a.sprites.json",
       "not valid JSON at offset"},
      {"a sheet rectangle outside the texture",
       sheet(R"({"sprites": [{"name": "big", "rect": [32, 0, 64, 64]}]})"), sprites,
       "Art/a.sprites.json", "sprite 0: sprite \"big\": rectangle (32, 0, 64, 64) is not inside"},
      {"a name given twice",
       sheet(
           R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]}, {"name": "a", "rect": [0, 0, 1, 1]}]})"),
       sprites, "Art/a.sprites.json", "used twice"},
      {"a rectangle of three numbers", sheet(R"({"sprites": [{"name": "a", "rect": [0, 0, 1]}]})"),
       sprites, "Art/a.sprites.json", "rect: expected an array of 4 numbers"},
      {"an unknown key in a sheet",
       sheet(R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1], "border": 2}]})"), sprites,
       "Art/a.sprites.json", "unknown key \"border\""},
      {"a sprite name the sheet lacks", sheet(R"({"sprites": []})"),
       [](const Bundle& b) { SpriteAtlas::getSprite(b, "Art/a.png", "gold"); },
       "Art/a.sprites.json", "no sprite named \"gold\""},
      {"a named sprite of a texture without a sheet",
       {{"Art/a.png", image}},
       [](const Bundle& b) { SpriteAtlas::loadSprite(b, "Art/a.png#gold"); },
       "Art/a.png",
       "no sprite sheet"},
      {"a material of an unknown shader", material(R"({"shader": "Nope/Nothing"})"), loadMaterial,
       "m.mat.json", "no shader named \"Nope/Nothing\""},
      {"a material without a shader", material(R"({"floats": {}})"), loadMaterial, "m.mat.json",
       "expected \"shader\""},
      {"a material texture that is missing",
       material(R"({"shader": "UI/Default", "textures": {"_MainTex": "Art/gone.png"}})"),
       loadMaterial, "m.mat.json", "textures._MainTex: the bundle has no entry \"Art/gone.png\""},
      {"a material integer that is a fraction",
       material(R"({"shader": "UI/Default", "ints": {"_Stencil": 1.5}})"), loadMaterial,
       "m.mat.json", "ints._Stencil: expected an int32"},
      {"a material colour of two numbers",
       material(R"({"shader": "UI/Default", "colors": {"_Color": [1, 1]}})"), loadMaterial,
       "m.mat.json", "colors._Color: expected an array of 3 to 4 numbers"},
  };
  for (const Case& c : cases) {
    Ref<Bundle> b = bundleOf(c.entries, "levels.bundle");
    try {
      // The loaded result is dropped, since only the exception counts. An error of another type is
      // not caught here and fails the whole test.
      c.load(*b);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const BundleAssetError& e) {
      // The fixed start of the message is checked apart from the reason, so each kind of damage
      // has to name its place in the same form.
      EXPECT_THAT(e.what(),
                  HasSubstr("Bundle \"levels.bundle\": entry \"" + std::string(c.entry) + "\": "))
          << c.what;
      EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.what;
      EXPECT_EQ(e.entry(), c.entry) << c.what;
    }
  }
}

}  // namespace
