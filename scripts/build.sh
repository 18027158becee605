#!/usr/bin/env bash
# Configures and builds into build/ (shared by run.sh and test.sh).
# BUILD_DIR and KORVANE_SANITIZE select a sanitizer build in its own folder;
# BUILD_TARGET builds one target only (e.g. korvane_core_tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DKORVANE_SANITIZE="${KORVANE_SANITIZE:-}" >/dev/null
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}" ${target[@]+"${target[@]}"}
