#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and AddressSanitizer into BUILD_DIR (default
# build-fuzz), then runs each for FUZZ_SECONDS (default 20) from its seed corpus fuzz/corpus/NAME.
# New inputs go to a scratch folder, never into the repository. A crash stops the script with the
# fuzzer's report; the input that caused it is kept in the build folder as NAME-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
build_dir=${BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DSPINORA_FUZZ=ON \
  -DSPINORA_SANITIZE=address -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target fuzz_targets
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$scratch/$name"
  if ! "$build_dir/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build_dir/$name-" "$scratch/$name" "$corpus" 2>"$scratch/$name.log"; then
    tail -n 60 "$scratch/$name.log" >&2
    echo "fuzz: $name found a failing input (kept in $build_dir/)" >&2
    exit 1
  fi
  runs=$(grep -o 'Done [0-9]* runs' "$scratch/$name.log" | awk '{print $2}')
  echo "fuzz: $name ran ${runs:-?} inputs clean in $seconds s"
done
