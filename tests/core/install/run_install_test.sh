#!/usr/bin/env bash
# Installs the built library into a scratch prefix, builds a consumer against
# it through the CMake package and through pkg-config, in C++17 and C++20, and
# runs the installed tool from there.
set -eu
build=$1 work=$2 src=$3 cxx=$4
rm -rf "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
version=$(sed -n 's/^#define HALYX_LOCALE_VERSION_STRING "\(.*\)"$/\1/p' "$work/prefix/include/halyx/locale/version.hpp")
[ -n "$version" ] || { echo "installed version header names no version"; exit 1; }

pc=$(find "$work/prefix" -name halyx_locale.pc)
export PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(pkg-config --variable=libdir halyx_locale)
pc_flags=(--libs)
# A static archive's users link what it needs as well.
[ -e "$libdir/libhalyx_locale.a" ] && pc_flags=(--static --libs)

for std in 17 20; do
  expected="de DE utf-8 euro c++$std $version"
  cmake -S "$src" -B "$work/cmake$std" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_STANDARD=$std >/dev/null
  cmake --build "$work/cmake$std" >/dev/null
  out=$("$work/cmake$std/consumer")
  [ "$out" = "$expected" ] || { echo "C++$std cmake consumer printed: $out"; exit 1; }

  # The consumer's own standard must survive the package's flags.
  "$cxx" -std=c++$std "$src/consumer.cpp" -o "$work/pkgconfig$std" \
    $(pkg-config --cflags halyx_locale) $(pkg-config "${pc_flags[@]}" halyx_locale)
  out=$(LD_LIBRARY_PATH="$libdir" "$work/pkgconfig$std")
  [ "$out" = "$expected" ] || { echo "C++$std pkg-config consumer printed: $out"; exit 1; }
done

# The icu component is there exactly when the library holds the backend.
has_icu=$(sed -n 's/^#define HALYX_LOCALE_HAS_ICU \([01]\)$/\1/p' "$work/prefix/include/halyx/locale/config.hpp")
[ -n "$has_icu" ] || { echo "installed config header does not say whether icu is in"; exit 1; }
if cmake -S "$src" -B "$work/component" -DCMAKE_PREFIX_PATH="$work/prefix" -DREQUIRE_ICU=ON >/dev/null 2>&1; then
  [ "$has_icu" = 1 ] || { echo "find_package found the icu component of a library without it"; exit 1; }
else
  [ "$has_icu" = 0 ] || { echo "find_package did not find the icu component"; exit 1; }
fi

# The installed tool starts from this prefix without any library path.
tool=$work/prefix/bin/halyx-locale
if [ -e "$tool" ]; then
  out=$(env -u LD_LIBRARY_PATH "$tool" --version | head -n 1)
  [ "$out" = "halyx-locale $version" ] || { echo "installed tool printed: $out"; exit 1; }
  env -u LD_LIBRARY_PATH "$tool" info C >/dev/null || { echo "installed tool's info C failed"; exit 1; }
fi
echo "installed library builds and runs through CMake and pkg-config in C++17 and C++20"
