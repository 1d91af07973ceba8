#pragma once
// Animation events: an animation calls a function by name, with a text, on the object it animates.
#include <string_view>

namespace platform::engine {

class SceneObject;

class AnimationEvents {
 public:
  // Calls the operation `functionName` with `text` on every enabled component of a live `obj`
  // whose class description has such an instance operation with an overload taking one text, in
  // creation order. An exception from one is logged as an error naming the component and the
  // function, and the others still run. With no receiver a warning names the object and the
  // function. Returns the number of components called.
  static int fire(SceneObject& obj, std::string_view functionName, std::string_view text);
};

}  // namespace platform::engine
