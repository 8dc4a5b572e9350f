#!/usr/bin/env bash
# Makes the seed corpus of fuzz_elevation_file: a first byte that sizes the
# grid (the byte's value modulo 16), then the elevation file's lines.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/corpus/fuzz_elevation_file
mkdir -p "$out"
# Grid of size 1 (4 cells), a complete file.
{ printf '\x01'; printf '%s\n' '0,0,10' '0,1,20' '1,0,-7' '1,1,32000'; } >"$out/complete_size1"
# Grid of size 2 (9 cells), lines of two and four parts, an empty Y, CR LF.
{
  printf '\x02'
  printf '%s\r\n' '10.5,20.25,-7' '1,2,3.9' '1,,5' '1,2' '1,2,3,4' 'x,y,z' '7,8,9' '' '4,5,6'
} >"$out/odd_lines_size2"
# Grid of size 3 (16 cells) and a file of three lines, the last without its end.
printf '\x03%s\n%s\n%s' '1,1,1' '2,2,2' '3,3,3' >"$out/short_size3"
# Grid of size 0 and an empty file.
printf '\x00' >"$out/empty_size0"
ls -l "$out"
