#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample game headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/spinora run --frames "${FRAMES:-3000}" "$@"
