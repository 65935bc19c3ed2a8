"""A small mesh builder for the game's models, written as glTF 2.0 files (JSON with the buffer embedded),
so that any 3D tool can open, view or replace them.

Every model is one mesh with up to three primitives, by material:
  "paint"      the bus's skin colour: the game draws it in the colour of the scene's body material
  "paint_band" the skin's second colour (its stripes): the game draws it in the skin's pattern colour
  "fixed"      everything else, coloured per vertex (COLOR_0)
The game reads the materials by these names; a model without paint is all "fixed".

A "fixed" surface may carry a pattern of windows (or tiles), drawn by the game per pixel so that a whole
facade is one quad: TEXCOORD_0 places the vertex in the pattern's cells, TEXCOORD_1 holds the share of
a cell (across, up) that is glass (0, 0: no pattern; -1, -1: a checkerboard of its cells), and COLOR_1
the glass's (or every other tile's) colour.

A mesh may carry extras the game reads: `inside`, the box ({"min": [x, y, z], "max": [x, y, z]}) within
which an eye sees nothing but the model's own inner faces whichever way it looks (a closed room).

Coordinates as in the game: metres, +Y up, the front of a vehicle toward -Z, the origin on the ground.
Triangles wind counter-clockwise seen from outside.
"""

import base64
import json
import math
import struct

PAINT = "paint"
BAND = "paint_band"
FIXED = "fixed"


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) or 1.0
    return (v[0] / n, v[1] / n, v[2] / n)


