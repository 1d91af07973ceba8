#pragma once
// Sprites authored with a scene for the scripts (the host itself never reads them).
#include "platform/engine/Component.h"
#include "platform/engine/Types.h"
#include "platform/render/Sprite.h"

class ResourcesManager : public platform::engine::Component {
  SPINORA_CLASS(ResourcesManager)
 public:
  // The first live manager (see ClassInstance.h); later managers' sprites are not reachable here.
  static platform::engine::Ref<ResourcesManager> instance;

  platform::engine::Array<platform::engine::Ref<platform::render::Sprite>> vipSprites;

  void awake() override;
};
