#include "social/FBUser.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& FBUser::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d = ClassBuilder<FBUser>("FBUser")
                                 .constructor<>()
                                 .field<&FBUser::userId>("userId")
                                 .field<&FBUser::name>("name")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(FBUser);
