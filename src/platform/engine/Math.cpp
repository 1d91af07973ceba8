/*
 * Converts between Euler angles in degrees and quaternions, wrapping resulting angles into one
 * turn.
 */
#include "platform/engine/Math.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform::engine {

namespace {
float wrapDegrees(float d) {
  // fmod keeps the sign, so -450 becomes -90 here and 270 after the next line.
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;  // keep -0.0001 from showing as 360
  return d;
}
}  // namespace

Quaternion eulerToQuaternion(Vector3 degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 quaternionToEuler(const Quaternion& qIn) {
  const Quaternion q = glm::normalize(qIn);
  // Inverse of R = Ry * Rx * Rz.
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float x, y, z;
  // Near the poles only a combination of y and z can be recovered, so z becomes 0: (90, 30, 10)
  // comes back as (90, 20, 0). This branch also keeps rounding above 1 away from asin.
  if (std::abs(sinX) >= 0.99999f) {
    x = std::copysign(glm::half_pi<float>(), sinX);
    y = 2.0f * std::atan2(q.y, q.w);
    z = 0;
  } else {
    x = std::asin(sinX);
    y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace platform::engine
