#pragma once
// The platform helper: opens the store page for rating the app.
//
// The store identifier is a build setting: the boot passes BuildSettings::storeIdentifier (checked
// there to be a package identifier) to setStoreIdentifier before scripts run.
#include <string>

#include "platform/engine/Component.h"

class PlatFormHandler : public platform::engine::Component {
  SPINORA_CLASS(PlatFormHandler)
 public:
  // The first live handler (see ClassInstance.h).
  static platform::engine::Ref<PlatFormHandler> instance;

  static void setStoreIdentifier(std::string identifier);
  static const std::string& storeIdentifier();
  // "market://details?id=" followed by the store identifier.
  static std::string storeAddress();

  void awake() override;
  // Asks the system opener to open the store address. With no store identifier set it logs a
  // warning and opens nothing.
  void RateApp();
  // Does nothing.
  void ContactUs() {}
};
