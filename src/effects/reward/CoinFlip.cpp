/*
 * Animates a single coin's image with a task that lives as long as the coin is shown. start
 * prepares the image and the wait and then hides the coin; later activations reach onEnable with
 * the image known and start the task. Pictures come from the current CoinFly at each step, so a
 * changed list is used from the next picture on.
 */
#include "effects/reward/CoinFlip.h"

#include "effects/reward/CoinFly.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

using namespace platform::engine;
using platform::render::Image;

namespace {
int32_t pictureCount() {
  return alive(CoinFly::instance) ? static_cast<int32_t>(CoinFly::instance->coinFlipSprites.size())
                                  : 0;
}
}  // namespace

void CoinFlip::start() {
  m_index = Random::range(0, pictureCount());
  // The frame time is read once here, so a later change of m_frameTime does not reach this coin.
  m_waitForFrame = WaitSeconds(alive(CoinFly::instance) ? CoinFly::instance->m_frameTime : 0.0f);
  m_coinImage = Ref<Image>(sceneObject()->getComponent<Image>());
  sceneObject()->setActive(false);
}

void CoinFlip::onEnable() {
  // Before start has found the image, an activation starts no task.
  if (alive(m_coinImage)) startTask(flip());
}

Task CoinFlip::flip() {
  while (sceneObject() && sceneObject()->activeInHierarchy()) {
    if (const int32_t n = pictureCount(); n > 0 && alive(m_coinImage)) {
      // m_index counts up for good; a negative remainder cannot come from it, but stays safe.
      const int32_t at = ((m_index % n) + n) % n;
      // With 3 pictures, an m_index of 7 shows picture 1.
      m_coinImage->sprite = CoinFly::instance->coinFlipSprites[static_cast<size_t>(at)];
    }
    co_await m_waitForFrame;
    ++m_index;
  }
}

const ClassDesc& CoinFlip::staticClass() {
  static const ClassDesc d =
      ClassBuilder<CoinFlip>("CoinFlip")
          .describe("One coin of a coin burst: cycles the coin pictures while it flies.")
          .base<Component>()
          .field<&CoinFlip::m_coinImage>("m_coinImage", kReadOnly)
          .field<&CoinFlip::m_index>("m_index", kReadOnly)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CoinFlip);
