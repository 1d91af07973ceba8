/*
 * Maps time fractions through quadratic curves and lists the curves by name and number for lookups
 * such as the check in Tween::setEase.
 */
#include "platform/tween/Ease.h"

#include "platform/engine/ClassDesc.h"

namespace platform::tween {

float evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2 * t * t;
      const float u = -2 * t + 2;
      // At t = 0.75, u is 0.5 and the result 0.875; both halves meet at 0.5.
      return 1 - u * u / 2;
    }
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
  }
  return t;
}

const engine::EnumDesc& describeEnum(Ease) {
  static const engine::EnumDesc d{"Engine.Ease",
                                  {{"Linear", 0}, {"InOutQuad", 1}, {"InQuad", 2}, {"OutQuad", 3}}};
  return d;
}
SPINORA_REGISTER_ENUM(Ease, Ease);

}  // namespace platform::tween
