#!/usr/bin/env python3
"""Makes the game's models: content/models/*.gltf and their asset declarations in content/assets/models.json.

    python3 tools/content/make_models.py

The buses, their doors, wheels and cabin, and the city's props are built here from boxes, prisms and
cylinders; nothing is downloaded. Run it again after a change and commit the files it writes.
"""

import json
import math
from pathlib import Path

from gltf_mesh import BAND, FIXED, PAINT, Mesh, rounded_outline, write_gltf

REPO = Path(__file__).resolve().parents[2]
MODELS = REPO / "content" / "models"
ASSETS = REPO / "content" / "assets" / "models.json"

GLASS = (0.09, 0.13, 0.19)
FRAME = (0.16, 0.16, 0.18)
DARK = (0.07, 0.07, 0.08)
RUBBER = (0.05, 0.05, 0.05)
CHROME = (0.72, 0.74, 0.78)
LENS = (0.85, 0.86, 0.82)
AMBER = (0.85, 0.5, 0.08)
TAIL = (0.45, 0.05, 0.04)
INTERIOR = (0.62, 0.63, 0.62)
SEAT = (0.2, 0.26, 0.5)
DIGIT = (1.0, 0.62, 0.1)

# The two bus bodies. Lengths and wheel places match the bus in the scenes: wheels of radius 0.5 with
# their centres 3 m ahead of and behind the middle, 1.05 m to each side.
CITY = {"length": 11.2, "half_width": 1.275, "floor": 0.32, "waist": 1.1, "roof": 3.05, "window": (1.55, 2.6),
        "radius": 0.32, "belt": (1.3, 1.45), "skirt": (0.32, 0.62)}
COACH = {"length": 11.6, "half_width": 1.275, "floor": 0.32, "waist": 1.1, "roof": 3.95, "window": (2.25, 3.6),
         "radius": 0.45, "belt": (1.95, 2.1), "skirt": (0.32, 0.62)}
AXLES = (-3.0, 3.0)
ARCH = 0.72      # half the length of a wheel arch
DOOR_Z = -4.3    # the middle of the front door (right side)
DOOR_HALF = 0.6


def spans_without(z0, z1, holes):
    """The parts of [z0, z1] outside the given (centre, half length) holes."""
    out, start = [], z0
    for c, h in sorted(holes):
        if c - h > start:
            out.append((start, c - h))
        start = max(start, c + h)
    if start < z1:
        out.append((start, z1))
    return out


def body(m, dims, door_side=True):
    L, hw = dims["length"], dims["half_width"]
    zf, zr = -L / 2, L / 2
    # The upper body: a prism with the roof's edges rounded, from the waist up.
    m.extrude_z(rounded_outline(hw, dims["waist"], dims["roof"], dims["radius"]), zf, zr, (1, 1, 1), PAINT)
    # The lower body between the wheel arches, its skirt in the skin's second colour; dark wheel wells.
    for a, b in spans_without(zf, zr, [(z, ARCH) for z in AXLES]):
        c, length = (a + b) / 2, b - a
        s0, s1 = dims["skirt"]
        m.box((0, (s1 + dims["waist"]) / 2, c), (2 * hw, dims["waist"] - s1, length), (1, 1, 1), PAINT, faces="xXzZy")
        m.box((0, (s0 + s1) / 2, c), (2 * hw, s1 - s0, length), (1, 1, 1), BAND, faces="xXzZy")
    for z in AXLES:
        m.box((0, (dims["floor"] + dims["waist"]) / 2, z), (2 * hw - 0.9, dims["waist"] - dims["floor"], 2 * ARCH), DARK)
    # The belt line under the windows.
    b0, b1 = dims["belt"]
    for side in (-1, 1):
        x = side * (hw + 0.004)
        quad_side(m, x, side, b0, b1, zf + 0.05, zr - 0.05, (1, 1, 1), BAND)


def quad_side(m, x, side, y0, y1, z0, z1, colour, material=FIXED):
    """A rectangle on a side of the bus (side -1 left, +1 right) facing outwards."""
    if side > 0:
        m.quad((x, y0, z1), (x, y0, z0), (x, y1, z0), (x, y1, z1), colour, material)
    else:
        m.quad((x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0), colour, material)


