#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and runs each for a bounded time
# (seconds, default 60) on a copy of its seed corpus fuzz/corpus/<target>/.
# A crash fails the run; its input is kept in build-fuzz/crashes/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/setup.sh
CC=clang-14 CXX=clang++-14 bash scripts/build.sh build-fuzz -DSKERRY_FUZZ=ON -DSKERRY_TESTS=OFF -DSKERRY_BENCH=OFF

status=0
shopt -s nullglob
for exe in build-fuzz/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  work=build-fuzz/corpus/$name
  crashes=build-fuzz/crashes/$name
  rm -rf "$work" && mkdir -p "$work" "$crashes"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  echo "== $name for ${seconds}s"
  if ! ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 "$exe" "${dict[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=0 \
      -artifact_prefix="$crashes/" "$work" >"build-fuzz/$name.log" 2>&1; then
    echo "FAILED: $name (see build-fuzz/$name.log)"
    tail -n 40 "build-fuzz/$name.log"
    status=1
  else
    grep -E '^#[0-9]+.*(DONE|pulse)' "build-fuzz/$name.log" | tail -n 1 || true
  fi
done
exit $status