class Mesh:
    def __init__(self):
        # material name -> (positions, normals, colours, indices)
        self.parts = {}
        # for the vertices of the "fixed" part: pattern cells, glass share, glass colour
        self.cells, self.shares, self.glass = [], [], []
        # what the game reads from the mesh's extras (see above)
        self.extras = {}

    def _part(self, material):
        return self.parts.setdefault(material, ([], [], [], []))

    def triangle(self, a, b, c, colour, material=FIXED):
        self.polygon([a, b, c], colour, material)

    def polygon(self, points, colour, material=FIXED, cells=None, share=(0.0, 0.0), glass=(0.0, 0.0, 0.0)):
        """A flat convex polygon, counter-clockwise seen from the side it faces; `cells` (one (u, v) per
        point), `share` and `glass` give a fixed surface its pattern (see above)."""
        pos, nor, col, idx = self._part(material)
        n = _unit(_cross(_sub(points[1], points[0]), _sub(points[2], points[0])))
        base = len(pos)
        for k, p in enumerate(points):
            pos.append(tuple(p))
            nor.append(n)
            col.append(tuple(colour[:3]) + (1.0,))
            if material == FIXED:
                self.cells.append(tuple(cells[k]) if cells else (0.0, 0.0))
                self.shares.append(tuple(share))
                self.glass.append(tuple(glass[:3]) + (1.0,))
        for i in range(1, len(points) - 1):
            idx.extend((base, base + i, base + i + 1))

    def patterned_quad(self, a, b, c, d, colour, cells, share, glass):
        """A quad of the fixed part with a pattern: `cells` are the (u, v) of its four corners."""
        self.polygon([a, b, c, d], colour, FIXED, cells, share, glass)

    def quad(self, a, b, c, d, colour, material=FIXED):
        self.polygon([a, b, c, d], colour, material)

    def box(self, centre, size, colour, material=FIXED, faces="xXyYzZ", inward=False):
        """An axis-aligned box; `faces` leaves out the faces not named (x = -X side, X = +X side...);
        `inward` turns its faces to the inside (a room seen from within)."""
        if inward:
            inner = Mesh()
            inner.box(centre, size, colour, material, faces)
            pos, nor, col, idx = inner.parts[material]
            for i in range(0, len(pos), 4):
                self.quad(pos[i + 3], pos[i + 2], pos[i + 1], pos[i], colour, material)
            return
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        if "Z" in faces:
            self.quad((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), colour, material)
        if "z" in faces:
            self.quad((x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), colour, material)
        if "X" in faces:
            self.quad((x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), colour, material)
        if "x" in faces:
            self.quad((x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), colour, material)
        if "Y" in faces:
            self.quad((x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0), colour, material)
        if "y" in faces:
            self.quad((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), colour, material)

    def extrude_z(self, outline, z0, z1, colour, material=FIXED, caps=True, inward=False):
        """A prism along Z from a convex outline in the X-Y plane (counter-clockwise seen from +Z)."""
        n = len(outline)
        for i in range(n):
            (xa, ya), (xb, yb) = outline[i], outline[(i + 1) % n]
            q = [(xa, ya, z0), (xb, yb, z0), (xb, yb, z1), (xa, ya, z1)]
            if inward:
                q.reverse()
            self.polygon(q, colour, material)
        if caps:
            back = [(x, y, z1) for x, y in outline]
            front = [(x, y, z0) for x, y in reversed(outline)]
            if inward:
                back, front = list(reversed(back)), list(reversed(front))
            self.polygon(back, colour, material)
            self.polygon(front, colour, material)

    def cylinder_x(self, centre, radius, width, colour, material=FIXED, segments=16):
        """A cylinder whose axis runs along X (a wheel)."""
        cx, cy, cz = centre
        x0, x1 = cx - width / 2, cx + width / 2
        ring = [(cy + radius * math.cos(2 * math.pi * i / segments), cz + radius * math.sin(2 * math.pi * i / segments))
                for i in range(segments)]
        for i in range(segments):
            (ya, za), (yb, zb) = ring[i], ring[(i + 1) % segments]
            self.quad((x0, ya, za), (x0, yb, zb), (x1, yb, zb), (x1, ya, za), colour, material)
        self.polygon([(x1, y, z) for y, z in ring], colour, material)
        self.polygon([(x0, y, z) for y, z in reversed(ring)], colour, material)

    def cylinder_y(self, centre, radius, height, colour, material=FIXED, segments=12, top_radius=None):
        """An upright cylinder (or a cone when `top_radius` differs) standing on `centre`."""
        cx, cy, cz = centre
        r1 = radius if top_radius is None else top_radius
        angles = [2 * math.pi * i / segments for i in range(segments)]
        bottom = [(cx + radius * math.cos(a), cy, cz - radius * math.sin(a)) for a in angles]
        top = [(cx + r1 * math.cos(a), cy + height, cz - r1 * math.sin(a)) for a in angles]
        for i in range(segments):
            j = (i + 1) % segments
            if r1 > 1e-4:
                self.quad(bottom[i], bottom[j], top[j], top[i], colour, material)
            else:
                self.triangle(bottom[i], bottom[j], top[i], colour, material)
        if r1 > 1e-4:
            self.polygon(top, colour, material)
        self.polygon(list(reversed(bottom)), colour, material)

    def ball(self, centre, radius, colour, material=FIXED, rings=5, segments=8, squash=1.0):
        cx, cy, cz = centre

        def at(j, i):
            polar = math.pi * j / rings
            a = 2 * math.pi * i / segments
            r = math.sin(polar) * radius
            return (cx + r * math.cos(a), cy - math.cos(polar) * radius * squash, cz - r * math.sin(a))

        for j in range(rings):
            for i in range(segments):
                a, b, c, d = at(j, i), at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)
                if j == 0:
                    self.triangle(a, c, d, colour, material)
                elif j == rings - 1:
                    self.triangle(a, b, c, colour, material)
                else:
                    self.quad(a, b, c, d, colour, material)

    def triangles(self):
        return sum(len(p[3]) // 3 for p in self.parts.values())


def rounded_outline(half_width, bottom, top, radius, segments=4):
    """The cross-section of a bus body: straight sides and floor, the roof's edges rounded."""
    pts = [(-half_width, bottom), (half_width, bottom)]
    for i in range(segments + 1):
        a = math.pi / 2 * i / segments
        pts.append((half_width - radius + radius * math.cos(a), top - radius + radius * math.sin(a)))
    for i in range(segments + 1):
        a = math.pi / 2 + math.pi / 2 * i / segments
        pts.append((-half_width + radius + radius * math.cos(a), top - radius + radius * math.sin(a)))
    return pts


def write_gltf(mesh, path, name):
    """Writes `mesh` as a glTF 2.0 file with one node, one mesh and its primitives; `mesh` may instead be
    a list of (name, Mesh) parts, each its own node and mesh (the game leaves out the parts out of view)."""
    parts = mesh if isinstance(mesh, list) else [(name, mesh)]
    blob = bytearray()
    views, accessors, materials, meshes = [], [], [], []

    def add_view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def add_accessor(values, kind, width):
        flat = [c for v in values for c in v]
        view = add_view(struct.pack(f"<{len(flat)}f", *flat), 34962)
        acc = {"bufferView": view, "componentType": 5126, "count": len(values), "type": kind}
        if kind == "VEC3" and width == 3:
            acc["min"] = [min(v[k] for v in values) for k in range(3)]
            acc["max"] = [max(v[k] for v in values) for k in range(3)]
        accessors.append(acc)
        return len(accessors) - 1

    def material_index(material):
        for i, m in enumerate(materials):
            if m["name"] == material:
                return i
        materials.append({"name": material, "pbrMetallicRoughness": {
            "baseColorFactor": [0.9, 0.75, 0.2, 1] if material == PAINT else
            [0.2, 0.25, 0.45, 1] if material == BAND else [1, 1, 1, 1],
            "metallicFactor": 0.0, "roughnessFactor": 0.8}})
        return len(materials) - 1

    for part_name, part in parts:
        primitives = []
        for material in [m for m in (PAINT, BAND, FIXED) if m in part.parts]:
            pos, nor, col, idx = part.parts[material]
            attributes = {"POSITION": add_accessor(pos, "VEC3", 3), "NORMAL": add_accessor(nor, "VEC3", 0)}
            if material == FIXED:
                attributes["COLOR_0"] = add_accessor(col, "VEC4", 4)
                if any(share != (0.0, 0.0) for share in part.shares):
                    attributes["TEXCOORD_0"] = add_accessor(part.cells, "VEC2", 2)
                    attributes["TEXCOORD_1"] = add_accessor(part.shares, "VEC2", 2)
                    attributes["COLOR_1"] = add_accessor(part.glass, "VEC4", 4)
            iview = add_view(struct.pack(f"<{len(idx)}I", *idx), 34963)
            accessors.append({"bufferView": iview, "componentType": 5125, "count": len(idx), "type": "SCALAR"})
            primitives.append({"attributes": attributes, "indices": len(accessors) - 1,
                               "material": material_index(material), "mode": 4})
        meshes.append({"name": part_name, "primitives": primitives})
        if part.extras:
            meshes[-1]["extras"] = part.extras

    doc = {
        "asset": {"version": "2.0", "generator": "Busline content tools (tools/content/make_models.py)"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(parts)))}],
        "nodes": [{"name": part_name, "mesh": i} for i, (part_name, _) in enumerate(parts)],
        "meshes": meshes,
        "materials": materials,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views,
        "accessors": accessors,
    }
    with open(path, "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")
