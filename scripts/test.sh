#!/usr/bin/env bash
# Builds and runs every test (GL tests and end-to-end tests under Xvfb when
# there is no display). SKERRY_SANITIZE=1 uses the AddressSanitizer +
# UndefinedBehaviorSanitizer build in build-asan instead of build.
# Extra arguments go to ctest (for example -R Pack or -L gl).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if [ "${SKERRY_SANITIZE:-0}" = 1 ]; then
  dir=build-asan
  bash scripts/build.sh "$dir" -DSKERRY_SANITIZE=ON -DSKERRY_BENCH=OFF
  export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
else
  dir=build
  bash scripts/build.sh "$dir"
fi
bash scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
