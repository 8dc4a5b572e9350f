#!/usr/bin/env python3
# Writes the seed corpus of fuzz_objects_read: small .ddd files of both
# forms whose bytes are laid out here. Run from the repository root.
import struct
from pathlib import Path

out = Path("fuzz/corpus/fuzz_objects_read")
out.mkdir(parents=True, exist_ok=True)


def header(version, frames, palette, texcoords):
    return struct.pack("<idiii", 13021975, version, frames, len(palette), texcoords) + b"".join(
        struct.pack("<I", w) for w in palette)


def v2_node(x, y, z, normal, index):
    return struct.pack("<fffBB", x, y, z, normal, index)


# The 98-byte example: one frame of three nodes.
example = header(2.0, 1, [0xFF], 3)
example += b"".join(struct.pack("<ff", 0.125 * i, 0.25 + i) for i in range(3))
example += struct.pack("<i", 3) + b"".join(v2_node(i, 2 * i, 3 * i, 0, 0) for i in range(3))
(out / "binary_example.ddd").write_bytes(example)

# Strip and fan started by start codes, two frames.
palette = [0x00FF00, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC]
nodes = [(1, 0), (0, 0), (0, 0), (0, 0), (0, 0), (2, 0), (0, 3), (0, 0), (0, 0)]
prims = header(2.0, 2, palette, len(nodes))
prims += b"".join(struct.pack("<ff", i * 0.1, 1 - i * 0.1) for i in range(len(nodes)))
for frame in range(2):
    prims += struct.pack("<i", len(nodes))
    prims += b"".join(v2_node(i, frame + i % 3, i // 3, n, p) for i, (p, n) in enumerate(nodes))
(out / "binary_strip_fan.ddd").write_bytes(prims)

# Quantised layout, version 1.5: one frame of four nodes.
quant = header(1.5, 1, [0x123456, 0xFFFFFFFF], 4)
quant += b"".join(struct.pack("<ff", 0.5, 0.25 * i) for i in range(4))
quant += struct.pack("<i", 4) + struct.pack("<3f", 0, 0, 0) + struct.pack("<3f", 0.5, 0.5, 0.5)
quant += bytes([0, 0, 0, 0, 1]) + bytes([0, 255, 128, 5, 0]) + bytes([9, 9, 9, 161, 0]) \
    + bytes([255, 0, 255, 7, 0])
(out / "binary_quantised.ddd").write_bytes(quant)

# A refused version: its line goes to the run log.
(out / "binary_version_2_5.ddd").write_bytes(header(2.5, 0, [], 0))

# Text form: one face with normals, comments, two frames with coordinates.
(out / "text_one_face.ddd").write_bytes(
    b"DDDA 1.1 0 1 255 0 0 3 0 0 1 0 2 0 1 3 0 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 0 1\n")
(out / "text_comments.ddd").write_bytes(
    b"# terrain\r\nDDDA 1.0#v\n2 0.25 0.75 0.5 0.0\n1 9 200 300 4 0 0 1 1 2 0 3 1\n"
    b"2 4 0 0 0 1 0 0 1 1 0 0 1 0 # frame 2\n4 5 5 5 6 5 5 6 6 5 5 6 5\n")
(out / "text_short.ddd").write_bytes(b"DDDA 1 0 1 0 0 0 3 0 0 1 0 2 0 1 3 5 6 7 8")
(out / "collection.ddw").write_bytes(b";DDW\x00\x01")
