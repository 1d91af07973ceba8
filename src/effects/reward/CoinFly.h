#pragma once
// A burst of coins flying from a win to the balance. The component has `m_coinCount` coins, taken
// once, when it is created, and launches free ones on request; a coin is free while its object is
// inactive in the hierarchy, flying while it is active. Its coins are first the children of its
// object that carry a CoinFlip, in child order (those a scene file or a copy of the object brings),
// and then as many coin objects as are missing, made then (each a UI rectangle with an image and a
// CoinFlip, under this component's object). Found coins are shown, as made ones are, until their
// set-up hides them; children with a CoinFlip beyond `m_coinCount` are left alone.
//
// Fly(worldStart, worldEnd, count, doneAction) walks the coins in creation order, skipping flying
// ones, and launches up to `count` free coins. The k-th launched coin (k from 1) waits d = 0.12 k
// seconds at scale 0, then moves along the cubic Bezier curve worldStart, P, P, worldEnd (P a
// random point near the world origin at worldStart's depth) by arc length in 1.5 s with quadratic
// in-out easing, grows to a random s in [1.8, 2] in the first 0.75 s and shrinks to 0.5 in the
// next 0.75 s, and is hidden (free again) at d + 1.5 s. The random draws are x, y, s per coin, coin
// after coin. doneAction runs 1.5 s after the call whatever flew (none: nothing).
//
// Clear() hides every coin at once; tweens and delayed calls already made run on (on hidden
// coins), and doneAction still comes.
//
// `instance` is the most recently created CoinFly. Coins made in the current frame have not run
// their set-up yet: they still count as flying.
#include <cstdint>
#include <vector>

#include "effects/reward/CoinFlip.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Types.h"
#include "platform/render/Sprite.h"

class CoinFly : public platform::engine::Component {
  SPINORA_CLASS(CoinFly)
 public:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Vector3 = platform::engine::Vector3;

  static constexpr float kFlightSeconds = 1.5f;
  static constexpr float kDelayPerCoin = 0.12f;
  static constexpr float kControlSpread = 50.0f;

  int32_t m_coinCount = 10;   // coins taken at creation
  float m_frameTime = 0.05f;  // seconds per picture
  platform::engine::Array<Ref<platform::render::Sprite>> coinFlipSprites;  // in flip order
  static Ref<CoinFly> instance;
  std::vector<Ref<CoinFlip>> m_coinFlipList;  // in creation order; never grows after creation

  void Fly(Vector3 worldStart, Vector3 worldEnd, int32_t coinFlyCount,
           platform::engine::Callback<> doneAction);
  void Clear();

  void awake() override;

 private:
  void launch(CoinFlip& coin, int32_t launched, Vector3 worldStart, Vector3 worldEnd);
};
