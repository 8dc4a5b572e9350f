#!/usr/bin/env bash
# Builds SKERRY and measures it on its default media against f3d (which this
# script installs when missing: it is needed for nothing else).
set -euo pipefail
cd "$(dirname "$0")/.."
SKERRY_EXTRA_PACKAGES="f3d" bash scripts/setup.sh
bash scripts/build.sh build
/usr/bin/python3 scripts/perf.py --viewer build/skerry/skerry \
  --probe build/tools/skerry-x11-probe --media build/media "$@"
