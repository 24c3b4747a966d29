#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed: as root it
# installs the missing ones, otherwise it names them and fails.
# Usage: ensure_packages.sh [extra-package...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
wanted=$(grep -v '^[[:space:]]*\(#\|$\)' "$here/packages.txt")
missing=()
for pkg in $wanted "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them (sudo apt-get install ${missing[*]}) or run this command as root" >&2
  exit 1
fi
