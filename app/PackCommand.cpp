// spinora pack: writes a bundle laid out as SRC_DIR. A file SRC_DIR/P.lua becomes the entry
// P.lua.txt holding its text enciphered with the script key of the settings file; every other file
// becomes the entry P as it is.
#include <cstdio>
#include <filesystem>

#include "Commands.h"
#include "boot/Rc4Helper.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/PackSources.h"
#include "platform/settings/BuildSettings.h"

namespace fs = std::filesystem;

// Registers the pack subcommand and does its work in a single pass: load the script key, list the
// files, add each as an entry, then write the bundle. Exceptions thrown on the way end in one
// message on standard error and exit status 1.
void addPackCommand(CLI::App& app, PackOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("pack", "Write a bundle from a folder, enciphering its Lua files");
  cmd->add_option("SRC_DIR", o.sourceDir, "The folder to pack")
      ->required()
      ->check(CLI::ExistingDirectory);
  cmd->add_option("OUT_BUNDLE", o.outBundle, "The bundle file to write")->required();
  cmd->add_option("--settings", o.settingsFile, "The build settings file with the script key")
      ->required();
  cmd->callback(std::move(run));
}

int packBundle(const PackOptions& o) {
  try {
    Rc4Helper::setScriptKey(platform::settings::BuildSettings::load(o.settingsFile).scriptKey);
    const std::vector<platform::assets::PackSource> sources =
        platform::assets::collectPackSources(o.sourceDir);
    platform::assets::BundleWriter writer;
    for (const auto& [file, name] : sources) {
      const std::string content = platform::assets::readPackSource(file);
      if (file.extension() == ".lua") {
        std::optional<std::string> enciphered = Rc4Helper::EncodeRC4(content);
        if (!enciphered)
          throw std::runtime_error(file.string() + ": an empty script has no enciphered form");
        writer.add(name + ".txt", std::string_view(*enciphered));
      } else {
        writer.add(name, std::string_view(content));
      }
    }
    writer.writeFile(o.outBundle);
    std::printf("spinora pack: %zu entries written to %s\n", writer.size(), o.outBundle.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora pack: %s\n", e.what());
    return 1;
  }
}
