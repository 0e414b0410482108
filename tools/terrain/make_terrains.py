#!/usr/bin/env python3
"""Makes the levels' terrain data and their build restrictions from one description.

Reads tools/terrain/terrains.txt (rivers, lakes, rocks and woods in grid cells) and writes
  - assets/TerrainData/<name>.bytes for every terrain marked "file": heights and texture
    weights of the playing ground, little-endian float32, no header; for each of the 61 rows
    along world Z (outer) and the 491 ground samples along world X (inner): the height, then
    the four layer weights (0 meadow, 1 rock, 2 water, 3 the removal mode's pale ground);
  - src/track/terrain_restriction_tables.cpp: for every terrain the placements where no
    piece may be built, those where only a bridge may be built, and the tree-free cells.
Both come from the same shapes, so the water and the rocks lie exactly where building is
refused or bridge-only. The run is deterministic.

    tools/terrain/make_terrains.py [--check]   (--check: only print the sets' sizes)
"""

import math
import os
import re
import shutil
import subprocess
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CELL = 14.14
# The terrain's sample grid (prefabs/terrain_prefabs.cpp): 61 samples along Z, 3 apart, and
# 600 along X, 212/491 apart, from (-40, -40); only the 491 ground rows are stored.
SAMPLES_Z, GROUND_X = 61, 491
STEP_Z, STEP_X = 3.0, 212.0 / 491.0
ORIGIN = -40.0
# Cell ranges of each piece kind's reference cell, as the drag snaps them (track/drag2.cpp).
KINDS = [
    (True, 45, 2, 13, 2, 6),
    (True, 135, 2, 11, 0, 6),
    (True, 225, 0, 11, 2, 6),
    (True, 315, 2, 11, 2, 8),
    (False, 45, 2, 12, 2, 7),
    (False, 315, 1, 11, 2, 7),
]
ARCS = {45: (225, 135), 135: (135, 45), 225: (45, -45), 315: (-45, -135)}


def key(quarter, rot, x, z):
    return (1000000 if quarter else 0) + rot * 1000 + x * 10 + z


def piece_points(quarter, rot, x, z, n=13):
    """Points along the piece, beg to end, in cell units."""
    pts = []
    for k in range(n):
        t = k / (n - 1)
        if quarter:
            a0, a1 = ARCS[rot]
            a = math.radians(a0 + (a1 - a0) * t)
            r = math.sqrt(2)
            pts.append((x + r * math.cos(a), z + r * math.sin(a)))
        else:
            dx = -1 if rot == 45 else 1
            pts.append((x + dx * t, z - t))
    return pts


def seg_dist(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    vx, vz = bx - ax, bz - az
    ll = vx * vx + vz * vz
    t = 0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * vx + (pz - az) * vz) / ll))
    return math.hypot(px - ax - t * vx, pz - az - t * vz)


class Shape:
    def __init__(self, kind, width, pts, radii=None):
        self.kind, self.width, self.pts, self.radii = kind, width, pts, radii

    def depth(self, p):
        """How far inside the shape p lies, in cells (negative outside)."""
        if self.radii:
            (cx, cz), (rx, rz) = self.pts[0], self.radii
            d = math.hypot((p[0] - cx) / rx, (p[1] - cz) / rz)
            return (1 - d) * min(rx, rz)
        if len(self.pts) == 1:
            return self.width - math.hypot(p[0] - self.pts[0][0], p[1] - self.pts[0][1])
        return self.width - min(seg_dist(p, a, b) for a, b in zip(self.pts, self.pts[1:]))


