#!/usr/bin/env bash
# Configures and builds into build/ (or $MAREVO_BUILD_DIR): the targets given, or all.
#   build.sh [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MAREVO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${MAREVO_BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
