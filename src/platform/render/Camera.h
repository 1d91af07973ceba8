#pragma once
// A camera. The drawing stand-in reads its projection; the UI binds canvases to it.
//
// The main camera is the first camera, in creation order, that is enabled on an object active in a
// scene and marked `isMain` (the engine's "main camera" tag). A scene file marks its main camera
// with "isMain": true.
#include "platform/engine/Component.h"

namespace platform::render {

class Camera : public engine::Component {
  SPINORA_CLASS(Camera)
 public:
  // The main camera of the running engine; null when there is none.
  static Camera* main();

  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the height of the view in world units
  float depth = 0.0f;             // cameras draw in increasing depth
  bool isMain = false;

  // Width over height of the view: the screen's, unless set.
  float aspect() const;
  // A value <= 0 returns to the screen's aspect.
  void setAspect(float aspect) { aspect_ = aspect; }
  void resetAspect() { aspect_ = 0.0f; }

 private:
  float aspect_ = 0.0f;  // <= 0: follows the screen
};

}  // namespace platform::render
