#!/usr/bin/env bash
# Installs the Debian packages the project needs, but only those that are missing, so that it
# returns at once on a machine that has them all.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config clang-format
  liblua5.4-dev lua5.4 rapidjson-dev libzip-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libstb-dev libglm-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
