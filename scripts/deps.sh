#!/usr/bin/env bash
# Installs the Debian packages the project needs, but only those that are missing, so that it
# returns at once on a machine that has them all. Needs apt-get, and root or sudo to install; without
# them it prints the packages to install and fails.
#
#   scripts/deps.sh           what building and running the command needs
#   scripts/deps.sh --tests   that, and what the tests, benchmarks and fuzz targets need
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  liblua5.4-dev rapidjson-dev libzip-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libstb-dev libglm-dev libcli11-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev libfreetype-dev fonts-dejavu-core
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(clang-format libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev lua-check lua5.4
    xvfb xauth clang libclang-rt-14-dev)
fi
missing=()
if command -v dpkg-query >/dev/null; then
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
else
  missing=("${packages[@]}")
fi
[ ${#missing[@]} -eq 0 ] && exit 0
if ! command -v apt-get >/dev/null; then
  echo "deps: no apt-get here; install these packages (Debian names) and run again:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "deps: installing needs root or sudo; as root, run:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "deps: installing ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
