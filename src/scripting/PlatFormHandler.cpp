/*
 * Opens the app's store page through the system opener. The identifier is kept once for the whole
 * class, apart from any component, so it can be set before a handler exists; RateApp reads it at
 * each call and builds the address from it.
 */
#include "scripting/PlatFormHandler.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SystemOpener.h"
#include "scripting/ClassInstance.h"

using platform::engine::Ref;

Ref<PlatFormHandler> PlatFormHandler::instance;

namespace {
// A function-local static is constructed on first use, so the slot is ready even if it is reached
// during static initialization.
std::string& storeIdentifierSlot() {
  static std::string id;
  return id;
}
}  // namespace

void PlatFormHandler::setStoreIdentifier(std::string identifier) {
  storeIdentifierSlot() = std::move(identifier);
}

const std::string& PlatFormHandler::storeIdentifier() {
  return storeIdentifierSlot();
}

std::string PlatFormHandler::storeAddress() {
  return "market://details?id=" + storeIdentifier();
}

void PlatFormHandler::awake() {
  recordInstance(instance, this);
}

void PlatFormHandler::RateApp() {
  // Tests the identifier, not the address: with an empty identifier storeAddress() still returns
  // its fixed prefix, which would look like something to open.
  if (storeIdentifier().empty()) {
    platform::engine::Log::warning(describe() +
                                   ": RateApp: no store identifier is set; nothing opened");
    return;
  }
  platform::sdk::SystemOpener::current().open(storeAddress());
}

const platform::engine::ClassDesc& PlatFormHandler::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d = ClassBuilder<PlatFormHandler>("PlatFormHandler")
                                 .describe("Opens the store page for rating the app.")
                                 .base<Component>()
                                 .staticField<&PlatFormHandler::instance>("instance")
                                 .method<&PlatFormHandler::RateApp>("RateApp")
                                 .method<&PlatFormHandler::ContactUs>("ContactUs")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(PlatFormHandler);
