#pragma once
// Helpers that work on scene objects, called by other host code and, as operations of the
// objects they work on, by scripts (transform:FindDeepChild("x"), transform:DestroyAllChildren()).
// Class-wide only; registered on the engine's classes through ClassExtensions.
#include <string_view>

namespace platform::engine {
class Transform;
}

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
};
