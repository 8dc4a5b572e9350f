#!/usr/bin/env bash
# Builds SKERRY and starts the viewer on its default media.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
viewer=build/skerry/skerry
if [ ! -x "$viewer" ]; then
  echo "Everything is built, but the viewer is not built yet: there is nothing to start."
  exit 0
fi
cd "$(dirname "$viewer")"
exec ./skerry