class Terrain:
    def __init__(self, name, has_file):
        self.name, self.has_file = name, has_file
        self.shapes, self.bridges, self.treefree, self.keep = [], [], [], []
        self.bridge_mode, self.tree_table = "listed", None
        # In "crossing" mode: how deep into the water (in cells) a piece must reach to be a
        # bridge place; a piece that only grazes the bank is refused.
        self.span = 0.0

    def depth(self, p, kinds):
        d = max([s.depth(p) for s in self.shapes if s.kind in kinds] or [-9])
        if "water" in kinds:
            # An island is dry ground inside the water.
            d = min([d] + [-s.depth(p) for s in self.shapes if s.kind == "island"])
        return d

    def classify(self):
        simple, bridge = set(), set()
        self.could_bridge = []
        listed = {key(*b) for b in self.bridges}
        for quarter, rot, x0, x1, z0, z1 in KINDS:
            for x in range(x0, x1 + 1):
                for z in range(z0, z1 + 1):
                    if (x + z) % 2 == 0:
                        continue
                    pts = piece_points(quarter, rot, x, z)
                    k = key(quarter, rot, x, z)
                    blocked = any(self.depth(p, ("rock", "forest")) > 0 for p in pts)
                    wet = any(self.depth(p, ("water",)) > 0 for p in pts)
                    dry_ends = all(self.depth(p, ("water",)) <= 0 for p in (pts[0], pts[-1]))
                    if k in listed:
                        if blocked or not wet or not (dry_ends or self.bridge_mode == "crossing"):
                            sys.exit(f"{self.name}: bridge {k} does not cross the water")
                        bridge.add(k)
                    elif wet and not blocked and self.bridge_mode == "crossing" and (
                            max(self.depth(p, ("water",)) for p in pts) >= self.span):
                        bridge.add(k)
                    elif wet or blocked:
                        simple.add(k)
                        if wet and not blocked and dry_ends:
                            self.could_bridge.append(k)
        for quarter, rot, x, z in self.keep:
            k = key(quarter, rot, x, z)
            if k in simple:
                sys.exit(f"{self.name}: {k} must stay buildable")
        return simple, bridge


def parse(path):
    terrains, cur = [], None
    for raw in open(path, encoding="utf-8"):
        line = raw.split("#")[0].strip()
        if not line:
            continue
        w = line.split()
        if w[0].startswith("["):
            cur = Terrain(w[0].strip("[]"), "file" in w[1:])
            terrains.append(cur)
        elif w[0] in ("water", "rock", "forest", "island"):
            pts = [tuple(float(v) for v in p.split(",")) for p in w[2:]]
            cur.shapes.append(Shape(w[0], float(w[1]), pts))
        elif w[0] == "lake":
            cur.shapes.append(Shape("water", 0, [tuple(float(v) for v in w[3].split(","))],
                                    (float(w[1]), float(w[2]))))
        elif w[0] == "bridges":
            cur.bridge_mode = w[1]
            if len(w) > 2:
                cur.span = float(w[2])
        elif w[0] == "forest-trees":
            for x, z in grove_trees(w[2]):
                cur.shapes.append(Shape("forest", float(w[1]), [((x + 1.91) / CELL, (z + 6.56) / CELL)]))
        elif w[0] in ("bridge", "keep"):
            (cur.bridges if w[0] == "bridge" else cur.keep).append(
                (w[1] == "Q", int(w[2]), int(w[3]), int(w[4])))
        elif w[0] == "treefree":
            cur.treefree.append(int(w[1]) * 10 + int(w[2]))
        elif w[0] == "treefree-table":
            cur.tree_table = w[1]
        else:
            sys.exit(f"unknown line: {line}")
    return terrains


def grove_trees(level):
    """The fixed grove trees of level 6 or 24, world (x, z), read from levels/forest_tables.cpp."""
    src = open(os.path.join(ROOT, "src/levels/forest_tables.cpp"), encoding="utf-8").read()
    block = src[src.index("kGrove6 = {"):]
    block = block[: block.index("}};")]
    trees = [(float(a), float(b)) for a, b in re.findall(r"\{(-?[0-9.]+)f, (-?[0-9.]+)f\}", block)]
    if level == "level24":
        # Level 24 moves trees 7 to 17, 43 and 47 to 52 (from 1) two cells west, as the table does.
        trees = [(x - 28.28 if (7 <= n <= 17 or n == 43 or 47 <= n <= 52) else x, z)
                 for n, (x, z) in enumerate(trees, 1)]
    return trees


def noise(x, z):
    # A smooth, fixed ripple for the ground's gentle bumps (the level adds no seed here).
    return 0.5 + 0.25 * math.sin(x * 0.9 + 1.3 * math.sin(z * 0.7)) * math.cos(z * 0.8 + 0.4)


