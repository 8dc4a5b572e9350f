#!/usr/bin/env python3
# Writes src/objects/normal_table.cpp, the 162 vertex normals of the MD2
# model format, from the shared data file (one "x y z" line per normal, in
# table order). Run once from the repository root; the output is committed.
import sys
from pathlib import Path

source = Path(sys.argv[1] if len(sys.argv) > 1 else "../../shared/data/md2-vertex-normals.txt")
rows = []
for line in source.read_text().splitlines():
    line = line.strip()
    if not line or line.startswith("#"):
        continue
    x, y, z = line.split()
    rows.append(f"    {{{x}f, {y}f, {z}f}},")
if len(rows) != 162:
    sys.exit(f"expected 162 normals, found {len(rows)}")

out = Path("src/objects/normal_table.cpp")
out.write_text(
    "// The 162 unit vertex normals of the MD2 model format, in table order;\n"
    "// the binary .ddd form names a node's normal by its index here.\n"
    "// Written by scripts/make_normal_table.py from md2-vertex-normals.txt.\n"
    '#include "objects/normal_table.h"\n\n'
    "const float NormalTable[NormalTableSize][3] = {\n" + "\n".join(rows) + "\n};\n"
)
