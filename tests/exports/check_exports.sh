#!/usr/bin/env bash
# check_exports.sh LIBRARY TYPE PATTERNS: fails when a dynamic symbol that
# LIBRARY defines matches one of the extended regular expressions in PATTERNS
# (one a line; '#' starts a comment) and none of its "allow" lines.
set -eu
library=$1 type=$2 patterns=$3
if [ "$type" != SHARED_LIBRARY ]; then
  echo "not a shared library ($type): nothing is exported"
  exit 77
fi
forbidden=$(sed -n 's/^deny[[:space:]]\{1,\}//p' "$patterns")
allowed=$(sed -n 's/^allow[[:space:]]\{1,\}//p' "$patterns")
[ -n "$forbidden" ] || { echo "$patterns lists no deny pattern"; exit 1; }
symbols=$(nm -D --defined-only -C "$library" | cut -d' ' -f3-)
[ -n "$symbols" ] || { echo "nm found no symbols in $library"; exit 1; }
leaked=$(grep -E -e "$forbidden" <<<"$symbols" | { [ -n "$allowed" ] && grep -v -E -e "$allowed" || cat; } || true)
if [ -n "$leaked" ]; then
  echo "$library exports internal names:"
  echo "$leaked"
  exit 1
fi
echo "no internal name among $(wc -l <<<"$symbols") exported symbols"
