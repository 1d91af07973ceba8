// The spinora command: runs, packs and executes games and scripts on the host. Exit status: what
// the command returns (see HostSession.h), 2 for a usage error (one line, then the usage), 0 for
// --help and --version.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "Commands.h"

#ifndef SPINORA_VERSION
#define SPINORA_VERSION "0"
#endif

namespace {

constexpr int kUsageError = 2;

std::string commandNames(const CLI::App& app) {
  std::string names;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    names += (names.empty() ? "" : ", ") + sub->get_name();
  return names;
}

// The usage of the command that the arguments name, or of spinora.
void printUsage(const CLI::App& app) {
  const CLI::App* cmd = &app;
  for (const CLI::App* sub : app.get_subcommands()) cmd = sub;
  if (cmd == &app) {
    std::fprintf(stderr, "usage: spinora COMMAND [OPTIONS] (commands: %s); spinora --help\n",
                 commandNames(app).c_str());
    return;
  }
  std::string line = "usage: spinora " + cmd->get_name();
  for (const CLI::Option* opt : cmd->get_options()) {
    if (!opt->get_positional()) continue;
    line += opt->get_required() ? " " + opt->get_name() : " [" + opt->get_name() + "]";
    if (opt->get_items_expected_max() > 1) line += "...";
  }
  line += " [OPTIONS]; spinora " + cmd->get_name() + " --help";
  std::fprintf(stderr, "%s\n", line.c_str());
}

int usageError(const CLI::App& app, const std::string& what) {
  std::fprintf(stderr, "spinora: %s\n", what.c_str());
  printUsage(app);
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"spinora: the host of Lua-scripted slot games"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "spinora " SPINORA_VERSION);
  app.option_defaults()->always_capture_default();
  int status = kUsageError;
  RunOptions run;
  ExecOptions exec;
  TestOptions test;
  PackOptions pack;
  NewOptions fresh;
  ApiOptions api;
  PlayOptions play;
  addRunCommand(app, run, [&] { status = runGame(run); });
  addExecCommand(app, exec, [&] { status = execFile(exec); });
  addTestCommand(app, test, [&] { status = testFiles(test); });
  addPackCommand(app, pack, [&] { status = packBundle(pack); });
  addNewCommand(app, fresh, [&] { status = newGame(fresh); });
  addApiCommand(app, api, [&] { status = writeApi(api); });
  addPlayCommand(app, play, [&] { status = playGame(play); });
  for (CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    sub->set_version_flag("--version", "spinora " SPINORA_VERSION);

  if (argc > 1 && argv[1][0] != '-') {
    try {
      app.get_subcommand(argv[1]);
    } catch (const CLI::OptionNotFound&) {
      return usageError(app, "unknown command '" + std::string(argv[1]) +
                                 "' (commands: " + commandNames(app) + ")");
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usageError(app, e.what());
  }
  return status;
}
