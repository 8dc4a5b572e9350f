#!/usr/bin/env bash
# Builds SKERRY and makes docs/screenshot.png: the viewer's default view on a
# private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
/usr/bin/python3 scripts/screenshot.py --viewer build/skerry/skerry \
  --probe build/tools/skerry-x11-probe --out docs/screenshot.png
