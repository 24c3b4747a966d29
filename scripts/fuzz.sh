#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++, address and undefined sanitizers) and
# runs each for SECONDS, starting from a copy of its committed seed corpus.
#   scripts/fuzz.sh SECONDS [-j JOBS] [REGEX]
# JOBS targets run at once (default 1); REGEX picks targets by name.
# Each target's log is build-fuzz/fuzz/logs/TARGET.log; crashes are saved in
# build-fuzz/fuzz/artifacts/. Exits non-zero when any target found a fault.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz.sh SECONDS [-j JOBS] [REGEX]}
shift
jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs=${2:?-j needs a number}
  shift 2
fi
filter=${1:-.}
bash "$root/scripts/ensure_packages.sh" clang libclang-rt-14-dev
build=$root/build-fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHALYX_LOCALE_SANITIZE=address,undefined,fuzzer-no-link -DHALYX_LOCALE_BUILD_FUZZ=ON \
  -DHALYX_LOCALE_BUILD_TESTS=OFF -DHALYX_LOCALE_BUILD_EXAMPLES=OFF -DHALYX_LOCALE_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target test_locales >/dev/null

export LOCPATH=$build/locales
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
work=$build/fuzz
mkdir -p "$work/logs" "$work/artifacts" "$work/corpus"

# Targets that open locales by name. glibc's newlocale loses a little memory
# on every call under LOCPATH (suppressed in tests/lsan.supp), which makes
# libFuzzer run a full leak check after every input; and glibc keeps every
# name it was asked for in a list it searches linearly, so one long process
# slows down more and more. These targets fuzz in fresh child processes
# (-fork=1) without leak checks, and every input of their final corpus is run
# once more with leak checks.
export locale_opening=" fuzz_locale_name fuzz_format fuzz_format_string fuzz_number_input fuzz_icu_format fuzz_translate "

run_one() {
  local target=$1 seconds=$2 root=$3 work=$4
  local corpus=$work/corpus/$target
  local leaks=1 mode=()
  case "$locale_opening" in *" $target "*) leaks=0 mode=(-fork=1) ;; esac
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$target"/* "$corpus/" 2>/dev/null || true
  local status=ok
  (cd "$work" && "$work/$target" "${mode[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
      -detect_leaks=$leaks -artifact_prefix="$work/artifacts/$target-" -print_final_stats=1 "$corpus") \
      >"$work/logs/$target.log" 2>&1 || status=FAULT
  if [ "$status" = ok ] && [ $leaks = 0 ]; then
    (cd "$work" && "$work/$target" -runs=0 -detect_leaks=1 -artifact_prefix="$work/artifacts/$target-" \
        "$corpus") >"$work/logs/$target.leaks.log" 2>&1 || status="FAULT (leak, see $work/logs/$target.leaks.log)"
  fi
  local done_line
  # The last statistics line: "#N DONE cov: ..." or, forked, "#N: cov: ...".
  done_line=$(grep -E '^#[0-9]+([[:space:]]+DONE|: cov:)' "$work/logs/$target.log" | tail -1 || true)
  echo "$status $target ${done_line:-(no final line, see $work/logs/$target.log)}"
  [ "$status" = ok ]
}
export -f run_one

targets=$(find "$work" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | grep -E "$filter" | sort)
[ -n "$targets" ] || { echo "no fuzz target matches '$filter'" >&2; exit 1; }
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$work"
