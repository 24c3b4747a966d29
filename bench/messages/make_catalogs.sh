#!/usr/bin/env bash
# Lays out the catalogs the messages benchmark reads, in OUT/<lang>/LC_MESSAGES:
# real catalogs of installed programs as they are, recompiled without a hash
# table, and re-encoded (ISO-8859-1, EUC-JP) so that a UTF-8 locale must
# convert them. Where none is installed, the generated GENERATED.po stands in.
# OUT/catalogs.txt lists them: locale lang domain kind origin.
#   make_catalogs.sh OUT GENERATED.po SYSTEM_LOCALE_DIR
set -eu
out=$1 generated=$2 system=$3
rm -rf "$out"
mkdir -p "$out"
list=$out/catalogs.txt
: >"$list"

add() { # locale lang domain kind source.po origin
  local dir=$out/$2/LC_MESSAGES
  mkdir -p "$dir"
  case $4 in
    hashed) msgfmt -o "$dir/$3.mo" "$5" ;;
    nohash)
      # msgfmt keeps the hash table of a catalog with system-dependent
      # strings; without the format flags it has none.
      sed '/^#,/d' "$5" >"$out/tmp.po"
      msgfmt --no-hash -o "$dir/$3_nohash.mo" "$out/tmp.po"
      rm -f "$out/tmp.po" ;;
    latin1 | eucjp)
      local code=ISO-8859-1
      [ "$4" = eucjp ] && code=EUC-JP
      # Characters the code set lacks are dropped: the point is a catalog
      # that must be converted, not its every letter.
      iconv -c -f UTF-8 -t "$code" "$5" | sed "s/charset=UTF-8/charset=$code/" >"$out/tmp.po" || true
      msgfmt -o "$dir/$3_$4.mo" "$out/tmp.po"
      rm -f "$out/tmp.po" ;;
  esac
  echo "$1 $2 $3 $4 $6" >>"$list"
}

found=0
for entry in de_DE.UTF-8:de:coreutils de_DE.UTF-8:de:git ru_RU.UTF-8:ru:coreutils ja_JP.UTF-8:ja:coreutils; do
  IFS=: read -r loc lang domain <<<"$entry"
  mo=$system/$lang/LC_MESSAGES/$domain.mo
  [ -f "$mo" ] || continue
  po=$out/$lang-$domain.po
  msgunfmt "$mo" >"$po" 2>/dev/null || continue
  grep -q 'charset=UTF-8' "$po" || continue
  found=1
  add "$loc" "$lang" "$domain" hashed "$po" "$mo"
  add "$loc" "$lang" "$domain" nohash "$po" "$mo"
  case $lang in
    de) add "$loc" "$lang" "$domain" latin1 "$po" "$mo" ;;
    ja) add "$loc" "$lang" "$domain" eucjp "$po" "$mo" ;;
  esac
  rm -f "$po"
done
if [ "$found" = 0 ]; then
  add de_DE.UTF-8 de bench hashed "$generated" generated
  add de_DE.UTF-8 de bench nohash "$generated" generated
fi
