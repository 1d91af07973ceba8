#!/usr/bin/env bash
# Installs what is missing, builds the command and the sample game (no tests), and runs the sample
# game headless: its autoplay of a few spins, one line a spin, then it quits.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DSPINORA_TESTS=OFF
exec "${BUILD_DIR:-build}/spinora" run --frames "${FRAMES:-3000}" "$@"
