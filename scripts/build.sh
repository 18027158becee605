#!/usr/bin/env bash
# Configures and builds into build/ (shared by run.sh and test.sh).
# BUILD_DIR and KORVANE_SANITIZE select a sanitizer build in its own folder;
# BUILD_TARGET builds one target only (e.g. korvane_core_tests);
# KORVANE_WARNINGS_AS_ERRORS=ON makes compiler warnings errors (CI).
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
mkdir -p "$build_dir"
scripts/deps.sh "$build_dir/.deps-checked"
# Configured once per set of options: later builds skip it (the build itself
# configures again when a CMakeLists.txt changed).
options=(-G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DKORVANE_SANITIZE="${KORVANE_SANITIZE:-}"
         -DKORVANE_WARNINGS_AS_ERRORS="${KORVANE_WARNINGS_AS_ERRORS:-OFF}")
configured="$build_dir/.configured-with"
if [ ! -f "$build_dir/build.ninja" ] || [ ! -f "$configured" ] || [ "$(cat "$configured")" != "${options[*]}" ]; then
    rm -f "$configured"
    cmake -S . -B "$build_dir" "${options[@]}" >/dev/null
    printf '%s\n' "${options[*]}" >"$configured"
fi
target=()
[ -n "${BUILD_TARGET:-}" ] && target=(--target "$BUILD_TARGET")
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}" ${target[@]+"${target[@]}"}
