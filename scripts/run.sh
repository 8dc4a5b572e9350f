#!/usr/bin/env bash
# Builds SKERRY and starts the viewer on its default media (build/skerry/:
# the viewer and its pack SKERRY.db).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
exec build/skerry/skerry
