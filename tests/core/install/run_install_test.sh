#!/usr/bin/env bash
# Installs the built library into a scratch prefix and builds a consumer
# against it through the CMake package and through pkg-config.
set -eu
build=$1 work=$2 src=$3 cxx=$4
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$src" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$work/cmake" >/dev/null
out=$("$work/cmake/consumer")
[ "$out" = "de DE utf-8 euro" ] || { echo "cmake consumer printed: $out"; exit 1; }

pc=$(find "$work/prefix" -name halyx_locale.pc)
export PKG_CONFIG_PATH=$(dirname "$pc")
"$cxx" "$src/consumer.cpp" -o "$work/pkgconfig-consumer" $(pkg-config --cflags --libs halyx_locale)
libdir=$(pkg-config --variable=libdir halyx_locale)
out=$(LD_LIBRARY_PATH="$libdir" "$work/pkgconfig-consumer")
[ "$out" = "de DE utf-8 euro" ] || { echo "pkg-config consumer printed: $out"; exit 1; }
echo "installed library builds and runs through CMake and pkg-config"
