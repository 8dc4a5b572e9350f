#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing SKERRY need.
# Only missing packages are installed; works as root or through sudo.
# SKERRY_EXTRA_PACKAGES adds packages that one script alone needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  clang-14 libclang-rt-14-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libx11-dev
  libpng-dev libjpeg-dev zlib1g-dev liblzo2-dev libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libtinyobjloader-dev
  xvfb xdotool x11-utils imagemagick
  python3 python3-numpy python-matplotlib-data
)
# Scripts that need more for themselves name it here (scripts/perf.sh: f3d).
read -r -a extra <<<"${SKERRY_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: apt-get failed" >&2
  exit 1
fi
rm -f "$log"
