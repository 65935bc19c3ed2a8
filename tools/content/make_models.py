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
import second_layout as plan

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
    # Mirrors on arms at the front corners: a dark housing with its glass on the side toward the driver
    # (the back), as the driver sees it from the cabin.
    for side in (-1, 1):
        m.box((side * (hw + 0.16), w1 - 0.05, -L / 2 + 0.2), (0.3, 0.05, 0.05), DARK)
        m.box((side * (hw + 0.3), w1 - 0.35, -L / 2 + 0.2), (0.07, 0.5, 0.22), DARK)
        m.box((side * (hw + 0.3), w1 - 0.35, -L / 2 + 0.2 + 0.115), (0.05, 0.44, 0.01), (0.55, 0.62, 0.7))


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
    # The walls over the side windows up to the ceiling: from the driver's seat the view up to the left
    # would otherwise pass through the body (whose faces look outwards) to the sky.
    m.box((0, (w1 + ceiling) / 2, (zf + back) / 2), (2 * hw, ceiling - w1, back - zf), INTERIOR, faces="xX",
          inward=True)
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


# ---------------------------------------------------------------- the city

ASPHALT_LINE = (0.92, 0.92, 0.86)
PAVEMENT = (0.5, 0.5, 0.48)
KERB = (0.62, 0.61, 0.58)
GRASS = (0.3, 0.5, 0.22)
ASPHALT = (0.24, 0.24, 0.26)  # the second scene's asphalt (its material second_avenue), between painted lines
LAMP_POLE = (0.32, 0.33, 0.35)
LAMP_GLOW = (1.0, 0.93, 0.7)
ROAD_HALF = 6.0
PAVEMENT_WIDTH = 4.0
CITY_X = 170.0  # pavements and lamps stand in the city, west of this


def street_segments():
    """Every street as (axis, fixed coordinate, from, to, crossings): crossings are where other streets
    or the railway cross it, along it."""
    import route_levels as levels
    out = []
    for z, (x0, x1) in levels.EW_STREETS.items():
        cross = [x for x, (z0, z1) in levels.NS_STREETS.items() if z0 - 1 <= z <= z1 + 1 and x0 - 1 <= x <= x1 + 1]
        railway = [levels.RAILWAY_X] if x0 < levels.RAILWAY_X < x1 else []
        out.append(("x", z, x0 - ROAD_HALF, x1 + ROAD_HALF, sorted(cross), railway))
    for x, (z0, z1) in levels.NS_STREETS.items():
        cross = [z for z, (x0, x1) in levels.EW_STREETS.items() if x0 - 1 <= x <= x1 + 1 and z0 - 1 <= z <= z1 + 1]
        out.append(("z", x, z0 - ROAD_HALF, z1 + ROAD_HALF, sorted(cross), []))
    return out


def flat(m, axis, fixed, a, b, across0, across1, y, colour, cells=None, share=None, glass=None):
    """A rectangle lying at height y: along the street from a to b, across it from across0 to across1.
    With `cells` ((u, v) at (across0, a) and at (across1, b): u runs across the street, v along it) it
    carries a pattern of `glass` in `share` of each cell (gltf_mesh.Mesh.polygon)."""
    if axis == "x":
        corners = ((a, y, fixed + across1), (b, y, fixed + across1), (b, y, fixed + across0), (a, y, fixed + across0))
    else:
        corners = ((fixed + across0, y, b), (fixed + across1, y, b), (fixed + across1, y, a), (fixed + across0, y, a))
    if cells is None:
        m.quad(*corners, colour)
        return
    (u0, v0), (u1, v1) = cells
    # The corners' (across, along) ends: x runs (a, across1) (b, across1) (b, across0) (a, across0), z runs
    # (across0, b) (across1, b) (across1, a) (across0, a).
    ends = ((1, 0), (1, 1), (0, 1), (0, 0)) if axis == "x" else ((0, 1), (1, 1), (1, 0), (0, 0))
    uv = [(u1 if across else u0, v1 if along else v0) for across, along in ends]
    m.patterned_quad(*corners, colour, uv, share, glass)


