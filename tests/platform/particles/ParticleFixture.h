#pragma once
// An engine with one object carrying a particle system (not playing on awake unless asked), and
// a fixed frame step of 1/8 s so that emission counts come out exact.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

class ParticleFixture : public ::testing::Test {
 protected:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using ParticleSystem = platform::particles::ParticleSystem;
  using ValueRange = platform::particles::ValueRange;
  using Vector3 = platform::engine::Vector3;
  using Vector4 = platform::engine::Vector4;

  static constexpr float kStep = 0.125f;

  // A system that emits nothing until configured: no rate, a long life, speed 0, Point shape.
  Ref<ParticleSystem> makeSystem(const std::string& name = "Burst") {
    auto o = platform::engine::SceneObject::create(name);
    auto s = Ref<ParticleSystem>(new ParticleSystem());
    s->playOnAwake = false;
    s->rateOverTime = 0;
    s->startLifetime = platform::engine::make<ValueRange>(10.0f);
    s->startSpeed = platform::engine::make<ValueRange>(0.0f);
    s->shape = platform::particles::ParticleSystemShapeType::Point;
    o->attach(s, platform::engine::eventMaskOf<ParticleSystem>());
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kStep);
  }

  platform::engine::Engine engine;
};
