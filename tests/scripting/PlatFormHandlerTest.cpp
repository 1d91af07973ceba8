/*
 * RateApp on the handler component turns the class-wide store identifier into a store address and
 * passes it to the current SystemOpener. The fixture installs a headless opener that only records
 * addresses, so the tests can compare what would have been opened.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SystemOpener.h"
#include "scripting/PlatFormHandler.h"

using namespace platform::engine;
using platform::sdk::HeadlessSystemOpener;
using platform::sdk::SystemOpener;

namespace {

class PlatFormHandlerTest : public ::testing::Test {
 protected:
  PlatFormHandlerTest() {
    // The opener and the store identifier are both static settings shared by the whole process, so
    // the destructor puts them back for later tests.
    SystemOpener::setCurrent(opener);
    PlatFormHandler::setStoreIdentifier("com.example.slots");
  }
  ~PlatFormHandlerTest() override {
    SystemOpener::setCurrent(nullptr);
    PlatFormHandler::setStoreIdentifier("");
  }
  std::shared_ptr<HeadlessSystemOpener> opener = std::make_shared<HeadlessSystemOpener>();
  Engine engine;
  Ref<PlatFormHandler> handler = SceneObject::create("Boot")->addComponent<PlatFormHandler>();
};

TEST_F(PlatFormHandlerTest, RateAppOpensTheStorePageEachTime) {
  handler->RateApp();
  handler->RateApp();
  // Two identical entries: a repeated request is not suppressed.
  EXPECT_EQ(opener->addresses(),
            (std::vector<std::string>(2, "market://details?id=com.example.slots")));
}

TEST_F(PlatFormHandlerTest, ContactUsOpensNothing) {
  LogCapture log;
  // ContactUs has no visible effect at all, neither an address nor a log line.
  handler->ContactUs();
  EXPECT_TRUE(opener->addresses().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlatFormHandlerTest, WithoutAStoreIdentifierRateAppWarnsAndOpensNothing) {
  PlatFormHandler::setStoreIdentifier("");
  LogCapture log;
  handler->RateApp();
  EXPECT_TRUE(opener->addresses().empty());
  EXPECT_TRUE(log.contains("no store identifier", LogLevel::Warning));
}

}  // namespace
