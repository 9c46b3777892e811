#!/usr/bin/env bash
# Builds the program and its tests with a sanitizer into a build folder of its own and runs
# the whole suite under it:
#   ./scripts/sanitize.sh asan    AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)
#   ./scripts/sanitize.sh tsan    ThreadSanitizer (build-tsan), with tools/sanitizers/tsan.supp
# Further arguments go to ctest (for example -R test_run_cycle). Any report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-}"
shift || true
case "$kind" in
asan)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
tsan)
    flags="-fsanitize=thread -fno-omit-frame-pointer"
    # die_after_fork=0: the D-Bus tests start a private bus daemon from a process that has threads.
    export TSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1:die_after_fork=0"
    ;;
*)
    echo "usage: $0 asan|tsan [ctest arguments]" >&2
    exit 2
    ;;
esac
./scripts/install-deps.sh test
build="build-$kind"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEZ_HARDENING=OFF "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build"
# Sanitized programs run several times slower: give each test more time.
ctest --test-dir "$build" --output-on-failure --timeout 1800 "$@"
