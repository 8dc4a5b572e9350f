#!/usr/bin/python3
"""Builds the viewer's default terrain from real elevation data.

Reads topobathy.npz (Debian's python-matplotlib-data: a grid of metres over
longitudes 234 to 238 east and latitudes 48 to 50 north, sea floor negative),
cuts out a square window (by default 39.6 nm of the Coast Mountains north-east
of Vancouver: the Garibaldi ranges with peaks above 2000 m in the north-west
corner, where the viewer's camera starts, down to the Fraser valley), resamples
it bicubically to an n x n grid, clamps water to 0 m and writes it as a ".ddd"
text model (the build then rewrites it in the binary form, as strips, with
skerry-ddd-binary --strips):

  x  west, z north, in nautical miles (a local equirectangular projection),
  y  metres / 1852, so that the viewer shows heights x 1852 as metres,
  one white 4-corner face per grid cell, a normal per node, and texture
  coordinates that pick for each node the clearance-ramp row of its height
  (row r stands for (r x 9500 / 1024 - 512) m; row 0 is the top image row,
  at v = 1; the text form negates v, so the file holds -v).

--obj writes the same grid as a Wavefront OBJ (for other viewers).
Uses only numpy.
"""
import argparse
import math
import sys

import numpy as np

DEFAULT_NPZ = "/usr/share/matplotlib/mpl-data/sample_data/topobathy.npz"
METRES_PER_NM = 1852.0
RAMP_BASE_M = -512.0  # altitude of ramp row 0's lower edge
RAMP_SPAN_M = 9500.0  # altitude span of the 1024 ramp rows


def catmull_rom_weights(t):
    """Weights of the four neighbours -1, 0, 1, 2 for fractions t."""
    t2 = t * t
    t3 = t2 * t
    return (
        0.5 * (-t3 + 2 * t2 - t),
        0.5 * (3 * t3 - 5 * t2 + 2),
        0.5 * (-3 * t3 + 4 * t2 + t),
        0.5 * (t3 - t2),
    )


def bicubic(grid, fi, fj):
    """Samples grid at fractional row indices fi and column indices fj
    (arrays of one shape), clamping at the edges."""
    rows, cols = grid.shape
    i0 = np.floor(fi).astype(int)
    j0 = np.floor(fj).astype(int)
    wi = catmull_rom_weights(fi - i0)
    wj = catmull_rom_weights(fj - j0)
    out = np.zeros(fi.shape)
    for a in range(4):
        ii = np.clip(i0 + a - 1, 0, rows - 1)
        for b in range(4):
            jj = np.clip(j0 + b - 1, 0, cols - 1)
            out += wi[a] * wj[b] * grid[ii, jj]
    # Keep each sample within its four nearest data points, so that the
    # cubic does not overshoot peaks or valleys that the data does not hold.
    i1 = np.clip(i0 + 1, 0, rows - 1)
    j1 = np.clip(j0 + 1, 0, cols - 1)
    i0 = np.clip(i0, 0, rows - 1)
    j0 = np.clip(j0, 0, cols - 1)
    corners = np.stack([grid[i0, j0], grid[i0, j1], grid[i1, j0], grid[i1, j1]])
    return np.clip(out, corners.min(axis=0), corners.max(axis=0))


def build_grid(args):
    data = np.load(args.npz)
    topo = data["topo"].astype(np.float64)
    lat = data["latitude"].astype(np.float64)
    lon = data["longitude"].astype(np.float64)
    if not (lat[0] <= args.lat0 < args.lat1 <= lat[-1]):
        sys.exit("latitudes %.3f..%.3f outside the data (%.3f..%.3f)"
                 % (args.lat0, args.lat1, lat[0], lat[-1]))
    height_nm = (args.lat1 - args.lat0) * 60.0
    nm_per_lon_degree = 60.0 * math.cos(math.radians(0.5 * (args.lat0 + args.lat1)))
    lon_span = height_nm / nm_per_lon_degree  # a square window
    lon0 = args.lon_center - 0.5 * lon_span
    lon1 = args.lon_center + 0.5 * lon_span
    if not (lon[0] <= lon0 and lon1 <= lon[-1]):
        sys.exit("longitudes %.3f..%.3f outside the data" % (lon0, lon1))

    n = args.grid
    step = height_nm / (n - 1)
    coord = np.arange(n) * step
    # Node (i, j): x = coord[i] (west), z = coord[j] (north).
    x, z = np.meshgrid(coord, coord, indexing="ij")
    q_lon = lon1 - x / nm_per_lon_degree
    q_lat = args.lat0 + z / 60.0
    fi = np.interp(q_lat, lat, np.arange(lat.size))
    fj = np.interp(q_lon, lon, np.arange(lon.size))
    metres = np.maximum(bicubic(topo, fi, fj), 0.0)  # water at 0 m
    return x, z, metres, step, (lon0, lon1)


