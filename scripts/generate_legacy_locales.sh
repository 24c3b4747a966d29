#!/usr/bin/env bash
# Generates every locale the C library supports in a code set other than
# UTF-8 into OUTDIR (with localedef, through generate_locales.sh), and writes
# their names to NAMES, one per line, in the spelling an application uses
# (language_TERRITORY.CODESET@modifier).
set -eu
out=${1:?usage: generate_legacy_locales.sh OUTDIR NAMES}
names=${2:?usage: generate_legacy_locales.sh OUTDIR NAMES}
supported=${HALYX_SUPPORTED_LOCALES:-/usr/share/i18n/SUPPORTED}
here=$(cd "$(dirname "$0")" && pwd)
list=$names.list
: >"$list"
: >"$names"
# A SUPPORTED line is "NAME CHARSET", where NAME may carry a code set and a
# modifier (en_US.ISO-8859-15, de_DE@euro).
grep -v '^[[:space:]]*\(#\|$\)' "$supported" | while read -r name charset; do
  [ "$charset" = UTF-8 ] && continue
  modifier=
  case $name in *@*) modifier=@${name#*@} ;; esac
  base=${name%%@*}
  base=${base%%.*}
  normalised=$(printf '%s' "$charset" | tr -cd '[:alnum:]' | tr '[:upper:]' '[:lower:]')
  printf '%s %s %s\n' "$base$modifier" "$charset" "$base.$normalised$modifier" >>"$list"
  printf '%s\n' "$base.$charset$modifier" >>"$names"
done
bash "$here/generate_locales.sh" "$out" "$list"