def quad_front(m, z, x0, x1, y0, y1, colour, facing=-1):
    """A rectangle on the front (facing -Z) or the back (facing +Z)."""
    if facing < 0:
        m.quad((x1, y0, z), (x0, y0, z), (x0, y1, z), (x1, y1, z), colour)
    else:
        m.quad((x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z), colour)


def windows(m, dims, pane=1.3, gap=0.14):
    """The window band: panes of glass in dark frames, the body's colour between them as pillars."""
    L, hw = dims["length"], dims["half_width"]
    y0, y1 = dims["window"]
    for side in (-1, 1):
        holes = [(DOOR_Z, DOOR_HALF + 0.05)] if side > 0 else []
        for a, b in spans_without(-L / 2 + 1.05, L / 2 - 0.45, holes):
            count = max(1, round((b - a) / (pane + gap)))
            step = (b - a) / count
            for i in range(count):
                z0, z1 = a + i * step + gap / 2, a + (i + 1) * step - gap / 2
                quad_side(m, side * (hw + 0.006), side, y0 - 0.05, y1 + 0.05, z0 - 0.05, z1 + 0.05, FRAME)
                quad_side(m, side * (hw + 0.01), side, y0, y1, z0, z1, GLASS)
        # The driver's side window reaches further forward.
        if side < 0:
            quad_side(m, -(hw + 0.006), side, y0 - 0.05, y1 + 0.05, -L / 2 + 0.15, -L / 2 + 1.0, FRAME)
            quad_side(m, -(hw + 0.01), side, y0, y1, -L / 2 + 0.2, -L / 2 + 0.95, GLASS)
    # The doorway, dark behind the door leaf (seen when it slides open), on the right side.
    quad_side(m, hw + 0.006, 1, dims["floor"] + 0.05, y1 + 0.05, DOOR_Z - DOOR_HALF, DOOR_Z + DOOR_HALF, DARK)


def front_and_back(m, dims, number="12"):
    L, hw = dims["length"], dims["half_width"]
    zf, zr = -L / 2 - 0.006, L / 2 + 0.006
    w0, w1 = dims["window"]
    # Windscreen in its frame, the number board above it.
    quad_front(m, zf, -hw + 0.08, hw - 0.08, 1.25, w1 + 0.05, FRAME)
    quad_front(m, zf - 0.004, -hw + 0.14, hw - 0.14, 1.3, w1, GLASS)
    top = dims["roof"] - 0.12
    quad_front(m, zf - 0.004, -hw + 0.3, hw - 0.3, w1 + 0.08, top, DARK)
    seven_segment(m, number, zf - 0.008, w1 + 0.1, top - 0.02)
    # Lamps: headlamps and indicators at the corners (the lit ones are separate objects of the scene).
    for side in (-1, 1):
        quad_front(m, zf - 0.004, side * 0.9 - 0.2, side * 0.9 + 0.2, 0.68, 0.92, LENS)
        quad_front(m, zf - 0.004, side * 1.2 - 0.065, side * 1.2 + 0.065, 0.76, 0.94, AMBER)
        quad_front(m, zr + 0.004, side * 1.05 - 0.15, side * 1.05 + 0.15, 1.0, 1.4, TAIL, facing=1)
        quad_front(m, zr + 0.004, side * 1.2 - 0.065, side * 1.2 + 0.065, 0.76, 0.94, AMBER, facing=1)
    # Bumpers and the rear window.
    m.box((0, 0.42, -L / 2 - 0.08), (2 * hw + 0.04, 0.3, 0.18), DARK)
    m.box((0, 0.42, L / 2 + 0.08), (2 * hw + 0.04, 0.3, 0.18), DARK)
    quad_front(m, zr, -hw + 0.25, hw - 0.25, w0 + 0.1, w1 - 0.05, FRAME, facing=1)
    quad_front(m, zr + 0.004, -hw + 0.3, hw - 0.3, w0 + 0.15, w1 - 0.1, GLASS, facing=1)
    # Mirrors on arms at the front corners.
    for side in (-1, 1):
        m.box((side * (hw + 0.16), w1 - 0.05, -L / 2 + 0.2), (0.3, 0.05, 0.05), DARK)
        m.box((side * (hw + 0.3), w1 - 0.35, -L / 2 + 0.2), (0.07, 0.5, 0.22), DARK)
        m.box((side * (hw + 0.3), w1 - 0.35, -L / 2 + 0.2 - 0.115), (0.05, 0.44, 0.01), (0.55, 0.62, 0.7))


SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
            "7": "abc", "8": "abcdefg", "9": "abcfgd"}


def seven_segment(m, text, z, y0, y1):
    """The route number on the board, in amber segments, facing forward."""
    h = y1 - y0
    w, t = h * 0.5, h * 0.12
    x = -(len(text) * (w + t * 2)) / 2
    for ch in text:
        x0, x1, ym = x, x + w, (y0 + y1) / 2
        bars = {"a": (x0, x1, y1 - t, y1), "g": (x0, x1, ym - t / 2, ym + t / 2), "d": (x0, x1, y0, y0 + t),
                "f": (x0, x0 + t, ym, y1), "b": (x1 - t, x1, ym, y1), "e": (x0, x0 + t, y0, ym),
                "c": (x1 - t, x1, y0, ym)}
        for s in SEGMENTS[ch]:
            a, b, c, d = bars[s]
            # Seen from the front the bus's left is +X on screen's right: mirror so the number reads.
            quad_front(m, z, -b, -a, c, d, DIGIT)
        x += w + t * 2


def roof_unit(m, dims, z, length):
    m.box((0, dims["roof"] + 0.12, z), (1.7, 0.24, length), (0.8, 0.81, 0.82))


def city_bus():
    m = Mesh()
    body(m, CITY)
    windows(m, CITY)
    front_and_back(m, CITY, "12")
    roof_unit(m, CITY, 1.5, 3.0)
    return m


def coach():
    m = Mesh()
    body(m, COACH)
    windows(m, COACH, pane=1.7, gap=0.12)
    front_and_back(m, COACH, "88")
    # Luggage bay doors along the lower body.
    for side in (-1, 1):
        for z in (-1.2, 0.9):
            quad_side(m, side * 1.281, side, 0.7, 1.75, z - 0.95, z + 0.95, (0.55, 0.57, 0.6))
    roof_unit(m, COACH, 2.5, 2.2)
    return m


def door():
    """The front door's leaf: two glass panes in a frame, 1.2 m wide and 2.2 high around its centre."""
    m = Mesh()
    m.box((0, 0, 0), (0.05, 2.2, 1.2), FRAME)
    for z in (-0.3, 0.3):
        for x in (-0.03, 0.03):
            side = 1 if x > 0 else -1
            quad_side(m, x, side, -0.95, 0.95, z - 0.24, z + 0.24, GLASS)
    return m


def wheel():
    """A wheel around its centre, its axle along X: tyre, rim and hub."""
    m = Mesh()
    m.cylinder_x((0, 0, 0), 0.5, 0.4, RUBBER, segments=18)
    m.cylinder_x((0, 0, 0), 0.31, 0.42, CHROME, segments=12)
    m.cylinder_x((0, 0, 0), 0.1, 0.46, (0.3, 0.3, 0.32), segments=8)
    return m


