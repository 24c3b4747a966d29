#!/usr/bin/env bash
# Rebuilds the committed seeds of fuzz_catalog from the .po files here with
# msgfmt: both byte orders, with and without hash table. A seed is one mode
# byte (the target's switches) followed by the catalog.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../corpus/fuzz_catalog
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for po in "$here"/*.po; do
  name=$(basename "$po" .po)
  msgfmt -o "$tmp/$name-le.mo" --endianness=little "$po"
  msgfmt -o "$tmp/$name-be.mo" --endianness=big "$po"
  msgfmt -o "$tmp/$name-nohash.mo" --no-hash "$po"
  for mo in "$tmp/$name"-*.mo; do
    base=$(basename "$mo" .mo)
    for mode in 0 1 2 4 5 8 13; do
      { printf "$(printf '\\x%02x' "$mode")"; cat "$mo"; } > "$out/$base-mode$mode"
    done
  done
done
