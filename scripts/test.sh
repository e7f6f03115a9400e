#!/usr/bin/env bash
# Installs what is missing, builds the guide and runs every test: once in a
# normal build with warnings as errors, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Every list is installed, so no test may skip but
# those skipped by design (tests/CMakeLists.txt): QUORVANE_REQUIRE_ALL makes
# any other skip a failure.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh" build run test
export QUORVANE_REQUIRE_ALL=1
jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" -DQUORVANE_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600
}

echo "== normal build =="
run_suite "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:suppressions=$top/tests/sanitizers/asan.supp"
export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON
