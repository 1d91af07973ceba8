#pragma once
// Helpers that work on scene objects, called by other host code and, as operations of the
// objects they work on, by scripts (transform:FindDeepChild("x"), transform:DestroyAllChildren()).
// Class-wide only; registered on the engine's classes through ClassExtensions.
#include <string_view>

namespace platform::engine {
class Transform;
class RectTransform;
}  // namespace platform::engine
namespace platform::render {
class Image;
class RichText;
class RichTextUI;
class AudioSource;
class Camera;
}  // namespace platform::render

class SceneObjectExtention {
 public:
  SceneObjectExtention() = delete;

  // The first transform below aParent matching aName: at every level the engine's child lookup
  // (a direct child by name, or a slash path below aParent) is tried before any grandchild, and
  // among deeper matches the one under the earlier child wins. Null when there is none. Objects
  // whose destruction is pending are still found.
  static platform::engine::Transform* FindDeepChild(platform::engine::Transform& aParent,
                                                    std::string_view aName);

  // Requests the destruction of every direct child's scene object. The engine destroys them at the
  // end of the current frame; until then they are still there and still found. Throws
  // std::logic_error when no engine runs.
  static void DestroyAllChildren(platform::engine::Transform& aParent);

  // Keeps red, green and blue and sets alpha (no clamping).
  static void SetAlpha(platform::render::Image& image, float alpha);
  static void SetAlpha(platform::render::RichTextUI& text, float alpha);
  static void SetAlpha(platform::render::RichText& text, float alpha);

  // A linear value tween from the current volume to `to` over `time` seconds, writing the volume
  // on every update; it dies with the source. Overlapping fades on one source all write.
  static void VolumeTo(platform::render::AudioSource& source, float to, float time);

  // Corners of the rectangle whose screen projection through `camera` lies in [0, width) x
  // [0, height); the projected depth is not looked at. Uses the shared corner buffer.
  static int CountCornersVisible(const platform::engine::RectTransform& rect,
                                 const platform::render::Camera& camera);
  static bool IsFullyVisible(const platform::engine::RectTransform& rect,
                             const platform::render::Camera& camera);
  static bool IsVisible(const platform::engine::RectTransform& rect,
                        const platform::render::Camera& camera);
};