def raised(m, axis, fixed, a, b, across0, across1, height, top, side):
    """A pavement slab: its top and its kerb faces."""
    lo, hi = min(across0, across1), max(across0, across1)
    if axis == "x":
        m.box(((a + b) / 2, height / 2, fixed + (lo + hi) / 2), (b - a, height, hi - lo), side, faces="xXzZ")
    else:
        m.box((fixed + (lo + hi) / 2, height / 2, (a + b) / 2), (hi - lo, height, b - a), side, faces="xXzZ")
    flat(m, axis, fixed, a, b, lo, hi, height, top)


def free_spans(a, b, crossings, railway, road_half=ROAD_HALF):
    holes = [(c, road_half + 0.5) for c in crossings] + [(r, 5.0) for r in railway]
    return spans_without(a, b, holes)


def street_markings(m, axis, fixed, s0, s1, crossings, road_half=ROAD_HALF, asphalt=None):
    """The painted lines of a street's span from s0 to s1 between junctions: the centre line (3 m dashes
    with 6 m gaps), solid edge lines, and zebra crossings at the ends that meet a junction (`crossings`
    are where the other streets cross it). Given the `asphalt`'s colour, the dashes of the centre line and
    the stripes of a zebra crossing are each one quad with a pattern drawn per pixel, paint on the
    asphalt's colour between them: a software rasteriser pays for every triangle it sets up."""
    t, dashes = s0 + 2.0, 0
    while t + dashes * 9.0 + 3.0 < s1 - 2.0:
        dashes += 1
    if asphalt and dashes:
        flat(m, axis, fixed, t, t + (dashes - 1) * 9.0 + 3.0, -0.08, 0.08, 0.045, asphalt,
             ((0.0, 0.0), (0.5, dashes - 6.0 / 9.0)), (1.0, 3.0 / 9.0), ASPHALT_LINE)
    else:
        for k in range(dashes):
            flat(m, axis, fixed, t + k * 9.0, t + k * 9.0 + 3.0, -0.08, 0.08, 0.045, ASPHALT_LINE)
    for edge in (-road_half + 0.35, road_half - 0.35):
        flat(m, axis, fixed, s0 + 1.0, s1 - 1.0, edge - 0.07, edge + 0.07, 0.045, ASPHALT_LINE)
    stripes = int((2 * road_half - 1.1) / 1.8 + 1e-6)
    for end, direction in ((s0, 1), (s1, -1)):
        if not any(abs(end - (c - direction * (road_half + 0.5))) < 0.01 for c in crossings):
            continue
        a, b = min(end, end + direction * 2.5), max(end, end + direction * 2.5)
        if asphalt:
            # Across the road the stripes are the first halves of cells 1.8 m wide.
            flat(m, axis, fixed, a, b, -road_half + 1.0, -road_half + 1.0 + (stripes - 1) * 1.8 + 0.9, 0.046,
                 asphalt, ((0.0, 0.0), (stripes - 0.5, 0.5)), (0.5, 1.0), ASPHALT_LINE)
            continue
        for k in range(stripes):
            across = -road_half + 1.0 + k * 1.8
            flat(m, axis, fixed, a, b, across, across + 0.9, 0.046, ASPHALT_LINE)


def streets():
    """The street network's surface details, in the scene's world coordinates: centre lines (dashed),
    edge lines, zebra crossings before the junctions, raised pavements with kerbs along the city's
    streets, and street lamps on them. One model of a part for each stretch of street between two
    junctions: the game draws the parts in view, and leaves fog out of those that are all near."""
    parts = []
    for axis, fixed, a, b, crossings, railway in street_segments():
        for k, (s0, s1) in enumerate(free_spans(a, b, crossings, railway)):
            m = Mesh()
            parts.append((f"{'EW' if axis == 'x' else 'NS'}_{fixed:g}_{k}", m))
            street_markings(m, axis, fixed, s0, s1, crossings)
            for side, p0, p1, c0, c1 in pavements(axis, fixed, s0, s1):
                raised(m, axis, fixed, p0, p1, c0, c1, 0.15, PAVEMENT, KERB)
                # Street lamps every 70 m on each side, the two sides staggered.
                t = p0 + (10.0 if side > 0 else 45.0)
                while t < p1 - 5:
                    street_lamp(m, axis, fixed, t, side)
                    t += 70.0
    return parts


