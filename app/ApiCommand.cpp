// spinora api: the script interface from the class descriptions, as annotation files for Lua
// language servers (--lua-ls DIR) and as a reference page (--markdown FILE).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Commands.h"
#include "platform/lua/ApiWriter.h"

namespace fs = std::filesystem;

void addApiCommand(CLI::App& app, ApiOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("api", "Write the script interface from the class descriptions");
  auto* ls = cmd->add_option("--lua-ls", o.luaLsDir, "Write annotation files into DIR");
  auto* md = cmd->add_option("--markdown", o.markdownFile, "Write a reference page to FILE");
  cmd->require_option(1, 2);
  (void)ls;
  (void)md;
  cmd->callback(std::move(run));
}

namespace {
void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}
}  // namespace

int writeApi(const ApiOptions& o) {
  try {
    if (!o.luaLsDir.empty()) {
      fs::create_directories(o.luaLsDir);
      const auto files = platform::lua::luaLsAnnotations();
      for (const auto& [name, text] : files) writeText(fs::path(o.luaLsDir) / name, text);
      writeText(fs::path(o.luaLsDir) / ".luacheckrc", platform::lua::luacheckConfig());
      std::printf("spinora api: %zu annotation files written to %s\n", files.size(),
                  o.luaLsDir.c_str());
    }
    if (!o.markdownFile.empty()) {
      writeText(o.markdownFile, platform::lua::markdownReference());
      std::printf("spinora api: reference written to %s\n", o.markdownFile.c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spinora api: %s\n", e.what());
    return 1;
  }
}
