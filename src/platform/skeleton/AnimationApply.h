#pragma once
// Posing a skeleton with one animation at a time in seconds: bone keys relative to the setup pose,
// slot colours and attachments as keyed. Before the first key a timeline holds its first key,
// after the last key its last one.
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

class Skeleton;

void applyAnimation(const AnimationData& animation, float time, Skeleton& skeleton);

}  // namespace platform::skeleton