def pavements(axis, fixed, s0, s1):
    """The raised pavements along the span s0..s1 of a street, as (side, from, to, across0, across1):
    on both sides of the city's streets, none beyond the city."""
    inside = (fixed <= CITY_X) if axis == "z" else (fixed <= CITY_X + 1)
    if not inside:
        return []
    out = []
    for side in (-1, 1):
        c0, c1 = side * ROAD_HALF, side * (ROAD_HALF + PAVEMENT_WIDTH)
        p0, p1 = s0, min(s1, CITY_X + ROAD_HALF) if axis == "x" else s1
        if p1 - p0 >= 2:
            out.append((side, p0, p1, c0, c1))
    return out


# The city's paved floor, in the scene's world coordinates (x0, x1, z0, z1), at the height of the
# scene's CityFloor object; the model's origin is its middle.
CITY_FLOOR = (-520.0, 40.0, -500.0, 20.0)
PLAZA = (0.5, 0.5, 0.52)
FLOOR_TUCK = 0.25  # how far the floor reaches under what covers it, and its pieces under each other
FLOOR_CELL = 25.0  # the longest side of a piece, so that the fog worked out at its corners holds
FLOOR_TILE, FLOOR_TILE_AT = 160.0, (-320.0, -480.0)  # the parts: tiles of the street grid's blocks


def covered_floor():
    """The rectangles of the floor that the roads and the pavements cover, (x0, x1, z0, z1) in world
    coordinates: the roads are drawn over it, the pavements stand on it."""
    out = []
    for axis, fixed, a, b, crossings, railway in street_segments():
        spans = [(-ROAD_HALF, ROAD_HALF, a, b)]
        for s0, s1 in free_spans(a, b, crossings, railway):
            spans += [(min(c0, c1), max(c0, c1), p0, p1) for _, p0, p1, c0, c1 in pavements(axis, fixed, s0, s1)]
        for c0, c1, p0, p1 in spans:
            out.append((p0, p1, fixed + c0, fixed + c1) if axis == "x" else (fixed + c0, fixed + c1, p0, p1))
    return out


def floor_rectangles(bounds, holes):
    """The part of `bounds` outside every hole, as few rectangles: the floor cut into strips at every
    hole's edge across z, each strip's free stretches along x, and a stretch merged with the one
    before it where the two line up."""
    x0, x1, z0, z1 = bounds
    holes = [(max(h[0], x0), min(h[1], x1), max(h[2], z0), min(h[3], z1)) for h in holes]
    holes = [h for h in holes if h[0] < h[1] and h[2] < h[3]]
    lines = sorted({z0, z1} | {z for h in holes for z in h[2:] if z0 < z < z1})
    open_rects, done = {}, []
    for za, zb in zip(lines, lines[1:]):
        cuts = sorted((h[0], h[1]) for h in holes if h[2] <= za and zb <= h[3])
        stretches, start = [], x0
        for c0, c1 in cuts:
            if c0 > start:
                stretches.append((start, c0))
            start = max(start, c1)
        if start < x1:
            stretches.append((start, x1))
        now = {}
        for s in stretches:
            now[s] = open_rects.pop(s, za)
        done += [(s[0], s[1], begin, za) for s, begin in open_rects.items()]
        open_rects = now
    done += [(s[0], s[1], begin, z1) for s, begin in open_rects.items()]
    return done


def tile_cuts(a, b, at, tile):
    """The span from a to b cut at the lines `at` + k `tile`."""
    lines = [at + k * tile for k in range(math.floor((a - at) / tile) + 1, math.ceil((b - at) / tile))]
    edges = [a] + [t for t in lines if a < t < b] + [b]
    return list(zip(edges, edges[1:]))


def tiled(rectangles, at=FLOOR_TILE_AT, tile=FLOOR_TILE):
    """The rectangles cut at the lines between the tiles of `tile` metres whose corner is at `at`."""
    return [(xa, xb, za, zb) for x0, x1, z0, z1 in rectangles
            for xa, xb in tile_cuts(x0, x1, at[0], tile) for za, zb in tile_cuts(z0, z1, at[1], tile)]


def tile_of(rectangle, at=FLOOR_TILE_AT, tile=FLOOR_TILE):
    """Which tile (across, along) a rectangle of `tiled` lies in."""
    x0, x1, z0, z1 = rectangle
    return math.floor(((x0 + x1) / 2 - at[0]) / tile), math.floor(((z0 + z1) / 2 - at[1]) / tile)


