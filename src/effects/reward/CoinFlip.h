#pragma once
// One coin of a coin burst: spins by cycling its image through the pictures of the current
// CoinFly (`CoinFly::instance->coinFlipSprites`), one picture every `m_frameTime` seconds, while
// its object is active.
//
// Set-up (before its first frame): a random first picture from the shared generator, the wait of
// `m_frameTime` made once and reused for every picture, the image found, and the coin hidden (it
// is free). Every activation starts the flip task, which shows the picture at once; the running
// counter `m_index` is never reset, so a coin's next flight continues its sequence.
//
// With no pictures (an empty list, or no CoinFly) the coin keeps the picture it has and the task
// still counts, so nothing is divided by zero.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "platform/render/ui/Image.h"

class CoinFlip : public platform::engine::Component {
  SPINORA_CLASS(CoinFlip)
 public:
  platform::engine::Ref<platform::render::Image> m_coinImage;
  int32_t m_index = 0;  // the picture shown is m_index modulo the number of pictures
  platform::engine::WaitSeconds m_waitForFrame{0};

  void start() override;
  void onEnable() override;

 private:
  platform::engine::Task flip();
};
