#!/usr/bin/env bash
# Rewrites the seed corpora of the image fuzz targets (fuzz/corpus/
# fuzz_images_decode and fuzz/corpus/fuzz_font_measure) with the files that
# tools/make_image_seeds.cpp writes. Run it after changing that tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
for target in fuzz_images_decode fuzz_font_measure; do
  rm -rf "fuzz/corpus/$target"
  mkdir -p "fuzz/corpus/$target"
done
build/tools/make_image_seeds fuzz/corpus/fuzz_images_decode fuzz/corpus/fuzz_font_measure
ls -l fuzz/corpus/fuzz_images_decode fuzz/corpus/fuzz_font_measure