# The grass around the city's floor: (object, model, rectangle x0, x1, z0, z1 in the coordinates of the
# scene's Ground object, whose origin is GROUND_AT in the world).
GROUND_AT = (-120.0, -220.0)
ROUTE_GRASS = (("Grass", "route_grass_east", (160, 950, -600, 600)),
               ("GrassWest", "route_grass_west", (-950, -400, -600, 600)),
               ("GrassNorth", "route_grass_north", (-400, 160, -600, -280)),
               ("GrassSouth", "route_grass_south", (-400, 160, 240, 600)))
GRASS = (0.3, 0.5, 0.22)


def ground_cells(mesh, rectangle, origin, colour):
    """A flat rectangle (x0, x1, z0, z1) laid as cells of at most FLOOR_CELL a side, so that its fog is
    worked out at corners near enough to each other; positions are taken from origin (x, z)."""
    x0, x1, z0, z1 = rectangle
    nx, nz = math.ceil((x1 - x0) / FLOOR_CELL), math.ceil((z1 - z0) / FLOOR_CELL)
    xs = [x0 + (x1 - x0) * i / nx - origin[0] for i in range(nx + 1)]
    zs = [z0 + (z1 - z0) * j / nz - origin[1] for j in range(nz + 1)]
    for i in range(nx):
        for j in range(nz):
            mesh.quad((xs[i], 0, zs[j + 1]), (xs[i + 1], 0, zs[j + 1]), (xs[i + 1], 0, zs[j]), (xs[i], 0, zs[j]),
                      colour)


def grass(rectangle):
    """A stretch of grass in cells of at most FLOOR_CELL (its fog is worked out at their corners), one
    part a tile of the street grid's FLOOR_TILE, so that the tiles out of view are left out; the model's
    origin is the rectangle's middle."""
    x0, x1, z0, z1 = (rectangle[0] + GROUND_AT[0], rectangle[1] + GROUND_AT[0], rectangle[2] + GROUND_AT[1],
                      rectangle[3] + GROUND_AT[1])
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    parts = []
    for tx0, tx1, tz0, tz1 in tiled([(x0, x1, z0, z1)]):
        m = Mesh()
        ground_cells(m, (tx0, tx1, tz0, tz1), (cx, cz), GRASS)
        parts.append((f"Tile_{round(tx0)}_{round(tz0)}", m))
    return parts


def city_floor():
    """The city's paved floor without the parts the streets cover: a software rasteriser pays for
    every pixel of a surface, also for those that lose the depth test to the road drawn over them.
    Each piece reaches FLOOR_TUCK under its neighbours and under the streets, so that no crack between
    pieces lets the background through; none is longer than FLOOR_CELL. One part a tile of the street
    grid, so that the game leaves out the tiles out of view or hidden behind the blocks."""
    tiles = {}
    bx0, bx1, bz0, bz1 = CITY_FLOOR
    cx, cz = (bx0 + bx1) / 2, (bz0 + bz1) / 2
    for x0, x1, z0, z1 in tiled(floor_rectangles(CITY_FLOOR, covered_floor())):
        m = tiles.setdefault(tile_of((x0, x1, z0, z1)), Mesh())
        x0, z0 = max(bx0, x0 - FLOOR_TUCK), max(bz0, z0 - FLOOR_TUCK)
        x1, z1 = min(bx1, x1 + FLOOR_TUCK), min(bz1, z1 + FLOOR_TUCK)
        ground_cells(m, (x0, x1, z0, z1), (cx, cz), PLAZA)
    return [(f"Tile_{i}_{j}", tiles[(i, j)]) for i, j in sorted(tiles)]


def second_streets():
    """The second scene's streets (second_layout's plan): the painted lines of its avenues and cross
    streets, their raised pavements with kerbs, which stop at the kerbs of the streets they meet, and the
    street lamps' poles. One part a stretch of street between two junctions (or a junction and the
    street's end): the game draws the parts in view, and leaves fog out of those that are all near."""
    parts = []
    half = plan.ROAD_WIDTH / 2
    lamps = plan.lamp_spots()
    for axis, fixed, a, b, crossings in plan.street_lines():
        stretches = free_spans(a, b, crossings, [], half)
        # The pavements reach the kerbs of the streets they meet: a little further than the lines.
        pavements = spans_without(a, b, [(c, half) for c in crossings])
        for k, ((s0, s1), (p0, p1)) in enumerate(zip(stretches, pavements)):
            m = Mesh()
            parts.append((f"{'EW' if axis == 'x' else 'NS'}_{fixed:g}_{k}", m))
            street_markings(m, axis, fixed, s0, s1, crossings, half, ASPHALT)
            for side in (-1, 1):
                raised(m, axis, fixed, p0, p1, side * half, side * (half + plan.SIDEWALK_WIDTH),
                       plan.SIDEWALK_HEIGHT, PAVEMENT, KERB)
            # The street lamps' poles and arms; their heads are the scene's (lit at night).
            for ai, _, _, z in lamps:
                if axis == "z" and plan.AVENUES[ai] == fixed and p0 <= z < p1:
                    street_lamp(m, "z", fixed, z, 1, half, head=False)
    return parts