def node_normals(y, step):
    """Unit normals of the height field y (nautical miles) on a grid of the
    given step: (-dy/dx, 1, -dy/dz), normalised."""
    dydx, dydz = np.gradient(y, step, step)
    nx, ny, nz = -dydx, np.ones_like(y), -dydz
    length = np.sqrt(nx * nx + ny * ny + nz * nz)
    return nx / length, ny / length, nz / length


def ramp_v(metres):
    """Texture v of the ramp row that holds each height: rows run down from
    v = 1 (row 0) in steps of 1/1024, one per 9500/1024 m above -512 m."""
    return 1.0 - (metres - RAMP_BASE_M) / RAMP_SPAN_M


def quads(n):
    """Corner node numbers of every cell, counter-clockwise seen from above."""
    idx = np.arange(n * n).reshape(n, n)  # idx[i, j] = i * n + j
    a = idx[:-1, :-1].ravel()
    b = idx[:-1, 1:].ravel()
    c = idx[1:, 1:].ravel()
    d = idx[1:, :-1].ravel()
    return np.stack([a, b, c, d], axis=1)


def write_ddda(path, x, z, metres, step):
    n = x.shape[0]
    y = metres / METRES_PER_NM
    nx, ny, nz = node_normals(y, step)
    v = ramp_v(metres)
    faces = quads(n)
    with open(path, "w", newline="\n") as f:
        f.write("DDDA\n1.1\n")
        f.write("# texture coordinates: u, then v negated (the reader negates it back)\n")
        f.write("%d\n" % (n * n))
        f.write("".join("0.5 %.7f\n" % -vv for vv in v.ravel()))
        f.write("# faces: red green blue, corner count, (node, texture coordinate) pairs\n")
        f.write("%d\n" % len(faces))
        f.write("".join("255 255 255 4 %d %d %d %d %d %d %d %d\n"
                        % (p, p, q, q, r, r, s, s) for p, q, r, s in faces))
        f.write("# one frame: x y z nx ny nz per node\n1\n%d\n" % (n * n))
        f.write("".join("%.5f %.7f %.5f %.5f %.5f %.5f\n" % t for t in zip(
            x.ravel(), y.ravel(), z.ravel(), nx.ravel(), ny.ravel(), nz.ravel())))


def write_obj(path, x, z, metres, step):
    n = x.shape[0]
    y = metres / METRES_PER_NM
    nx, ny, nz = node_normals(y, step)
    with open(path, "w", newline="\n") as f:
        f.write("# terrain, x west, y up, z north, nautical miles\n")
        f.write("".join("v %.5f %.7f %.5f\n" % t for t in zip(x.ravel(), y.ravel(), z.ravel())))
        f.write("".join("vn %.5f %.5f %.5f\n" % t
                        for t in zip(nx.ravel(), ny.ravel(), nz.ravel())))
        f.write("".join("f %d//%d %d//%d %d//%d %d//%d\n" % (p, p, q, q, r, r, s, s)
                        for p, q, r, s in quads(n) + 1))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--npz", default=DEFAULT_NPZ)
    p.add_argument("--out", help="the .ddd text model to write")
    p.add_argument("--obj", help="also write the grid as a Wavefront OBJ")
    p.add_argument("--grid", type=int, default=300, help="nodes per side")
    p.add_argument("--lat0", type=float, default=49.32)
    p.add_argument("--lat1", type=float, default=49.98)
    p.add_argument("--lon-center", type=float, default=237.46)
    args = p.parse_args()
    if args.grid < 2:
        sys.exit("--grid must be 2 or more")
    x, z, metres, step, (lon0, lon1) = build_grid(args)
    if args.out:
        write_ddda(args.out, x, z, metres, step)
    if args.obj:
        write_obj(args.obj, x, z, metres, step)
    print("terrain: %d x %d nodes, %.2f nm square (lon %.3f..%.3f, lat %.3f..%.3f), "
          "%.0f..%.0f m" % (args.grid, args.grid, x.max(), lon0, lon1, args.lat0,
                            args.lat1, metres.min(), metres.max()))


if __name__ == "__main__":
    main()
