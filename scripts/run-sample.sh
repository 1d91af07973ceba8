#!/usr/bin/env bash
# Installs what is missing, builds the command and the sample game (no tests), and runs the sample
# game headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DSPINORA_TESTS=OFF
exec "${BUILD_DIR:-build}/spinora" run --frames "${FRAMES:-120}" "$@"
