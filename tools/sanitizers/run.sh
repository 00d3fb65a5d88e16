#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: once through ctest (one process per test) and once per test program as a whole, so
# that what one test leaves behind meets the tests after it. What Qt itself leaks is suppressed in
# lsan.supp beside this script; nothing of ours is.
#   tools/sanitizers/run.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-asan}
jobs=${2:-4}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" ${CMAKE_FLAGS:-} >/dev/null

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8

cmake --build "$build" -j "$jobs"

status=0
(cd "$build" && ctest --output-on-failure --timeout 300 -j "$jobs") || status=1

# Each test program whole, in one process.
programs=$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, sys
seen = []
for test in json.load(sys.stdin)["tests"]:
    program = test["command"][0]
    if program not in seen:
        seen.append(program)
print("\n".join(seen))')
build_path=$(cd "$build" && pwd)
for program in $programs; do
  # Test programs only: scripts that ctest runs with their arguments ran there already.
  case "$program" in "$build_path"/*) ;; *) continue ;; esac
  home=$(mktemp -d)
  if ! (cd "$home" && "$program" >"$home/log" 2>&1); then
    echo "FAILED as a whole: $program (log: $home/log)"
    status=1
  else
    rm -rf "$home"
  fi
done
exit $status
