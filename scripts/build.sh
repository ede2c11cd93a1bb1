#!/usr/bin/env bash
# Configures and builds into build/ (or $MAREVO_BUILD_DIR): the targets given, or all.
#   build.sh [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MAREVO_BUILD_DIR:-$root/build}
# MAREVO_WERROR=ON (CI sets it) makes every warning an error; unset, the build folder
# keeps what it had.
options=(-DCMAKE_BUILD_TYPE="${MAREVO_BUILD_TYPE:-RelWithDebInfo}")
[ -z "${MAREVO_WERROR:-}" ] || options+=(-DMAREVO_WERROR="$MAREVO_WERROR")
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
