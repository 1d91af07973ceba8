// spinora pack: writes a bundle laid out as SRC_DIR. A file SRC_DIR/P.lua becomes the entry
// P.lua.txt holding its text enciphered with the script key of the settings file; every other file
// becomes the entry P as it is.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Commands.h"
#include "boot/Rc4Helper.h"
#include "platform/assets/BundleWriter.h"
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
    // EncodeRC4 takes only the text, so the key has to be set before the loop reaches a script.
    Rc4Helper::setScriptKey(platform::settings::BuildSettings::load(o.settingsFile).scriptKey);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(o.sourceDir))
      if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes the order of entries repeatable.
    std::sort(files.begin(), files.end());
    platform::assets::BundleWriter writer;
    for (const fs::path& file : files) {
      // Entry names are relative with forward slashes: SRC_DIR/ui/Main.lua gives ui/Main.lua, and
      // .txt is appended below.
      const std::string name = fs::relative(file, o.sourceDir).generic_string();
      std::ifstream in(file, std::ios::binary);
      if (!in) throw std::runtime_error("cannot read " + file.string());
      std::ostringstream content;
      content << in.rdbuf();
      // The match is exact, so Main.LUA is packed unchanged.
      if (file.extension() == ".lua") {
        std::optional<std::string> enciphered = Rc4Helper::EncodeRC4(content.str());
        if (!enciphered)
          throw std::runtime_error(file.string() + ": an empty script has no enciphered form");
        writer.add(name + ".txt", std::string_view(*enciphered));
      } else {
        writer.add(name, std::string_view(content.str()));
      }
    }
    // Reached only after the loop has added every file, so an unreadable one stops the command
    // before this call.
    writer.writeFile(o.outBundle);
    std::printf("spinora pack: %zu entries written to %s\n", writer.size(), o.outBundle.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora pack: %s\n", e.what());
    return 1;
  }
}
