#!/usr/bin/env bash
# Checks the library as its users take it, from an already built tree:
#   - CPack's .deb packages installed with dpkg (as root) into a scratch root (its own
#     package database, a copy of the system's, so dependencies are checked
#     and nothing lands on the machine), the installed examples built and run
#     against them, the tool run, then the packages removed again;
#   - the tarball's contents;
#   - the library built inside another project by add_subdirectory and by
#     FetchContent (pointed at this tree, no download).
#   scripts/check_packaging.sh [-j N] [BUILD_DIR]     (default build/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/parallel_jobs.sh"
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_packaging: $*" >&2; exit 1; }

(cd "$build" && cpack -G "DEB;TGZ" -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/packages/*.deb)
[ ${#debs[@]} -ge 2 ] || fail "cpack made no .deb packages"
tarball=$(ls "$work"/packages/*.tar.gz)
tar -tzf "$tarball" | grep -q '/include/halyx/locale/config.hpp$' || fail "the tarball holds no headers"
tar -tzf "$tarball" | grep -q '/lib/libhalyx_locale\.' || fail "the tarball holds no library"

# dpkg needs root even for a scratch root (it sets owners); CI runs as root.
if [ "$(id -u)" -ne 0 ]; then
  echo "check_packaging: not root, so the .deb packages are not installed and tried"
else
  # dpkg into the scratch root, recording into its own database, which knows
  # of the system's packages only those the library's package depends on.
  rootfs=$work/root admin=$work/dpkg
  mkdir -p "$rootfs" "$admin/info" "$admin/updates" "$admin/triggers"
  : >"$admin/status"
  for d in "${debs[@]}"; do dpkg-deb -f "$d" Depends; done | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | sort -u |
    while read -r dep; do
      [ -n "$dep" ] && dpkg-query -s "$dep" >/dev/null 2>&1 || continue
      { dpkg-query -s "$dep"; echo; } >>"$admin/status"
      list=/var/lib/dpkg/info/$(dpkg-query -W -f='${binary:Package}' "$dep").list
      if [ -e "$list" ]; then cp "$list" "$admin/info/"; fi
    done
  # The scripts run outside the scratch root, which has no shell; they see
  # DPKG_ROOT and leave the system's linker cache alone.
  dpkg_() { dpkg --instdir="$rootfs" --admindir="$admin" --log=/dev/null --force-script-chrootless "$@"; }
  dpkg_ -i "${debs[@]}" >/dev/null
  packages=$(for d in "${debs[@]}"; do dpkg-deb -f "$d" Package; done)
  for p in $packages; do
    dpkg_ -s "$p" | grep -q '^Status: install ok installed' || fail "$p is not installed"
  done
  prefix=$rootfs/usr
  [ -e "$prefix/include/halyx/locale.hpp" ] || fail "the -dev package installed no headers"

  # The examples as a user copies them, against the installed packages.
  cp -r "$prefix/share/doc/halyx_locale/examples" "$work/examples-src"
  cmake -S "$work/examples-src" -B "$work/examples" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/examples" -j "$jobs" >/dev/null
  export LOCPATH=$build/locales
  out=$(cd "$work/examples" && ./translation locale de_DE.UTF-8)
  case $out in *"Hallo, Welt!"*"5 Dateien wurden gelöscht."*) ;; *) fail "the installed translation example printed: $out" ;; esac
  for example in formatting sorting conversion calendar environment boundaries icu_backend; do
    (cd "$work/examples" && "./$example" >/dev/null) || fail "the installed example $example failed"
  done
  if [ -e "$prefix/bin/halyx-locale" ]; then
    env -u LD_LIBRARY_PATH "$prefix/bin/halyx-locale" --version | grep -q '^backends: posix std' ||
      fail "the installed tool does not list its backends"
  fi

  dpkg_ -r $packages >/dev/null
  left=$(find "$rootfs" -type f | head -n 5)
  [ -z "$left" ] || fail "removing the packages left files behind: $left"
fi

# The library inside another project's build.
for how in add_subdirectory FetchContent; do
  cmake -S "$root/tests/core/install/subproject" -B "$work/$how" -G Ninja --no-warn-unused-cli -DHOW=$how \
    -DHALYX_SOURCE_DIR="$root" -DFETCHCONTENT_SOURCE_DIR_HALYX_LOCALE="$root" >/dev/null
  cmake --build "$work/$how" -j "$jobs" --target consumer >/dev/null
  "$work/$how/consumer" >/dev/null || fail "the $how consumer failed"
done
echo "packages install, serve the examples and remove cleanly; add_subdirectory and FetchContent build the library"