def cabin():
    """The driver's place and the front of the saloon, in the bus's coordinates (origin on the ground):
    dashboard with its speedometer, the windscreen's frame seen from inside, the side walls below the
    windows, the ceiling and the floor. All faces look inwards, so from outside the body hides them."""
    m = Mesh()
    hw = CITY["half_width"] - 0.06
    zf = -CITY["length"] / 2 + 0.06
    back = -1.2
    # Dashboard: a console across the front with a sloping top.
    m.box((0, 1.35, zf + 0.35), (2 * hw, 0.6, 0.7), (0.14, 0.14, 0.16))
    m.quad((hw, 1.65, zf + 0.7), (-hw, 1.65, zf + 0.7), (-hw, 1.75, zf), (hw, 1.75, zf), (0.1, 0.1, 0.12))
    # The speedometer in front of the driver: a dark dial with light marks, on a hood.
    dial = (-0.65, 1.77, zf + 0.45)
    m.box((dial[0], dial[1], dial[2] - 0.05), (0.62, 0.2, 0.3), (0.08, 0.08, 0.09))
    for i in range(9):
        a = math.radians(210 - i * 30)
        x, y = dial[0] + 0.2 * math.cos(a), dial[1] + 0.1 + 0.1 * math.sin(a)
        m.quad((x - 0.012, y - 0.012, dial[2] + 0.101), (x + 0.012, y - 0.012, dial[2] + 0.101),
               (x + 0.012, y + 0.012, dial[2] + 0.101), (x - 0.012, y + 0.012, dial[2] + 0.101), (0.9, 0.9, 0.85))
    # Windscreen frame from inside: pillars at the corners, the rail over the screen.
    for side in (-1, 1):
        m.box((side * (hw - 0.06), 2.05, zf + 0.06), (0.14, 1.6, 0.12), FRAME)
    m.box((0, 2.72, zf + 0.08), (2 * hw, 0.22, 0.16), FRAME)
    # Side walls below the windows, the ceiling and the floor, from the windscreen back into the saloon.
    w0, w1 = CITY["window"]
    m.box((0, (CITY["floor"] + w0) / 2, (zf + back) / 2), (2 * hw, w0 - CITY["floor"], back - zf), INTERIOR,
          faces="xX", inward=True)
    ceiling = CITY["roof"] - 0.1
    m.quad((-hw, ceiling, zf), (hw, ceiling, zf), (hw, ceiling, back), (-hw, ceiling, back), (0.78, 0.78, 0.76))
    m.quad((-hw, 0.45, back), (hw, 0.45, back), (hw, 0.45, zf), (-hw, 0.45, zf), (0.22, 0.22, 0.24))
    # The driver's seat and the first row of passenger seats.
    m.box((-0.65, 0.75, zf + 1.55), (0.55, 0.12, 0.5), SEAT)
    m.box((-0.65, 1.15, zf + 1.82), (0.55, 0.8, 0.1), SEAT)
    for z in (back + 0.2,):
        for x in (-0.85, -0.35, 0.35, 0.85):
            m.box((x, 0.8, z), (0.45, 0.1, 0.45), SEAT)
            m.box((x, 1.2, z + 0.22), (0.45, 0.8, 0.08), SEAT)
    return m


def steering_wheel():
    """A steering wheel lying in the X-Z plane around its centre (the scene tilts it toward the driver):
    a rim of twelve pieces, three spokes and the hub."""
    m = Mesh()
    r, pieces = 0.23, 12
    for i in range(pieces):
        a0, a1 = 2 * math.pi * i / pieces, 2 * math.pi * (i + 1) / pieces
        am = (a0 + a1) / 2
        length = 2 * r * math.sin(math.pi / pieces) + 0.02
        centre = (r * math.cos(am), 0, r * math.sin(am))
        # A short bar along the tangent; boxes are axis-aligned, so build it from its corners.
        t = (-math.sin(am), 0, math.cos(am))
        n = (math.cos(am), 0, math.sin(am))
        hw, hh, hl = 0.022, 0.022, length / 2
        corners = {}
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    corners[(sx, sy, sz)] = (centre[0] + n[0] * hw * sx + t[0] * hl * sz, sy * hh,
                                             centre[2] + n[2] * hw * sx + t[2] * hl * sz)
        faces = [((1, -1, -1), (1, -1, 1), (1, 1, 1), (1, 1, -1)), ((-1, -1, 1), (-1, -1, -1), (-1, 1, -1), (-1, 1, 1)),
                 ((-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1)), ((-1, -1, 1), (1, -1, 1), (1, -1, -1), (-1, -1, -1))]
        for f in faces:
            m.polygon([corners[k] for k in f], (0.12, 0.12, 0.13))
    for a in (90, 210, 330):
        c = math.radians(a)
        m.box((0.11 * math.cos(c), 0, 0.11 * math.sin(c)), (0.05 if a == 90 else 0.18, 0.03, 0.18 if a == 90 else 0.05),
              (0.2, 0.2, 0.22))
    m.cylinder_y((0, -0.03, 0), 0.06, 0.06, CHROME, segments=10)
    return m


MODEL_BUILDERS = {
    "bus_city": city_bus,
    "bus_coach": coach,
    "bus_door": door,
    "bus_wheel": wheel,
    "bus_cabin": cabin,
    "bus_steering_wheel": steering_wheel,
}


def asset_names():
    return {f"model_{name}" for name in MODEL_BUILDERS}


def main():
    MODELS.mkdir(parents=True, exist_ok=True)
    assets = []
    for name, build in MODEL_BUILDERS.items():
        mesh = build()
        write_gltf(mesh, MODELS / f"{name}.gltf", name)
        assets.append({"type": "Model", "name": f"model_{name}", "file": f"{name}.gltf"})
        print(f"{name}: {mesh.triangles()} triangles")
    with open(ASSETS, "w") as f:
        json.dump({"assets": assets}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
