#!/usr/bin/env bash
# Rebuilds the committed seeds of fuzz_tool. A seed is one byte for the
# subcommand (0 convert, 1 sort, 2 check-mo), then what the target reads:
#   convert: the index of the source and of the target charset in the
#            target's list, then the text;
#   sort:    the index of the locale, a byte for -r, then pieces of text
#            (a byte each; 0xc0 and above end a line);
#   check-mo: the catalog, compiled by msgfmt from the .po files here.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$here/../corpus/fuzz_tool
# Found by the target and kept: the files not made here stay.
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bytes() { printf "$(printf '\\x%02x' "$@")"; }

# Charset indices: 0 UTF-8, 1 ASCII, 2 ISO-8859-1, 5 KOI8-R, 6 CP1251,
# 8 UTF-16, 9 UTF-16LE, 12 EUC-JP, 13 SHIFT_JIS, 15 GB18030, 16 BIG5,
# 20 ISO-2022-JP, 21 UTF-7.
de='Grüße aus München: 10 € für Äpfel und Öl.'
ru='Съешь же ещё этих мягких французских булок.'
ja='日本語のテキスト、かなとカナ。'
zh='中文文字，繁體字。'
{ bytes 0 0 2; printf '%s\n' "$de"; } > "$out/convert-utf8-latin1"
{ bytes 0 0 1; printf '%s\n' "$de"; } > "$out/convert-utf8-ascii-unconvertible"
{ bytes 0 2 0; printf '%s\n' "$de" | iconv -f UTF-8 -t ISO-8859-1 2>/dev/null || true; } > "$out/convert-latin1-utf8"
{ bytes 0 0 5; printf '%s\n' "$ru"; } > "$out/convert-utf8-koi8r"
{ bytes 0 6 9; printf '%s\n' "$ru" | iconv -f UTF-8 -t CP1251; } > "$out/convert-cp1251-utf16le"
{ bytes 0 12 13; printf '%s\n' "$ja" | iconv -f UTF-8 -t EUC-JP; } > "$out/convert-eucjp-sjis"
{ bytes 0 0 20; printf '%s\n' "$ja"; } > "$out/convert-utf8-iso2022jp"
{ bytes 0 15 16; printf '%s\n' "$zh" | iconv -f UTF-8 -t GB18030; } > "$out/convert-gb18030-big5"
{ bytes 0 8 21; printf '%s\n' "$de" | iconv -f UTF-8 -t UTF-16; } > "$out/convert-utf16-utf7"
{ bytes 0 0 0; printf 'ok \xc3\x28 \xe2\x82 end\n'; } > "$out/convert-invalid-utf8"
{ bytes 0 0 2; printf 'cut at the end \xc3'; } > "$out/convert-incomplete"

# Piece indices: 0 a, 1 A, 2 b, 3 z, 5 0, 7 9, 8 space, 10 -, 11 ., 13 (,
# 14 ), 18 ä, 19 Ä, 20 ö, 22 ß, 23 ss, 24 é, 25 e, 34 ı, 35 İ, 41 е, 42 Ё,
# 44 日, 52 combining acute, 53 no-break space, 56 ch.
nl=192
{ bytes 1 1 0; bytes 0 $nl 1 $nl 19 $nl 18 $nl 2 $nl 3 $nl 22 $nl 23 $nl 5 8 0 $nl 0 8 5; } > "$out/sort-de-letters"
{ bytes 1 1 1; bytes 1 20 3 $nl 1 20 3 8 13 7 10 5 11 14 $nl 1 20 3 8 13 7 8 10 8 5 11 14 $nl 1 25 $nl 1 24 $nl 1 25 52; } > "$out/sort-de-punctuation-reverse"
# Two lines glibc's strcoll and strxfrm keys order differently in de_DE.
{ bytes 1 1 0; bytes 1 20 3 8 13 7 8 10 8 0 11 8 6 5 14 $nl 1 20 3 8 13 7 10 0 11 8 6 5 14; } > "$out/sort-de-keys-disagree"
{ bytes 1 6 0; bytes 34 $nl 35 $nl 32 $nl 33 $nl 0 53 0 $nl 0 8 0; } > "$out/sort-tr-dotless"
{ bytes 1 4 0; bytes 41 $nl 42 $nl 44 $nl 0 $nl 1; } > "$out/sort-ru-mixed"
{ bytes 1 8 0; bytes 0 $nl 56 $nl 2 $nl 18 $nl 3 $nl 26 $nl 29; } > "$out/sort-sv"

for po in "$here"/*.po; do
  name=$(basename "$po" .po)
  msgfmt -o "$tmp/le.mo" --endianness=little "$po"
  msgfmt -o "$tmp/be.mo" --endianness=big "$po"
  msgfmt -o "$tmp/nohash.mo" --no-hash "$po"
  for kind in le be nohash; do
    { bytes 2; cat "$tmp/$kind.mo"; } > "$out/check-mo-$name-$kind"
  done
done
{ bytes 2; head -c 28 "$tmp/le.mo"; } > "$out/check-mo-header-only"
