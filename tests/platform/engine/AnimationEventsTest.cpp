/*
 * Checks how AnimationEvents::fire delivers a named event with a text to the components of one
 * scene object. Small component classes register their handlers through ClassBuilder, and each
 * handler adds a line to the shared g_calls. The tests then compare three things: the number fire
 * returns, the recorded lines with their order, and the messages held by LogCapture.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/AnimationEvents.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace platform::engine;

namespace {

// Global because the handlers have no link to the fixture. Tests compare the whole vector, so it
// must start empty in each of them.
std::vector<std::string> g_calls;

// Receives "OnHit" with a text.
class HitReceiver : public Component {
  SPINORA_CLASS(HitReceiver)
 public:
  std::string tag = "receiver";
  void OnHit(const std::string& text) {
    g_calls.push_back(tag + ":" + text);
    // The line is recorded before the throw, so a failing call still shows up in g_calls.
    if (text == "throw") throw std::runtime_error("receiver broke");
  }
};

const ClassDesc& HitReceiver::staticClass() {
  static const ClassDesc d = ClassBuilder<HitReceiver>("Test.HitReceiver")
                                 .base<Component>()
                                 .method<&HitReceiver::OnHit>("OnHit")
                                 .build();
  return d;
}

// Has "OnHit" too, but only with a number, and a text overload of another name.
class NumberHit : public Component {
  SPINORA_CLASS(NumberHit)
 public:
  void OnHit(int32_t n) { g_calls.push_back("number:" + std::to_string(n)); }
  // Takes a string_view where HitReceiver takes a const std::string&; the event text has to reach
  // both parameter types.
  void OnMiss(std::string_view text) { g_calls.push_back("miss:" + std::string(text)); }
};

const ClassDesc& NumberHit::staticClass() {
  static const ClassDesc d = ClassBuilder<NumberHit>("Test.NumberHit")
                                 .base<Component>()
                                 .method<&NumberHit::OnHit>("OnHit")
                                 .method<&NumberHit::OnMiss>("OnMiss")
                                 .build();
  return d;
}

// Inherits the receiver's description through its base.
class DerivedReceiver : public HitReceiver {
  SPINORA_CLASS(DerivedReceiver)
};

const ClassDesc& DerivedReceiver::staticClass() {
  // Registers no method of its own, so "OnHit" can be found only by following base<HitReceiver>.
  static const ClassDesc d =
      ClassBuilder<DerivedReceiver>("Test.DerivedReceiver").base<HitReceiver>().build();
  return d;
}

class AnimationEventsTest : public ::testing::Test {
 protected:
  // Googletest builds a new fixture for each test, so this runs before each test body.
  AnimationEventsTest() { g_calls.clear(); }
  Engine engine;
  LogCapture log;
};

TEST_F(AnimationEventsTest, EveryComponentWithATextOperationOfThatNameReceivesTheText) {
  auto o = SceneObject::create("Coin");
  o->addComponent<NumberHit>();
  o->addComponent<HitReceiver>()->tag = "first";
  o->addComponent<DerivedReceiver>()->tag = "derived";
  o->addComponent<HitReceiver>()->setEnabled(false);
  // Four components, two deliveries: NumberHit has "OnHit" only for a number, and the last
  // HitReceiver is disabled. The inherited handler counts.
  EXPECT_EQ(AnimationEvents::fire(*o, "OnHit", "hit"), 2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first:hit", "derived:hit"}));
  EXPECT_EQ(AnimationEvents::fire(*o, "OnMiss", "m"), 1);
  EXPECT_EQ(g_calls.back(), "miss:m");
  EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(AnimationEventsTest, NoReceiverLogsAWarningNamingTheObjectAndFunction) {
  auto o = SceneObject::create("Coin");
  o->addComponent<NumberHit>();  // "OnHit" without a text overload
  EXPECT_EQ(AnimationEvents::fire(*o, "OnHit", "hit"), 0);
  EXPECT_EQ(AnimationEvents::fire(*o, "Nothing", "x"), 0);
  EXPECT_TRUE(log.contains("AnimationEvent 'OnHit' on 'Coin' has no receiver", LogLevel::Warning));
  EXPECT_TRUE(log.contains("AnimationEvent 'Nothing' on 'Coin'", LogLevel::Warning));
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(AnimationEventsTest, AThrowingReceiverIsLoggedAndTheOthersStillRun) {
  auto o = SceneObject::create("Coin");
  o->addComponent<HitReceiver>()->tag = "first";
  o->addComponent<HitReceiver>()->tag = "second";
  // The result counts receivers that were called, including those that threw.
  EXPECT_EQ(AnimationEvents::fire(*o, "OnHit", "throw"), 2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first:throw", "second:throw"}));
  // One error per throwing receiver, not one per event.
  EXPECT_EQ(log.count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.contains("Test.HitReceiver on 'Coin': animation event 'OnHit': receiver broke",
                           LogLevel::Error));
}

}  // namespace
