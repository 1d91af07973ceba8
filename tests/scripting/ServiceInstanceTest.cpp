/*
 * Runs the same two tests for three service components and checks which object the static
 * `instance` of each type holds while components are created, destroyed and activated. The fixture
 * gives each test an Engine of its own and puts each new component on a fresh scene object.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "scripting/MainThreadDispatcher.h"
#include "scripting/PlatFormHandler.h"
#include "scripting/ResourcesManager.h"

using namespace platform::engine;

namespace {

// The class-wide `instance` rules, the same for every service component.
template <class T>
class ServiceInstanceTest : public ::testing::Test {
 protected:
  Ref<T> create(const char* name) { return SceneObject::create(name)->template addComponent<T>(); }
  Engine engine;
};

using Services = ::testing::Types<MainThreadDispatcher, PlatFormHandler, ResourcesManager>;
TYPED_TEST_SUITE(ServiceInstanceTest, Services);

TYPED_TEST(ServiceInstanceTest, TheFirstLiveOneIsRecordedUntilDestroyedThenTheNextCreated) {
  auto first = this->create("first");
  EXPECT_EQ(TypeParam::instance, first);
  auto second = this->create("second");
  EXPECT_EQ(TypeParam::instance, first) << "a second one is not recorded while the first lives";

  this->engine.destroyImmediate(first.get());
  EXPECT_FALSE(alive(TypeParam::instance)) << "a destroyed one counts as none";
  EXPECT_TRUE(alive(second)) << "...and the second stays unrecorded";

  auto third = this->create("third");
  EXPECT_EQ(TypeParam::instance, third);
}

// The component on the inactive object is added first but not yet created, so `instance` is still
// free. `live` takes it, and activating `parked` afterwards finds the place occupied.
TYPED_TEST(ServiceInstanceTest, AComponentIsRecordedWhenCreatedNotWhenAdded) {
  auto parked = SceneObject::create("parked");
  parked->setActive(false);
  auto waiting = parked->template addComponent<TypeParam>();
  EXPECT_FALSE(alive(TypeParam::instance));
  auto live = this->create("live");
  parked->setActive(true);
  EXPECT_EQ(TypeParam::instance, live);
}

}  // namespace
