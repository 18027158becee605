#!/usr/bin/env bash
# Configures and builds into build/ (shared by run.sh and test.sh).
# BUILD_DIR and KORVANE_SANITIZE select a sanitizer build in its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DKORVANE_SANITIZE="${KORVANE_SANITIZE:-}" >/dev/null
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}"
