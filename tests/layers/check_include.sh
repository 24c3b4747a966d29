#!/usr/bin/env bash
# check_include.sh compiles|fails HEADER COMPILER FLAGS...: compiles a source
# that includes HEADER with the include flags of one layer and checks that
# it compiles, or that it fails because the layer cannot see HEADER.
set -u
expect=$1 header=$2 compiler=$3
shift 3
out=$(printf '#include "%s"\n' "$header" | "$compiler" -std=c++17 -fsyntax-only -x c++ "$@" - 2>&1)
status=$?
case $expect in
compiles)
  [ $status -eq 0 ] && exit 0
  printf '%s should compile and does not:\n%s\n' "$header" "$out"
  ;;
fails)
  grep -q "$header: No such file" <<<"$out" && exit 0
  printf '%s should be out of sight and is not:\n%s\n' "$header" "$out"
  ;;
esac
exit 1
