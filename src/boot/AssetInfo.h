#pragma once
// Downloadable bundles described by name, address and version (the pair the download cache is
// keyed by). Plain records for the scripts; no host code fills or reads them.
#include <string>
#include <vector>

#include "platform/engine/ClassDesc.h"

class AssetInfo : public platform::engine::Object {
  SPINORA_CLASS(AssetInfo)
 public:
  std::string key;
  std::string url;
  int32_t version = 0;
};

class AssetsConfig : public platform::engine::Object {
  SPINORA_CLASS(AssetsConfig)
 public:
  std::vector<platform::engine::Ref<AssetInfo>> assets;
};
