#!/usr/bin/env bash
# Builds and runs every test. The tests run inside a private network namespace
# (only loopback, plus the namespaces the tests make themselves), so nothing
# they send can reach a real network.
#
#   scripts/test.sh [--sanitize=address|thread] [--core] [ctest arguments...]
#
# --sanitize=address builds into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, --sanitize=thread into build-tsan/ with
# ThreadSanitizer; --core builds and runs only the tests of the non-widget
# library that need no display (label "core"), without building the widgets;
# the other arguments go to ctest (e.g. -R tst_x). KORVANE_WARNINGS_AS_ERRORS=ON
# builds and tests in build-strict/, so that it never changes the compile rules
# of build/. BUILD_JOBS bounds the compile jobs and the tests run at once
# (default: all cores). BUILD_TARGET=tst_x builds that target only, instead of
# every target, before the tests run.
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=""
core=0
ctest_args=()
for arg in "$@"; do
    case "$arg" in
        --sanitize=address|--sanitize=thread) sanitize="${arg#--sanitize=}" ;;
        --sanitize=*) echo "unknown sanitizer: ${arg#--sanitize=} (address or thread)" >&2; exit 2 ;;
        --core) core=1 ;;
        *) ctest_args+=("$arg") ;;
    esac
done

build_dir=build
[ "${KORVANE_WARNINGS_AS_ERRORS:-OFF}" = ON ] && build_dir=build-strict
case "$sanitize" in
    address)
        build_dir=build-asan
        export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/tests/sanitizer/asan.supp}"
        export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizer/lsan.supp}"
        export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
        ;;
    thread)
        build_dir=build-tsan
        export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizer/tsan.supp}"
        # Qt's own event dispatcher instead of GLib's, which is not built for it either.
        export QT_NO_GLIB=1
        ;;
esac
build_target="${BUILD_TARGET:-}"
if [ "$core" = 1 ]; then
    build_target=korvane_core_tests
    ctest_args=(-L core ${ctest_args[@]+"${ctest_args[@]}"})
fi
BUILD_DIR="$build_dir" KORVANE_SANITIZE="$sanitize" BUILD_TARGET="$build_target" scripts/build.sh

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo --preserve-env=ASAN_OPTIONS,LSAN_OPTIONS,UBSAN_OPTIONS,TSAN_OPTIONS,QT_NO_GLIB)
"${as_root[@]}" unshare --net --mount bash -c '
    set -e
    ip link set lo up
    # Namespaces made by tests stay private to this run.
    mount --make-rprivate / 2>/dev/null || true
    mkdir -p /run/netns && mount -t tmpfs tmpfs /run/netns
    cd "$1"
    jobs="$2"
    shift 2
    ctest --output-on-failure --parallel "$jobs" "$@"
' bash "$build_dir" "${BUILD_JOBS:-$(nproc)}" ${ctest_args[@]+"${ctest_args[@]}"} || {
    status=$?
    # A long test's output can bury its failing function: each failure's
    # lines again, last, where a log cut to its head and tail still has them.
    log="$build_dir/Testing/Temporary/LastTest.log"
    if [ -f "$log" ]; then
        echo "---- failed checks (from $log) ----"
        grep -a -A4 -E '^(FAIL!|XPASS)|Received a fatal error|Received signal' "$log" | grep -a -v '^\[fakemanager' | head -n 200 || true
    fi
    exit "$status"
}
