#pragma once
// Effects as a script author meets them: an engine with a fixed frame step of 1/8 s and a bundle of
// scene files and pictures written to a temporary folder, which the scripts load themselves
// (Host.Engine.Bundle.LoadFromFile, bundle:LoadScene). Used with ScriptTestOf for the Lua side.
//
// Cases are Lua tables: runCases(name) walks the global list `name` whose entries hold `what`,
// `set()` (run before the frames), `frames` (default 1) and `check(k)`, run after frame k of the
// case; a failed check is reported with the case and the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/assets/BundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/settings/TempDir.h"
#include "support/ScriptTest.h"

class EffectsSceneBase : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.125f;

  // Writes the bundle and returns its path.
  std::string writeBundle(const render_test::Entries& entries) {
    platform::assets::BundleWriter w;
    for (const auto& [path, bytes] : entries) w.add(path, bytes);
    const platform::engine::Bytes bytes = w.toBytes();
    const std::string path = (dir.path() / "effects.bundle").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kStep);
  }

  platform::engine::Engine engine;
  settings_test::TempDir dir;
};

class EffectsScene : public ScriptTestOf<EffectsSceneBase> {
 protected:
  // Writes the bundle, and the scripts load `scene` from it into the active scene; the bundle is
  // the global `bundle`.
  void loadScene(const render_test::Entries& entries, const std::string& scene) {
    const std::string path = writeBundle(entries);
    run("bundle = Host.Engine.Bundle.LoadFromFile('" + path + "')\nbundle:LoadScene('" + scene +
        "')");
  }

  void runCases(const std::string& list) {
    run("caseCount = #" + list);
    const int n = global<int>("caseCount");
    for (int i = 1; i <= n; ++i) {
      const std::string c = list + "[" + std::to_string(i) + "]";
      run("case = " + c + "\nwhat = case.what or ''");
      SCOPED_TRACE(global<std::string>("what"));
      ASSERT_EQ(errorOf("if case.set then case.set() end"), "");
      run("caseFrames = case.frames or 1");
      const int count = global<int>("caseFrames");
      for (int k = 1; k <= count; ++k) {
        frames(1);
        const std::string error = errorOf("case.check(" + std::to_string(k) + ")");
        ASSERT_EQ(error, "") << "after frame " << k;
      }
    }
  }
};