def smooth(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def terrain_bytes(t):
    out = bytearray()
    for i in range(SAMPLES_Z):
        wz = ORIGIN + i * STEP_Z
        for j in range(GROUND_X):
            wx = ORIGIN + j * STEP_X
            p = ((wx + 1.91) / CELL, (wz + 6.56) / CELL)
            n = noise(p[0], p[1])
            h = n / 1000 + 0.01
            water = t.depth(p, ("water",))
            rock = t.depth(p, ("rock",))
            # The bank softens over a tenth of a cell inside the water's edge, so that no piece
            # the edge lets pass is wet; the riverbed sinks below the track's foot.
            ww = smooth(-0.02, 0.12, water)
            h -= 0.0005 * smooth(-0.02, 0.3, water)
            rw = smooth(-0.02, 0.1, rock)
            if rock > -0.1:
                # Low, blocky rocks: up to 9 units high, stepped by the ripple.
                h += 0.009 * smooth(-0.1, 0.6, rock) * (0.6 + 0.8 * n)
            rw = max(rw, 0.0)
            l2 = ww * (1 - rw)
            l1 = rw
            l0 = max(0.0, 1 - l1 - l2)
            out += struct.pack("<5f", h, l0, l1, l2, 0.0)
    return bytes(out)


CPP_HEAD = """// Made by tools/terrain/make_terrains.py from tools/terrain/terrains.txt: edit those, not this.
#include "track/terrain_restriction_tables.h"

#include "levels/forest_tables.h"

namespace game::terrain_tables {

"""
H_HEAD = """#pragma once
// The build restrictions of every terrain, made together with the terrains' data files from one
// description (tools/terrain/terrains.txt) by tools/terrain/make_terrains.py: edit those, not
// this. Keys as in CAdditionalCheckRailsBuild.

#include <cstdint>
#include <vector>

namespace game::terrain_tables {

struct TerrainTables {
    std::vector<int32_t> simple;  // placements where no piece may be built
    std::vector<int32_t> bridge;  // placements where only a bridge may be built
    std::vector<int32_t> tree;    // tree cells kept free of trees
};

"""


def ident(name):
    return "k" + "".join(p[:1].upper() + p[1:] for p in name.split("_"))


def main():
    check = "--check" in sys.argv
    terrains = parse(os.path.join(ROOT, "tools/terrain/terrains.txt"))
    cpp, hdr = [CPP_HEAD], [H_HEAD]
    for t in terrains:
        simple, bridge = t.classify()
        print(f"{t.name}: {len(simple)} forbidden, {len(bridge)} bridge, {len(t.treefree)} tree-free")
        for c in t.treefree:
            z = c % 10
            spot = ((c - z) // 10 + 1.0, z)
            if t.depth(spot, ("water", "rock", "forest")) < -0.45:
                sys.exit(f"{t.name}: tree-free cell {c} is on open ground")
        if check:
            print("   could bridge:", sorted(t.could_bridge))
            wet = [10 * x + z for x in range(-1, 12) for z in range(1, 8)
                   if (x == -1 or x % 2 != z % 2) and t.depth((x + 1.0, z), ("water", "rock", "forest")) > -0.45]
            print("   wet tree cells:", wet)
            continue
        rows = [", ".join(str(v) for v in sorted(vals)) for vals in (simple, bridge)]
        if t.tree_table:
            tree = f"{{forest::{t.tree_table}.begin(), forest::{t.tree_table}.end()}}"
        else:
            tree = "{" + ", ".join(str(v) for v in sorted(set(t.treefree))) + "}"
        cpp.append(f"const TerrainTables {ident(t.name)} = {{{{{rows[0]}}}, {{{rows[1]}}}, {tree}}};\n\n")
        hdr.append(f"extern const TerrainTables {ident(t.name)};  // \"{t.name}\"\n")
        if t.has_file:
            d = os.path.join(ROOT, "assets/TerrainData")
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, t.name + ".bytes"), "wb") as f:
                f.write(terrain_bytes(t))
    if not check:
        cpp.append("}  // namespace game::terrain_tables\n")
        hdr.append("\n}  // namespace game::terrain_tables\n")
        for name, text in (("cpp", cpp), ("h", hdr)):
            path = os.path.join(ROOT, "src/track/terrain_restriction_tables." + name)
            with open(path, "w", encoding="utf-8") as f:
                f.write("".join(text))
            if shutil.which("clang-format"):
                subprocess.run(["clang-format", "-i", path], check=True)


if __name__ == "__main__":
    main()
