#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them, each against its peer.
#   scripts/bench.sh [filter-regex]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/ensure_packages.sh" libicu-dev
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHALYX_LOCALE_BUILD_BENCHMARKS=ON \
  -DHALYX_LOCALE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target test_locales
export LOCPATH=$build/locales
for b in $(find "$build/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_filter="${1:-.}"
done