def second_ground():
    """The second scene's grass, around its streets and not under them: a pixel drawn twice costs a
    software rasteriser twice, even where the second is hidden. One part a tile of SECOND_TILE metres,
    its lines in the middle of the blocks, so that the game leaves out the tiles out of view."""
    tiles = {}
    for xa, xb, za, zb in tiled(plan.grass_rectangles(), SECOND_TILE_AT, SECOND_TILE):
        tile = tile_of((xa, xb, za, zb), SECOND_TILE_AT, SECOND_TILE)
        tiles.setdefault(tile, Mesh()).quad((xa, 0, zb), (xb, 0, zb), (xb, 0, za), (xa, 0, za), GRASS)
    return [(f"Tile_{i}_{j}", tiles[(i, j)]) for i, j in sorted(tiles)]


SECOND_TILE, SECOND_TILE_AT = 200.0, (50.0, -200.0)


def street_lamp(m, axis, fixed, along, side, road_half=ROAD_HALF, head=True):
    """`head` False leaves out the lamp's head (its housing and glow), for a scene that gives the lamp a
    head of its own, which lights up at night."""
    # The pole stands well back from the kerb, so that a bus cutting a corner over the pavement's edge does
    # not drive into it (it would stand inside the cabin); the arm reaches over the road.
    across = side * (road_half + 1.6)
    x, z = (along, fixed + across) if axis == "x" else (fixed + across, along)
    m.box((x, 3.4, z), (0.16, 6.5, 0.16), LAMP_POLE, faces="xXzZ")
    # The arm reaches over the road; the lamp hangs at its end.
    reach = -side * 2.2
    ax, az = (x, z + reach / 2) if axis == "x" else (x + reach / 2, z)
    size = (0.12, 0.1, abs(reach)) if axis == "x" else (abs(reach), 0.1, 0.12)
    m.box((ax, 6.6, az), size, LAMP_POLE, faces="xXzZy")
    if not head:
        return
    lx, lz = (x, z + reach) if axis == "x" else (x + reach, z)
    m.box((lx, 6.5, lz), (0.5, 0.14, 0.5), LAMP_POLE, faces="xXzZY")
    m.box((lx, 6.41, lz), (0.4, 0.04, 0.4), LAMP_GLOW, faces="y")


# Office blocks: (name, width, depth, height, wall colour, glass colour, style). The city's generator picks
# from these; every side has its windows.
BUILDINGS = [
    ("office_ribbon", 22, 16, 24, (0.86, 0.84, 0.78), (0.22, 0.32, 0.44), "ribbon"),
    ("office_tower", 20, 20, 44, (0.62, 0.67, 0.74), (0.16, 0.24, 0.36), "grid"),
    ("office_brick", 18, 14, 14, (0.66, 0.38, 0.28), (0.2, 0.24, 0.3), "punched"),
    ("office_stepped", 28, 18, 30, (0.8, 0.7, 0.56), (0.24, 0.3, 0.38), "stepped"),
    ("office_glass", 24, 16, 34, (0.5, 0.58, 0.62), (0.2, 0.36, 0.48), "grid"),
    ("office_low", 26, 18, 10, (0.9, 0.88, 0.82), (0.26, 0.34, 0.42), "ribbon"),
]
ROOF = (0.36, 0.35, 0.34)
PARAPET = (0.5, 0.49, 0.47)


