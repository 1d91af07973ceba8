#pragma once
// Posing a skeleton with one animation at a time in seconds: bone keys relative to the setup pose,
// slot colours and attachments as keyed. Before the first key a value timeline holds its first
// key (an attachment timeline leaves the setup attachment), after the last key its last one.
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

class Skeleton;

void applyAnimation(const AnimationData& animation, float time, Skeleton& skeleton);

}  // namespace platform::skeleton
