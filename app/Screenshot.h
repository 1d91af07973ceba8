#pragma once
// The drawing options of the commands that start a host: `--screenshot FILE.png` draws every frame
// headless (EGL, software rasteriser where there is no GPU) and writes the last one; `--size WxH`
// sets the screen (default 1280 x 720). Without --screenshot nothing is drawn and no GL is needed.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "Commands.h"
#include "platform/engine/Engine.h"
#include "platform/render/gl/FrameDrawing.h"

void addDrawingOptions(CLI::App& cmd, HostCommandOptions& o);

// Sets the screen size and, when a screenshot is asked for, starts drawing into `engine`. Throws
// platform::render::gl::GlUnavailable when there is no drawing to be had.
std::unique_ptr<platform::render::gl::HeadlessDrawing> startDrawing(
    const HostCommandOptions& o, platform::engine::Engine& engine);
// Writes the last frame when a screenshot was asked for; false (with a line on standard error
// naming `command`) when it cannot be written.
bool finishDrawing(const HostCommandOptions& o, platform::render::gl::HeadlessDrawing* drawing,
                   const char* command);
