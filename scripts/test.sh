#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
#   scripts/test.sh                 build/ with the default compiler
#   scripts/test.sh --sanitize      build-sanitize/ with address and undefined sanitizers
#   scripts/test.sh --tsan          build-tsan/ with the thread sanitizer, the stress tests only
#   scripts/test.sh --no-icu        build-noicu/ without the icu backend (-DHALYX_LOCALE_WITH_ICU=OFF)
#   scripts/test.sh --static        build-static/ with the library as a static archive
#   scripts/test.sh --cxx20         build-cxx20/ with every target compiled as C++20
#   scripts/test.sh --static --cxx20   build-static-cxx20/: the modes above combine
#   scripts/test.sh -j N [MODE...]  N jobs at once (default: CMAKE_BUILD_PARALLEL_LEVEL, else every core)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/ensure_packages.sh"
build=$root/build
args=()
. "$root/scripts/parallel_jobs.sh"
modes=("$@")
for mode in ${modes[@]+"${modes[@]}"}; do
  case $mode in
  --sanitize)
    build=$build-sanitize
    args+=(-DHALYX_LOCALE_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DHALYX_LOCALE_BUILD_EXAMPLES=ON)
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
    ;;
  --no-icu) build=$build-noicu; args+=(-DHALYX_LOCALE_WITH_ICU=OFF) ;;
  --static) build=$build-static; args+=(-DBUILD_SHARED_LIBS=OFF) ;;
  --cxx20) build=$build-cxx20; args+=(-DCMAKE_CXX_STANDARD=20) ;;
  --tsan) ;;
  *) echo "test.sh: unknown option: $mode" >&2; exit 2 ;;
  esac
done
if [ "${modes[0]:-}" = "--tsan" ]; then
  build=$root/build-tsan
  cmake -S "$root" -B "$build" -G Ninja -DHALYX_LOCALE_BUILD_TESTS=ON -DHALYX_LOCALE_SANITIZE=thread \
    -DHALYX_LOCALE_BUILD_EXAMPLES=OFF -DHALYX_LOCALE_BUILD_TOOLS=OFF
  cmake --build "$build" -j "$jobs" --target reliability_tests test_locales
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp"
  LOCPATH=$build/locales "$build/tests/reliability/reliability_tests" --gtest_filter='*Stress.*'
  exit 0
fi
cmake -S "$root" -B "$build" -G Ninja -DHALYX_LOCALE_BUILD_TESTS=ON "${args[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure
