// The display helpers of SceneObjectExtention: alpha, volume fades and visibility of UI rectangles.
#include "effects/reward/SceneObjectExtention.h"

#include <stdexcept>

#include "platform/engine/ClassExtensions.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/audio/AudioSource.h"
#include "platform/render/text/RichText.h"
#include "platform/render/ui/Image.h"
#include "platform/tween/Tweener.h"

using namespace platform::engine;
using namespace platform::render;

namespace {
// objectCorners: the buffer for the world corners of a UI rectangle, shared by every call.
Vector3 objectCorners[4];
}  // namespace

// Only a changes: the color is read whole, edited as a copy and written back, so red, green and
// blue keep their values. alpha is passed on as given, with no range check here.
void SceneObjectExtention::SetAlpha(Image& image, float alpha) {
  Color c = image.color;
  c.a = alpha;
  image.color = c;
}
void SceneObjectExtention::SetAlpha(RichTextUI& text, float alpha) {
  Color c = text.color;
  c.a = alpha;
  text.color = c;
}
void SceneObjectExtention::SetAlpha(RichText& text, float alpha) {
  Color c = text.color;
  c.a = alpha;
  text.color = c;
}

void SceneObjectExtention::VolumeTo(AudioSource& source, float to, float time) {
  // The callback outlives this call, so it holds a counted reference instead of the bare
  // parameter.
  Ref<AudioSource> target(&source);
  platform::tween::Tweener::current()
      .value(source.volume(), to, time, [target](float v) { target->setVolume(v); })
      ->setTarget(&source);
}

// Gives 0 to 4. The count rests on the corners alone, which is all the two tests below need.
int SceneObjectExtention::CountCornersVisible(const RectTransform& rect, const Camera& camera) {
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  // Overwrites the shared buffer, so two calls must not overlap.
  rect.getWorldCorners(objectCorners);
  int visible = 0;
  for (const Vector3& corner : objectCorners) {
    const Vector3 p = camera.worldToScreenPoint(corner);
    // The upper bounds are exclusive: on a screen 1920 wide, x = 1919.5 counts and x = 1920 does
    // not.
    if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) ++visible;
  }
  return visible;
}

bool SceneObjectExtention::IsFullyVisible(const RectTransform& rect, const Camera& camera) {
  return CountCornersVisible(rect, camera) == 4;
}
bool SceneObjectExtention::IsVisible(const RectTransform& rect, const Camera& camera) {
  return CountCornersVisible(rect, camera) > 0;
}

namespace {
// SetAlpha is overloaded, so its bare address would not name one function. These wrappers give
// each registration below a single function with the object as first parameter.
void setImageAlpha(Image& i, float a) {
  SceneObjectExtention::SetAlpha(i, a);
}
void setUiTextAlpha(RichTextUI& t, float a) {
  SceneObjectExtention::SetAlpha(t, a);
}
void setTextAlpha(RichText& t, float a) {
  SceneObjectExtention::SetAlpha(t, a);
}
void volumeTo(AudioSource& s, float to, float time) {
  SceneObjectExtention::VolumeTo(s, to, time);
}
// Turns a missing or dead camera into an error that names the operation, such as "IsVisible: no
// camera". The result is valid only while the camera lives.
const Camera& cameraOf(const Ref<Camera>& camera, const char* op) {
  if (!alive(camera)) throw std::invalid_argument(std::string(op) + ": no camera");
  return *camera;
}
bool fullyVisible(RectTransform& r, const Ref<Camera>& c) {
  return SceneObjectExtention::IsFullyVisible(r, cameraOf(c, "IsFullyVisible"));
}
bool visible(RectTransform& r, const Ref<Camera>& c) {
  return SceneObjectExtention::IsVisible(r, cameraOf(c, "IsVisible"));
}
}  // namespace

SPINORA_EXTEND_CLASS(Image, [](ClassBuilder<Image>& b) { b.method<&setImageAlpha>("SetAlpha"); });
SPINORA_EXTEND_CLASS(RichTextUI,
                     [](ClassBuilder<RichTextUI>& b) { b.method<&setUiTextAlpha>("SetAlpha"); });
SPINORA_EXTEND_CLASS(RichText,
                     [](ClassBuilder<RichText>& b) { b.method<&setTextAlpha>("SetAlpha"); });
SPINORA_EXTEND_CLASS(AudioSource,
                     [](ClassBuilder<AudioSource>& b) { b.method<&volumeTo>("VolumeTo"); });
SPINORA_EXTEND_CLASS(RectTransform, [](ClassBuilder<RectTransform>& b) {
  b.method<&fullyVisible>("IsFullyVisible").method<&visible>("IsVisible");
});