def building_faces(m, w, d, h0, h1, wall, glass, style):
    """Walls with their windows between heights h0 and h1 of a block w by d around the origin. Each side
    is a wall below the first storey's windows, a block of the storeys' windows and a wall above them;
    the block's windows are a pattern the game draws per pixel (one quad for all of them), with wall at
    its two ends. On a software rasteriser a facade cut into a quad per window and per strip of wall
    cost several times its pixels: the rasteriser pays along every edge."""
    floors = max(1, int((h1 - h0 - 1.5) // 3.2))
    window = 1.9 if style != "punched" else 1.6
    first = h0 + 1.2
    top = first + (floors - 1) * 3.2 + window
    for side, (length, offset) in enumerate(((w, d / 2), (d, w / 2), (w, d / 2), (d, w / 2))):
        a, b = -length / 2, length / 2
        facade(m, side, offset, a, b, h0, first, wall)
        facade(m, side, offset, a, b, top, h1, wall)
        # The block of windows: storeys of 3.2 m whose lower `window` metres are glass; across, a band
        # from corner to corner or punched windows 0.35 m from their columns' edges.
        facade(m, side, offset, a, a + 1.0, first, top, wall)
        facade(m, side, offset, b - 1.0, b, first, top, wall)
        v1 = floors - 1 + window / 3.2
        if style == "punched":
            columns = max(1, int((length - 2) // 3.0))
            step = (length - 2) / columns
            u0, u1, across = -0.35 / step, columns - 0.35 / step, 1 - 0.7 / step
        else:
            u0, u1, across = 0.0, 1.0, 1.0
        facade(m, side, offset, a + 1.0, b - 1.0, first, top, wall, ((u0, 0.0), (u1, v1)), (across, window / 3.2),
               glass)


def facade(m, side, offset, a, b, y0, y1, colour, cells=None, share=(0.0, 0.0), glass=(0.0, 0.0, 0.0)):
    """A rectangle on one of a building's four sides (0 front -Z, 1 right +X, 2 back +Z, 3 left -X),
    from `a` to `b` along the side and `y0` to `y1` up. `cells` gives the pattern's (u, v) at its lower
    left and upper right corners seen from outside."""
    if b - a < 1e-3 or y1 - y0 < 1e-3:
        return
    if side == 0:
        corners = ((b, y0, -offset), (a, y0, -offset), (a, y1, -offset), (b, y1, -offset))
    elif side == 2:
        corners = ((a, y0, offset), (b, y0, offset), (b, y1, offset), (a, y1, offset))
    elif side == 1:
        corners = ((offset, y0, b), (offset, y0, a), (offset, y1, a), (offset, y1, b))
    else:
        corners = ((-offset, y0, a), (-offset, y0, b), (-offset, y1, b), (-offset, y1, a))
    if cells is None:
        m.quad(*corners, colour)
        return
    (u0, v0), (u1, v1) = cells
    # The corners run lower left, lower right, upper right, upper left as seen from outside.
    m.patterned_quad(*corners, colour, ((u0, v0), (u1, v0), (u1, v1), (u0, v1)), share, glass)


def roof(m, w, d, y, from_below=False):
    """A flat roof inside a parapet; `from_below` for a block no camera looks down on: of the parapet only
    its outer faces, each one quad, which is all of it that shows from the street."""
    m.box((0, y + 0.02, 0), (w - 0.2, 0.04, d - 0.2), ROOF, faces="Y")
    if from_below:
        for side, (length, offset) in enumerate(((w, d / 2), (d, w / 2), (w, d / 2), (d, w / 2))):
            facade(m, side, offset, -length / 2, length / 2, y, y + 0.9, PARAPET)
        return
    for dx, dz, sw, sd in ((0, -d / 2 + 0.15, w, 0.3), (0, d / 2 - 0.15, w, 0.3), (-w / 2 + 0.15, 0, 0.3, d),
                           (w / 2 - 0.15, 0, 0.3, d)):
        m.box((dx, y + 0.45, dz), (sw, 0.9, sd), PARAPET, faces="xXzZY")


def building(w, d, h, wall, glass, style, from_below=False):
    """An office block w by d and h high; `from_below` when no camera looks down on its roofs (see roof)."""
    m = Mesh()
    if style == "stepped":
        lower = h * 0.55
        building_faces(m, w, d, 0, lower, wall, glass, "grid")
        roof(m, w, d, lower, from_below)
        building_faces(m, w * 0.6, d * 0.7, lower, h, wall, glass, "grid")
        roof(m, w * 0.6, d * 0.7, h, from_below)
    else:
        building_faces(m, w, d, 0, h, wall, glass, style)
        roof(m, w, d, h, from_below)
        # A plant room on the roof.
        m.box((w * 0.15, h + 1.2, 0), (w * 0.3, 2.4, d * 0.35), PARAPET, faces="xXzZY")
    return m


# ---------------------------------------------------------------- traffic

TYRE = (0.06, 0.06, 0.06)


def car_wheels(m, half_track, axles, radius):
    for z in axles:
        for side in (-1, 1):
            m.cylinder_x((side * half_track, radius, z), radius, 0.26, TYRE, segments=10)


def car():
    """A saloon car, 4.4 m long: its body in the paint colour (the traffic's material), glass cabin."""
    m = Mesh()
    m.extrude_z([(-0.95, 0.3), (0.95, 0.3), (0.95, 0.85), (0.9, 1.0), (-0.9, 1.0), (-0.95, 0.85)], -2.2, 2.2,
                (1, 1, 1), PAINT)
    # The cabin: a narrower prism with sloping screens.
    m.extrude_z([(-0.85, 1.0), (0.85, 1.0), (0.72, 1.5), (-0.72, 1.5)], -0.9, 1.1, GLASS)
    m.box((0, 1.52, 0.1), (1.44, 0.04, 1.7), (1, 1, 1), PAINT, faces="Y")
    for side in (-1, 1):
        quad_front(m, -2.206, side * 0.7 - 0.18, side * 0.7 + 0.18, 0.62, 0.78, LENS)
        quad_front(m, 2.206, side * 0.72 - 0.16, side * 0.72 + 0.16, 0.66, 0.8, TAIL, facing=1)
    car_wheels(m, 0.86, (-1.4, 1.4), 0.34)
    return m


def van():
    """A delivery van, 5 m long and 2.3 m high."""
    m = Mesh()
    m.box((0, 1.3, 0.3), (2.0, 2.0, 4.4), (1, 1, 1), PAINT, faces="xXzZY")
    m.extrude_z([(-1.0, 0.3), (1.0, 0.3), (1.0, 1.1), (0.9, 1.75), (-0.9, 1.75), (-1.0, 1.1)], -2.5, -1.9,
                (1, 1, 1), PAINT)
    m.box((0, 0.45, 0.3), (2.0, 0.3, 4.4), (1, 1, 1), PAINT, faces="xXzZ")
    quad_front(m, -2.506, -0.85, 0.85, 1.15, 1.7, GLASS)
    for side in (-1, 1):
        quad_side(m, side * 1.006, side, 1.2, 1.75, -1.9, -1.2, GLASS)
        quad_front(m, -2.506, side * 0.72 - 0.16, side * 0.72 + 0.16, 0.62, 0.8, LENS)
    car_wheels(m, 0.9, (-1.6, 1.6), 0.36)
    return m


def lorry():
    """A lorry, 8 m: a cab in the paint colour and a box body behind it."""
    m = Mesh()
    m.box((0, 1.55, -2.9), (2.3, 2.3, 2.2), (1, 1, 1), PAINT, faces="xXzZY")
    quad_front(m, -4.006, -1.0, 1.0, 1.7, 2.5, GLASS)
    for side in (-1, 1):
        quad_side(m, side * 1.156, side, 1.7, 2.5, -3.8, -2.9, GLASS)
        quad_front(m, -4.006, side * 0.85 - 0.18, side * 0.85 + 0.18, 0.75, 0.95, LENS)
    m.box((0, 2.05, 1.1), (2.4, 2.9, 5.6), (0.88, 0.88, 0.85), faces="xXzZY")
    m.box((0, 0.55, 0), (2.0, 0.3, 7.8), DARK, faces="xXzZ")
    car_wheels(m, 1.0, (-2.8, 1.0, 2.6), 0.5)
    return m



def showroom():
    """The showroom: a tiled floor, four walls of panels with a skirting and a row of lamps, and a ceiling,
    in the showroom's coordinates. Flat colours only (a picture on the floor and walls filled most of the
    menu's screen and cost the most of its frame). The menu's camera turns round the bus in the middle, so
    the room is closed on every side: with two walls, half the turn looked out at the sky.

    Closed, it hides the world from an eye inside it, which the mesh's extras say (`inside`: the box of
    such eyes), so the game draws no sky there and leaves the colour behind the room uncleared. The floor,
    the walls and the ceiling each reach a little past the faces they meet, so that no pixel of a seam can
    fall between them; the parts past a corner stand outside the room, hidden behind the other face."""
    # The floor and the rest are two parts, so that only the floor's pixels pay for its tiles' pattern.
    floor, m = Mesh(), Mesh()
    tile, past = 3.0, 0.25
    # The walls' planes (back, front at z; left, right at x), each facing the room's middle; the front and
    # right ones stand as far out as the back and left ones, clear of the camera's circle round the bus.
    back, front, side, right, top = -17.75, 17.75, -21.75, 21.75, 14.0
    # The tiles are a checkerboard the game draws per pixel: one quad for the whole floor.
    x0, x1, z0, z1 = side - past, right + past, back - past, front + past
    floor.patterned_quad((x0, 0, z1), (x1, 0, z1), (x1, 0, z0), (x0, 0, z0), (0.23, 0.24, 0.27),
                         tuple((x / tile, z / tile) for x, z in ((x0, z1), (x1, z1), (x1, z0), (x0, z0))),
                         (-1.0, -1.0), (0.29, 0.3, 0.33))
    # The walls' panels keep their places along the whole run they had when it reached past the corners.
    for z, facing in ((back, 1), (front, -1)):
        wall(m, lambda u, y, o=0.0: (u, y, z + facing * o), -30.0, 15, (side - past, right + past), facing, top,
             ((0.3, 0.33, 0.4), (0.27, 0.3, 0.37)), 14)
    for x, facing in ((side, 1), (right, -1)):
        wall(m, lambda u, y, o=0.0: (x + facing * o, y, -u), -30.0, 15, (back - past, front + past), facing, top,
             ((0.28, 0.31, 0.38), (0.25, 0.28, 0.35)), 14)
    # The ceiling, facing down; the camera looks at the bus and never sees it.
    m.quad((x0, top, z0), (x1, top, z0), (x1, top, z1), (x0, top, z1), (0.2, 0.22, 0.27))
    m.extras["inside"] = {"min": [side, 0.0, back], "max": [right, top, front]}
    return [("floor", floor), ("room", m)]


def wall(m, at, start, panels, reach, facing, top, shades, lamps):
    """A wall of `panels` panels 4 m wide from `start` along its run (`at(u, y, offset)` places a point of
    it, `offset` towards the room), with a dark skirting and a row of `lamps` lamps 9 m up, all cut to the
    part of the run within `reach`."""
    lo, hi = reach

    def quad(u0, u1, y0, y1, offset, colour):
        u0, u1 = max(u0, lo), min(u1, hi)
        if u1 <= u0:
            return
        # Wound so that its front faces the room.
        a, b = (u0, u1) if facing > 0 else (u1, u0)
        m.quad(at(a, y0, offset), at(b, y0, offset), at(b, y1, offset), at(a, y1, offset), colour)

    for n in range(panels):
        quad(start + n * 4.0, start + n * 4.0 + 4.0, 0, top, 0.0, shades[n % 2])
    quad(start, start + panels * 4.0, 0, 0.6, 0.02, DARK)
    for n in range(lamps):
        u = start + 2 + n * 4.0 + 1.2
        quad(u, u + 1.6, 9.0, 9.5, 0.03, (1.0, 0.95, 0.8))


MODEL_BUILDERS = {
    "bus_city": city_bus,
    "bus_coach": coach,
    "bus_door": door,
    "bus_wheel": wheel,
    "bus_cabin": cabin,
    "bus_steering_wheel": steering_wheel,
    "route_streets": streets,
    "route_city_floor": city_floor,
    **{model: (lambda r=rectangle: grass(r)) for _, model, rectangle in ROUTE_GRASS},
    "menu_showroom": showroom,
    "traffic_car": car,
    "traffic_van": van,
    "traffic_lorry": lorry,
    **{name: (lambda b=b: building(*b[1:])) for name, *rest in BUILDINGS for b in [(name, *rest)]},
    "second_streets": second_streets,
    "second_ground": second_ground,
    # The second scene's cameras all stand lower than its lowest block.
    **{office[0]: (lambda o=office: building(*o[1:], from_below=True)) for office in plan.OFFICES},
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
        parts = mesh if isinstance(mesh, list) else [(name, mesh)]
        print(f"{name}: {sum(part.triangles() for _, part in parts)} triangles in {len(parts)} part(s)")
    with open(ASSETS, "w") as f:
        json.dump({"assets": assets}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
