#!/usr/bin/env bash
# Makes the seed corpus of fuzz_pack_resolve with the project's pack writer:
# small packs holding the names the target resolves, offsets counted from the
# start and from the end, one appended after other bytes, one empty entry.
# Usage: fuzz/make_pack_resolve_seeds.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build}/tools/skerry-pack
out=fuzz/corpus/fuzz_pack_resolve
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

printf '\x89PNG\r\n\x1a\nfont font font font' >"$work/smalfont.png"
printf 'about about about' >"$work/about.png"
printf 'DDDA 1.1\n0\n1 255 0 0 3 0 0 1 0 2 0\n1 3\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n' \
  >"$work/Swiss_300x300.ddd"
printf 'x' >"$work/a"
: >"$work/empty"

"$tool" -o "$out/from_start.db" "$work/smalfont.png" "$work/about.png" >/dev/null
"$tool" --from-end -o "$out/from_end.db" "$work/a" "$work/Swiss_300x300.ddd" >/dev/null
printf 'MZ other program bytes' >"$out/appended_from_end.db"
"$tool" --append --from-end -o "$out/appended_from_end.db" "$work/smalfont.png" >/dev/null
printf 'leading bytes' >"$out/appended_from_start.db"
"$tool" --append -o "$out/appended_from_start.db" "$work/about.png" "$work/a" >/dev/null
"$tool" -o "$out/empty_entry.db" "a=$work/empty" >/dev/null
ls -l "$out"
