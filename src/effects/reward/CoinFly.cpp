/*
 * Keeps a fixed set of coin objects and reuses them for each burst, with a coin's active flag as
 * the only record of whether it is free. awake fills the list, Fly picks free coins and launch
 * gives each its tweens and a delayed call that hides it again. That last call is what returns a
 * coin to the free set, so a flight must end with it.
 */
#include "effects/reward/CoinFly.h"

#include <utility>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweener.h"

using namespace platform::engine;
using platform::tween::BezierPath;
using platform::tween::Ease;
using platform::tween::Tweener;

Ref<CoinFly> CoinFly::instance;

void CoinFly::awake() {
  instance = Ref<CoinFly>(this);
  // Coins that came with the object (a scene file, a copy) are this burst's own, shown so that
  // their set-up runs and hides them as it does new ones.
  for (const auto& child : transform()->children()) {
    // cmp_greater_equal compares the unsigned size with the signed count by value, so a negative
    // m_coinCount stops at once and takes no coins instead of turning into a huge number.
    if (std::cmp_greater_equal(m_coinFlipList.size(), m_coinCount)) break;
    if (!alive(child)) continue;
    CoinFlip* flip = child->getComponent<CoinFlip>();
    if (!flip) continue;
    child->setActive(true);
    m_coinFlipList.emplace_back(flip);
  }
  // Starts at the number of coins found: with 3 found and a count of 10, seven are made.
  for (auto i = static_cast<int32_t>(m_coinFlipList.size()); i < m_coinCount; ++i) {
    Ref<SceneObject> coin = SceneObject::create("Coin", true);
    // CoinFlip::start looks for this image on the same object, so the coin needs it before that
    // set-up runs.
    coin->addComponent<platform::render::Image>();
    Ref<CoinFlip> flip = coin->addComponent<CoinFlip>();
    coin->transform().setParent(transform(), true);
    m_coinFlipList.push_back(std::move(flip));
  }
}

void CoinFly::Fly(Vector3 worldStart, Vector3 worldEnd, int32_t coinFlyCount,
                  Callback<> doneAction) {
  Tweener& tweens = Tweener::current();
  int32_t launched = 0;
  for (const Ref<CoinFlip>& coin : m_coinFlipList) {
    if (!alive(coin) || !coin->sceneObject()) continue;
    if (coin->sceneObject()->activeInHierarchy()) continue;  // flying
    // Tested before the launch, so a count of zero or less launches nothing.
    if (launched >= coinFlyCount) break;
    ++launched;
    launch(*coin, launched, worldStart, worldEnd);
  }
  tweens.delayedCall(kFlightSeconds, [done = std::move(doneAction)] { done(); })->setTarget(this);
}

// Expects a free coin with a live scene object, which Fly has checked. launched counts from 1 and
// sets the delay.
void CoinFly::launch(CoinFlip& coin, int32_t launched, Vector3 worldStart, Vector3 worldEnd) {
  Tweener& tweens = Tweener::current();
  SceneObject& obj = *coin.sceneObject();
  Transform& t = obj.transform();
  obj.setActive(true);  // starts the flip task
  // Separate statements fix the order of the random draws: x, then y, and s further down.
  const float x = Random::range(-kControlSpread, kControlSpread);
  const float y = Random::range(-kControlSpread, kControlSpread);
  const Vector3 control{x, y, worldStart.z};
  // Scale 0 keeps the active coin unseen while it waits for its delay.
  t.setLocalScale({0, 0, 0});
  // The third coin gets d = 0.36: it grows until 1.11 s, shrinks until 1.86 s and is hidden then.
  const float d = static_cast<float>(launched) * kDelayPerCoin;
  tweens.path(t, BezierPath(worldStart, control, control, worldEnd), kFlightSeconds)
      ->setEase(Ease::InOutQuad)
      ->setDelay(d);
  const float s = Random::range(1.8f, 2.0f);
  const float half = kFlightSeconds / 2;
  tweens.scale(t, {s, s, s}, half)->setDelay(d);
  tweens.scale(t, {0.5f, 0.5f, 0.5f}, half)->setDelay(d + half);
  Ref<SceneObject> keep(&obj);
  tweens.delayedCall(d + kFlightSeconds, [keep] { keep->setActive(false); })->setTarget(&obj);
}

void CoinFly::Clear() {
  for (const Ref<CoinFlip>& coin : m_coinFlipList)
    if (alive(coin) && coin->sceneObject()) coin->sceneObject()->setActive(false);
}

const ClassDesc& CoinFly::staticClass() {
  static const ClassDesc d =
      ClassBuilder<CoinFly>("CoinFly")
          .describe("A burst of flipping coins flying from a win to the balance.")
          .base<Component>()
          .field<&CoinFly::m_coinCount>("m_coinCount", kStored)
          .field<&CoinFly::m_frameTime>("m_frameTime", kStored)
          .field<&CoinFly::coinFlipSprites>("coinFlipSprites", kStored)
          .staticField<&CoinFly::instance>("instance")
          .field<&CoinFly::m_coinFlipList>("m_coinFlipList", kReadOnly)
          .method<&CoinFly::Fly>("Fly")
          .method<&CoinFly::Clear>("Clear")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CoinFly);
