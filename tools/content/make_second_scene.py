#!/usr/bin/env python3
"""Writes the second driving scene, "gameplay 8", and its assets.

    tools/content/make_second_scene.py     -> content/scenes/gameplay_8.json, content/assets/second.json,
                                              tests/scenarios/second_routes.scn

The scene is a small city grid: four avenues running north (-Z) and three cross streets, five toll plazas
shared by the levels, and ten level roots that each hold one route's passenger stops ("pickkk"), toll
zones ("toolo"), finish ("Finishh") and guide marks. The bus carries the scene controller `GamePlay2`
and its trigger handler `player`. Edit the tables below (routes, plazas) and run the script again; the
JSON files are generated, not edited by hand.

Asset names are global across the game, so everything declared here starts with "second_". The vehicle
settings record ("vehicle_settings") is shared by every scene with a bus and declared elsewhere.
"""

import json
import math
import os
import sys

# The component records and colours both scene generators share.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from components import animator, audio, box_collider, mesh, model_mesh  # noqa: E402
import hud  # noqa: E402
from route_assets import rgba  # noqa: E402
import bus_palette  # noqa: E402
from second_layout import (AVENUES, EAST_END, GROUND_CENTRE, GROUND_SIZE, NORTH_END, ROAD_WIDTH,  # noqa: E402
                           SOUTH_END, STREETS, WEST_END, lamp_spots, office_for)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE_FILE = os.path.join(ROOT, "content", "scenes", "gameplay_8.json")
ASSET_FILE = os.path.join(ROOT, "content", "assets", "second.json")
ROUTES_SCENARIO = os.path.join(ROOT, "tests", "scenarios", "second_routes.scn")
VEHICLE_SETTINGS = "vehicle_settings"

# Sounds of the route scene, used here too when they are declared (asset name -> purpose).
SHARED_SOUNDS = {"engine": "route_snd_engine", "horn": "route_snd_horn", "indicator": "route_snd_indicator",
                 "reverse": "route_snd_reverse", "announcement": "route_snd_announcement", "click": "route_snd_click"}

# ---------------------------------------------------------------------------------------------------
# The city

# The city's plan (avenues, streets, their ends and width, the office blocks) is tools/content/second_layout.py.
LANE = 3.5  # the bus keeps to the right lane: this far right of the road's centre line
BUS_HEIGHT = 1.85  # the bus's origin above the road when its wheels stand on it

# The toll plazas in the order of the bus's `barrier` list: (avenue x, z). The list order matters: each
# level opens the barrier at its own position (level 0 and 8 position 0, level 4 position 1, level 6
# position 2, level 2 position 3, level 1 and 7 position 4; level 5 passes 3 and then 4).
PLAZAS = [(100.0, -250.0), (200.0, -250.0), (200.0, -600.0), (0.0, -250.0), (0.0, -600.0)]

# The ten routes, by level index: the road centre line as corner points, the passenger stops as distances
# along it (metres from the start), and the toll plazas passed in order. The finish is at the end.
ROUTES = [
    {"points": [(100, -20), (100, -380)], "stops": [110], "tolls": [0]},
    {"points": [(0, -420), (0, -780)], "stops": [80, 260], "tolls": [4]},
    {"points": [(0, -20), (0, -400), (75, -400)], "stops": [100], "tolls": [3]},
    {"points": [(300, -20), (300, -780)], "stops": [150, 380, 600], "tolls": []},
    {"points": [(200, -20), (200, -560)], "stops": [100, 450], "tolls": [1]},
    {"points": [(0, 40), (0, -780)], "stops": [140, 480], "tolls": [3, 4]},
    {"points": [(340, -400), (200, -400), (200, -780)], "stops": [60], "tolls": [2]},
    {"points": [(85, -400), (0, -400), (0, -780)], "stops": [180], "tolls": [4]},
    {"points": [(100, -780), (100, -30)], "stops": [130, 330], "tolls": [0]},
    {"points": [(300, -700), (300, 0), (225, 0)], "stops": [100, 400], "tolls": []},
]
NIGHT_LEVELS = {0, 4, 8}
TOLL_ZONE_BEFORE_BARRIER = 12.0  # metres before the barrier arm, along the route
GUIDE_SPACING = 25.0



# ---------------------------------------------------------------------------------------------------
# Assets

TEXTURES = {
    # The four skins of bus model one and the livery of model two, from the buses' palette
    # (content/buses.json says which bus wears which).
    **bus_palette.skins("second_skin", 1.5),
    "second_bus2_skin": bus_palette.livery(2.0),
    "second_arm_tex": (rgba(0.9, 0.1, 0.1), "stripes", rgba(0.97, 0.97, 0.97), 6.0),
    "second_finish_tex": (rgba(0.1, 0.1, 0.1), "checker", rgba(0.97, 0.97, 0.97), 8.0),
}

MATERIALS = {
    "second_bus_body": {"texture": "second_skin1"},  # the shared body material `mat` of model one
    "second_bus2_body": {"texture": "second_bus2_skin"},
    "second_glass": {"color": rgba(0.12, 0.18, 0.25, 0.85)},
    "second_tyre": {"color": rgba(0.06, 0.06, 0.06)},
    "second_headlamp": {"color": rgba(1.0, 1.0, 0.9), "emission": rgba(1.0, 1.0, 0.85)},
    "second_taillamp": {"color": rgba(0.8, 0.05, 0.05), "emission": rgba(0.6, 0.0, 0.0)},
    "second_beam": {"color": rgba(1.0, 0.97, 0.75, 0.22), "emission": rgba(0.5, 0.48, 0.35)},
    "second_door": {"color": rgba(0.3, 0.35, 0.4, 0.9)},
    # The asphalt is a flat colour, as in the route's city: the lane markings and the pavements are one
    # model over the streets (model_second_streets), the grass a model around them and the office blocks
    # models with their windows drawn per pixel (a model's material colours only its painted parts, and
    # these have none).
    "second_ground": {"color": rgba(0.3, 0.5, 0.22)},
    "second_avenue": {"color": rgba(0.24, 0.24, 0.26)},
    "second_street": {"color": rgba(0.24, 0.24, 0.26)},
    "second_roof": {"color": rgba(0.35, 0.33, 0.32)},
    "second_booth": {"color": rgba(0.85, 0.85, 0.8)},
    "second_canopy": {"color": rgba(0.2, 0.35, 0.6)},
    "second_arm": {"texture": "second_arm_tex"},
    "second_pillar": {"color": rgba(0.55, 0.55, 0.58)},
    "second_finish": {"texture": "second_finish_tex"},
    "second_stop_zone": {"color": rgba(1.0, 0.85, 0.1, 0.35), "emission": rgba(0.4, 0.33, 0.0)},
    "second_toll_zone": {"color": rgba(1.0, 0.45, 0.05, 0.35), "emission": rgba(0.4, 0.18, 0.0)},
    "second_guide": {"color": rgba(1.0, 0.85, 0.1, 0.8), "emission": rgba(0.5, 0.42, 0.05)},
    "second_shelter": {"color": rgba(0.25, 0.45, 0.7, 0.9)},
    "second_sign": {"color": rgba(0.1, 0.35, 0.8), "emission": rgba(0.05, 0.15, 0.35)},
    "second_pole": {"color": rgba(0.4, 0.4, 0.42)},
    "second_lamp": {"color": rgba(1.0, 0.95, 0.7), "emission": rgba(0.9, 0.85, 0.6)},
    "second_skin_tone": {"color": rgba(0.93, 0.75, 0.6)},
    "second_shirt1": {"color": rgba(0.85, 0.2, 0.2)},
    "second_shirt2": {"color": rgba(0.2, 0.5, 0.85)},
    "second_shirt3": {"color": rgba(0.25, 0.7, 0.35)},
    "second_shirt4": {"color": rgba(0.75, 0.4, 0.85)},
    "second_trousers": {"color": rgba(0.18, 0.18, 0.25)},
    # Skies: the scene's sky material, day (`mat1`) and night (`mat2`).
    "second_sky_day": {"color": rgba(0.45, 0.66, 0.92), "emission": rgba(0.45, 0.66, 0.92)},
    "second_sky_night": {"color": rgba(0.03, 0.04, 0.11), "emission": rgba(0.03, 0.04, 0.11)},
}

SPRITES = {
    "second_panel": {"color": rgba(0.08, 0.12, 0.2, 0.92)},
    "second_cover": {"color": rgba(0.02, 0.03, 0.06, 0.96)},
    "second_button": {"color": rgba(0.98, 0.72, 0.1, 1)},
    "second_button_blue": {"color": rgba(0.1, 0.33, 0.72, 1)},
    "second_button_red": {"color": rgba(0.72, 0.14, 0.1, 1)},
    "second_button_green": {"color": rgba(0.1, 0.48, 0.2, 1)},
    "second_button_grey": {"color": rgba(0.3, 0.32, 0.35, 0.92)},
    "second_badge": {"color": rgba(0.05, 0.08, 0.14, 0.75)},
    "second_arrow": {"color": rgba(1.0, 0.85, 0.1, 1), "shape": "arrow"},
    "second_dial": {"color": rgba(0.05, 0.05, 0.08, 0.9), "shape": "circle"},
    "second_needle": {"color": rgba(0.95, 0.15, 0.1, 1)},
    "second_tick": {"color": rgba(0.92, 0.92, 0.95, 1)},
    "second_pause": {"color": rgba(1, 1, 1, 0.9), "label": "II", "shape": "circle"},
    "second_gas": {"color": rgba(0.08, 0.42, 0.16, 0.95), "label": "GAS"},
    "second_brake": {"color": rgba(0.72, 0.14, 0.1, 0.92), "label": "BRAKE"},
    "second_wheel": {"color": rgba(0.15, 0.15, 0.18, 0.85), "label": "WHEEL", "shape": "circle"},
    "second_left": {"color": rgba(1, 1, 1, 0.8), "label": "<", "shape": "circle"},
    "second_right": {"color": rgba(1, 1, 1, 0.8), "label": ">", "shape": "circle"},
    "second_coin": {"color": rgba(1, 0.84, 0.2, 1), "shape": "coin"},
    "second_star": {"color": rgba(1, 0.84, 0.2, 1), "shape": "star"},
    "second_round": {"color": rgba(0.1, 0.14, 0.22, 0.85), "shape": "circle"},
    "second_ring": {"color": rgba(1.0, 0.85, 0.1, 1), "shape": "circle"},
    "second_lamp_orange": {"color": rgba(1.0, 0.6, 0.05, 1), "shape": "arrow"},
    "second_cabin_button": {"color": rgba(0.1, 0.14, 0.22, 0.85)},
}


def asset_list():
    assets = []
    for name, (color, pattern, pattern_color, scale) in TEXTURES.items():
        assets.append({"type": "Texture", "name": name, "color": color, "pattern": pattern,
                       "patternColor": pattern_color, "patternScale": scale})
    for name, fields in MATERIALS.items():
        assets.append(dict({"type": "Material", "name": name}, **fields))
    for name, fields in SPRITES.items():
        assets.append(dict({"type": "Sprite", "name": name}, **fields))
    return {"assets": assets}


def declared_assets():
    """Names declared by the other asset files (so optional shared sounds are used only when present)."""
    names = set()
    folder = os.path.dirname(ASSET_FILE)
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json") or os.path.join(folder, file) == ASSET_FILE:
            continue
        try:
            with open(os.path.join(folder, file)) as f:
                for a in json.load(f).get("assets", []):
                    names.add(a.get("name"))
        except (OSError, ValueError) as e:
            print(f"warning: {file}: {e}", file=sys.stderr)
    return names


# ---------------------------------------------------------------------------------------------------
# Components


def camera(fov=60, far=600, depth=0, viewport=None):
    c = {"type": "Camera", "fov": fov, "nearClip": 0.3, "farClip": far, "depth": depth}
    if viewport is not None:
        c["viewport"] = list(viewport)
    return c



def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectPlacement", "stretch": True}
    c = {"type": "RectPlacement", "anchor": list(anchor), "position": list(pos), "size": list(size)}
    if pivot is not None:
        c["pivot"] = list(pivot)
    return c


def image(sprite, color=None):
    c = {"type": "Image", "sprite": sprite}
    if color is not None:
        c["color"] = color
    return c


def text(content, size=24, color=None, align=None):
    c = {"type": "Text", "text": content, "fontSize": size}
    if color is not None:
        c["color"] = color
    if align is not None:
        c["align"] = align
    return c


def bind(target, script, action):
    return {"target": target, "script": script, "action": action}


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, active=True, tag=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(name, content, size=28, pos=(0, 0), box=(400, 60), anchor=(0.5, 0.5), color=None):
    return obj(name, [rect(anchor, pos, box), text(content, size, color)])


def ui_button(name, caption, action, pos, size=(220, 70), anchor=(0.5, 0.5), sprite="second_button",
              script="GamePlay2", target="Bus", active=True, extra=(), caption_size=26):
    return obj(name, [rect(anchor, pos, size), image(sprite),
                      {"type": "Button", "onClick": [bind(target, script, action)]}] + list(extra),
               [label("Label", caption, caption_size, box=size, color=hud.ink_on(SPRITES[sprite]["color"]))],
               active=active)


# ---------------------------------------------------------------------------------------------------
# Geometry helpers

def heading_of(a, b):
    """Yaw in degrees that turns the forward axis (-Z) from point a towards point b (x, z)."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    return math.degrees(math.atan2(-dx, -dz)) % 360.0


def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    return dx / length, dz / length


def right_of(d):
    """The right-hand side of a direction of travel (x, z) on the ground, Y up."""
    return -d[1], d[0]


def route_length(points):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(points, points[1:]))


def point_along(points, distance):
    """(position, direction) at `distance` metres along the centre line."""
    left = distance
    for a, b in zip(points, points[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        d = direction(a, b)
        if left <= seg or b == points[-1]:
            t = min(left, seg)
            return (a[0] + d[0] * t, a[1] + d[1] * t), d
        left -= seg
    raise ValueError("empty route")


def distance_to(points, target):
    """The distance along the route at which it passes `target` (a plaza), or None."""
    travelled = 0.0
    for a, b in zip(points, points[1:]):
        seg = math.hypot(b[0] - a[0], b[1] - a[1])
        d = direction(a, b)
        rx, rz = target[0] - a[0], target[1] - a[1]
        along = rx * d[0] + rz * d[1]
        across = abs(rx * d[1] - rz * d[0])
        if across < 1.0 and -1.0 <= along <= seg + 1.0:
            return travelled + along
        travelled += seg
    return None


def in_lane(p, d, offset=LANE):
    r = right_of(d)
    return p[0] + r[0] * offset, p[1] + r[1] * offset


# ---------------------------------------------------------------------------------------------------
# The city: ground, roads, sidewalks, buildings, lamps, toll plazas

def city():
    length_ns = SOUTH_END - NORTH_END
    length_ew = EAST_END - WEST_END
    mid_z = (SOUTH_END + NORTH_END) / 2
    mid_x = (EAST_END + WEST_END) / 2
    # The ground's top is the level the roads lie on; its grass (a model in the world's coordinates) lies
    # there around the streets.
    gx, gz = GROUND_CENTRE
    ground = obj("Ground", [box_collider((GROUND_SIZE, 1, GROUND_SIZE))], [
        obj("Grass", [model_mesh("model_second_ground", "second_ground")], position=(-gx, 0.5, -gz)),
    ], position=(gx, -0.5, gz))
    # The asphalt: a flat box per avenue and street (the streets a little higher, over the junctions); the
    # lane markings, zebra crossings and the raised pavements with their kerbs are one model over them.
    roads = [obj(f"Avenue{'ABCD'[i]}", [mesh("box", (ROAD_WIDTH, 0.02, length_ns), "second_avenue")],
                 position=(x, 0.01, mid_z)) for i, x in enumerate(AVENUES)]
    roads += [obj(f"Street{i + 1}", [mesh("box", (length_ew, 0.02, ROAD_WIDTH), "second_street")],
                  position=(mid_x, 0.015, z)) for i, z in enumerate(STREETS)]
    roads.append(obj("Markings", [model_mesh("model_second_streets", "second_roof")]))
    buildings = []
    walls = []
    n = 0
    # Frontages: a row of buildings along each side of every avenue, between the cross streets.
    edges = [WEST_END] + AVENUES + [EAST_END]
    for ai, x in enumerate(AVENUES):
        for side in (-1, 1):
            neighbour = edges[ai + (0 if side < 0 else 2)]
            gap = abs(neighbour - x)
            if gap < 40:
                continue
            depth = 14.0 if gap >= 60 else 10.0
            bx = x + side * (ROAD_WIDTH / 2 + 5 + depth / 2)
            z = SOUTH_END - 4
            row = []  # (south, north) ends of the buildings standing together between two streets
            while z > NORTH_END + 4:
                near_street = any(abs(z - s) < 22 for s in STREETS)
                width = 18 + (n * 7) % 14
                if not near_street and z - width > NORTH_END:
                    # An office block of the plot's length, its height the nearest of the blocks' to
                    # the plot's own (the plots' heights vary along the avenue).
                    office = office_for(width - 4, 9 + (n * 13) % 31)
                    if abs(office[1] - depth) > 0.5:
                        raise SystemExit(f"Building{n + 1}: no office block {depth} m deep")
                    cz = z - width / 2
                    buildings.append(obj(f"Building{n + 1}", [model_mesh(f"model_{office[0]}", "second_roof")],
                                         position=(bx, 0, cz)))
                    n += 1
                    if row and abs(row[-1][1] - z) < 0.01:
                        row[-1] = (row[-1][0], z - width)
                    else:
                        row.append((z, z - width))
                z -= width
            # One solid wall per row of buildings keeps the physics world small: the buildings
            # themselves are only drawn.
            for south, north in row:
                walls.append(obj(f"Wall{len(walls) + 1}", [box_collider((depth, 12, south - north - 4))],
                                 position=(bx, 6, (south + north) / 2)))
    # A lamp's pole and arm are part of the streets' model; its head, which lights up at night, hangs at
    # the end of the arm, over the road's edge.
    lamps = [obj(f"Lamp{'ABCD'[ai]}{k}", [], [
        obj("Head", [mesh("box", (0.9, 0.16, 0.45), "second_lamp")], position=(-2.2, 6.5, 0)),
    ], position=(x, 0, z)) for ai, k, x, z in lamp_spots()]
    plazas = []
    for k, (x, z) in enumerate(PLAZAS):
        half = ROAD_WIDTH / 2
        plazas.append(obj(f"TollPlaza{k + 1}", [], [
            obj("Booth", [mesh("box", (3, 3, 4), "second_booth")], position=(half + 3, 1.5, 0)),
            obj("PillarW", [mesh("box", (0.8, 6, 0.8), "second_pillar")], position=(-half - 1.2, 3, 0)),
            obj("PillarE", [mesh("box", (0.8, 6, 0.8), "second_pillar")], position=(half + 1.2, 3, 0)),
            obj("Canopy", [mesh("box", (ROAD_WIDTH + 6, 0.6, 8), "second_canopy")], position=(0, 6.3, 0)),
            obj("Sign", [mesh("box", (8, 1.4, 0.2), "second_sign")], position=(0, 5.2, 4.1)),
            # The barrier: a pivot at the west kerb whose arm spans the road; its animation lifts it.
            obj("Barrier", [animator("swing", (0, 0, 1), 80, 1.5, enabled=False)], [
                obj("Arm", [mesh("box", (ROAD_WIDTH - 0.5, 0.25, 0.25), "second_arm")],
                    position=(ROAD_WIDTH / 2 - 0.25, 0, 0))],
                position=(-half + 0.2, 1.1, 0)),
        ], position=(x, 0, z)))
    return obj("City", [], [
        ground,
        obj("Roads", [], roads),
        obj("Buildings", [], buildings),
        obj("Walls", [], walls),
        obj("Lamps", [], lamps),
        obj("TollPlazas", [], plazas),
    ])


# ---------------------------------------------------------------------------------------------------
# Levels: the route's zones and marks, one inactive root per level index

def passenger_figure(name, shirt, position, rotation=(0, 0, 0), active=True, extra=()):
    return obj(name, list(extra), [
        obj("Legs", [mesh("box", (0.45, 0.85, 0.3), "second_trousers")], position=(0, 0.425, 0)),
        obj("Body", [mesh("box", (0.55, 0.7, 0.35), shirt)], position=(0, 1.2, 0)),
        obj("Head", [mesh("sphere", (0.32, 0.32, 0.32), "second_skin_tone")], position=(0, 1.72, 0)),
    ], position=position, rotation=rotation, active=active)


def level_root(index, route):
    points = route["points"]
    total = route_length(points)
    children = []
    # Guide marks along the right lane show the way.
    d = GUIDE_SPACING
    k = 0
    while d < total - 10:
        p, dirn = point_along(points, d)
        lp = in_lane(p, dirn)
        children.append(obj(f"Guide{k + 1}", [mesh("box", (0.5, 0.03, 4), "second_guide")],
                            position=(lp[0], 0.03, lp[1]), rotation=(0, heading_of((0, 0), dirn), 0)))
        k += 1
        d += GUIDE_SPACING
    for s, at in enumerate(route["stops"]):
        p, dirn = point_along(points, at)
        yaw = heading_of((0, 0), dirn)
        zone = in_lane(p, dirn, 0.0)
        # The zone spans the road; its yellow mark on the right lane goes with it when it has fired.
        # The waiting passenger belongs to the zone: when the bus has taken the stop (the zone hides as
        # the bus stops, behind the advert cover) the shelter is empty and the bus's own passenger walks
        # from the kerb into the door. In the zone's frame the shelter stands right and 2.5 m back.
        waiting = passenger_figure("Waiting", f"second_shirt{(s + index) % 4 + 1}",
                                   (ROAD_WIDTH / 2 + 2.5 + 0.3, -2, 2.5 - 1.0))
        children.append(obj(f"Stop{s + 1}", [box_collider((ROAD_WIDTH, 4, 4), trigger=True)],
                            [obj("Mark", [mesh("box", (ROAD_WIDTH / 2, 0.05, 4), "second_stop_zone")],
                                 position=(LANE, -1.96, 0)), waiting],
                            position=(zone[0], 2, zone[1]), rotation=(0, yaw, 0), tag="pickkk"))
        # The shelter stands on the kerb, level with the bus's front door when it has stopped.
        back = (p[0] - dirn[0] * 2.5, p[1] - dirn[1] * 2.5)
        sp = in_lane(back, dirn, ROAD_WIDTH / 2 + 2.5)
        children.append(obj(f"Shelter{s + 1}", [], [
            obj("Roof", [mesh("box", (2.4, 0.2, 5), "second_shelter")], position=(0, 2.6, 0)),
            obj("Back", [mesh("box", (0.1, 2.5, 5), "second_shelter")], position=(1.15, 1.25, 0)),
            obj("Post", [mesh("cylinder", (0.15, 3.2, 0.15), "second_pole")], position=(-1.2, 1.6, 2.6)),
            obj("Sign", [mesh("box", (0.1, 0.8, 0.8), "second_sign")], position=(-1.2, 3.2, 2.6)),
        ], position=(sp[0], 0, sp[1]), rotation=(0, yaw, 0)))
    for t, plaza in enumerate(route["tolls"]):
        at = distance_to(points, PLAZAS[plaza])
        if at is None:
            raise SystemExit(f"level index {index}: the route does not pass toll plaza {plaza}")
        p, dirn = point_along(points, at - TOLL_ZONE_BEFORE_BARRIER)
        children.append(obj(f"Toll{t + 1}", [box_collider((ROAD_WIDTH, 4, 4), trigger=True)],
                            [obj("Mark", [mesh("box", (ROAD_WIDTH, 0.05, 4), "second_toll_zone")],
                                 position=(0, -1.96, 0))],
                            position=(p[0], 2, p[1]), rotation=(0, heading_of((0, 0), dirn), 0), tag="toolo"))
    children.append(route_waypoints(points))
    end, dirn = point_along(points, total)
    yaw = heading_of((0, 0), dirn)
    children.append(obj("Finish", [box_collider((ROAD_WIDTH, 4, 4), trigger=True)], [
        obj("Line", [mesh("box", (ROAD_WIDTH, 0.04, 2), "second_finish")], position=(0, -1.97, 0)),
        obj("PostW", [mesh("box", (0.6, 7, 0.6), "second_pillar")], position=(-ROAD_WIDTH / 2 - 0.8, 1.5, 0)),
        obj("PostE", [mesh("box", (0.6, 7, 0.6), "second_pillar")], position=(ROAD_WIDTH / 2 + 0.8, 1.5, 0)),
        obj("Banner", [mesh("box", (ROAD_WIDTH + 2, 1.4, 0.2), "second_finish")], position=(0, 4.5, 0)),
    ], position=(end[0], 2, end[1]), rotation=(0, yaw, 0), tag="Finishh"))
    return obj(f"Level{index + 1}", [], children, active=False)


def route_waypoints(points):
    """The right lane's line as waypoints (corners where the lanes meet), for automated drivers."""
    dirs = [direction(a, b) for a, b in zip(points, points[1:])]
    lane = [in_lane(points[0], dirs[0])]
    for k in range(1, len(points) - 1):
        r1, r2 = right_of(dirs[k - 1]), right_of(dirs[k])
        lane.append((points[k][0] + (r1[0] + r2[0]) * LANE, points[k][1] + (r1[1] + r2[1]) * LANE))
    end = in_lane(points[-1], dirs[-1])
    lane.append(end)
    # On through the finish, so a driver aims past it rather than at it.
    lane.append((end[0] + dirs[-1][0] * 30, end[1] + dirs[-1][1] * 30))
    return obj("Route", [], [obj(f"wp{k}", [], position=(x, 0, z)) for k, (x, z) in enumerate(lane)])


def start_marker(index, route):
    a, b = route["points"][0], route["points"][1]
    p = in_lane(a, direction(a, b))
    return obj(f"Start{index + 1}", [], position=(p[0], BUS_HEIGHT, p[1]), rotation=(0, heading_of(a, b), 0))


# ---------------------------------------------------------------------------------------------------
# The bus

def look_rotation(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(-dx, -dz)) % 360.0
    pitch = math.degrees(math.asin(dy / math.sqrt(dx * dx + dy * dy + dz * dz)))
    return (pitch, yaw, 0)


def wheel(name, x, z):
    return obj(name, [], [obj("Tyre", [model_mesh("model_bus_wheel", "second_tyre")])], position=(x, -1.35, z))


def bus(declared):
    door_front = (1.3, -0.35, -4.9)
    door_rear = (1.3, -0.35, 0.9)
    # The two bus models of content/models (the ones the showroom shows), their origin on the ground.
    model1 = obj("Model1", [], [obj("Shell", [model_mesh("model_bus_city", "second_bus_body")], position=(0, -2.1, 0))],
                 position=(0, 0.25, 0))
    model2 = obj("Model2", [], [obj("Shell", [model_mesh("model_bus_coach", "second_bus2_body")],
                                    position=(0, -2.7, -0.2))], position=(0, 0.85, 0.2), active=False)
    wheels = [wheel("WheelFL", -1.05, -3.0), wheel("WheelFR", 1.05, -3.0), wheel("WheelRL", -1.05, 3.0),
              wheel("WheelRR", 1.05, 3.0)]
    # Doors swing out on their front hinges and back again while the passenger boards.
    doors = [
        obj(name, [animator("swing", (0, 1, 0), 85, 8.0, ping_pong=True, enabled=False)],
            [obj("Panel", [model_mesh("model_bus_door", "second_door")], position=(0, 0, 0.6))],
            position=pos)
        for name, pos in (("DoorFront", door_front), ("DoorRear", door_rear))
    ]
    headlights = obj("Headlights", [], [
        obj("BeamL", [{"type": "Light", "kind": "spot", "color": rgba(1, 0.97, 0.85), "intensity": 2.5,
                       "range": 45, "spotAngle": 40}], position=(-0.85, -0.75, -6.1), rotation=(-8, 0, 0)),
        obj("BeamR", [{"type": "Light", "kind": "spot", "color": rgba(1, 0.97, 0.85), "intensity": 2.5,
                       "range": 45, "spotAngle": 40}], position=(0.85, -0.75, -6.1), rotation=(-8, 0, 0)),
        obj("Glow", [mesh("box", (3.2, 0.02, 14), "second_beam")], position=(0, -1.8, -13.5)),
    ], active=False)
    # The exterior camera, and the five inside views that replace it together after a camera change:
    # the driver's seat and four small mirror views.
    exterior = obj("RCCam", [camera(60, 700, 0)], position=(0, 5.0, 15.5), rotation=(-13, 0, 0), tag="MainCamera")
    inside = [
        obj("IntCam1", [camera(70, 500, 1)], position=(-0.7, 0.9, -5.2), rotation=(-4, 0, 0), active=False,
            tag="MainCamera"),
        obj("IntCam2", [camera(40, 200, 2, (0.01, 0.62, 0.2, 0.2))], position=(-1.45, 0.6, -5.6),
            rotation=(0, 175, 0), active=False),
        obj("IntCam3", [camera(40, 200, 3, (0.79, 0.7, 0.2, 0.17))], position=(1.45, 0.6, -5.6),
            rotation=(0, 185, 0), active=False),
        obj("IntCam4", [camera(50, 200, 4, (0.4, 0.82, 0.2, 0.16))], position=(0, 1.2, 6.1),
            rotation=(-6, 180, 0), active=False),
        obj("IntCam5", [camera(50, 60, 5, (0.01, 0.41, 0.18, 0.18))], position=(1.2, 1.2, -5.4),
            rotation=look_rotation((1.2, 1.2, -5.4), (1.6, -1.5, -4.2)), active=False),
    ]
    # On the kerb between the bus and the shelter, ahead of the door: from further out the camera would
    # stand inside the shelter and look through its glass at the boarding.
    door_cam_pos = (3.4, 2.0, -10.5)
    door_cam = obj("DoorCam", [camera(55, 300, 10)], position=door_cam_pos,
                   rotation=look_rotation(door_cam_pos, (1.3, -0.6, -3.6)), active=False, tag="MainCamera")
    # Boarding passengers, one per bus 1 to 4, at the front door.
    passengers = [
        # The boarding passenger walks from the kerb into the front door and on out of sight.
        passenger_figure(f"Passenger{k + 1}", f"second_shirt{k + 1}", (7.5, -BUS_HEIGHT, -4.0), (0, 90, 0),
                         active=False, extra=[animator("slide", (-1, 0, 0), 7.0, 6.0)])
        for k in range(4)
    ]
    vehicle = {
        "type": "VehicleController", "settings": VEHICLE_SETTINGS,
        "gasPedal": "Canvas/HUD/Gas", "brakePedal": "Canvas/HUD/Brake",
        "steeringWheel": "Canvas/HUD/Steering", "steerLeft": "Canvas/HUD/SteerLeft",
        "steerRight": "Canvas/HUD/SteerRight", "axleOffset": [0, -1.0, 0], "wheelBase": 6.5,
        "wheelModels": ["Bus/WheelFL", "Bus/WheelFR", "Bus/WheelRL", "Bus/WheelRR"],
    }
    components = [
        {"type": "Rigidbody", "mass": 12000, "centerOfMass": [0, -0.8, 0]},
        box_collider((2.5, 3.0, 12.0)),
        vehicle,
    ]
    children = [model1, model2] + wheels + doors + [headlights, exterior] + inside + [door_cam] + passengers
    engine_sound = SHARED_SOUNDS["engine"]
    if engine_sound in declared:
        vehicle["engineSound"] = "Bus/EngineSound"
        children.append(obj("EngineSound", [{"type": "AudioSource", "clip": engine_sound, "loop": True, "spatial": True}],
                            position=(0, -0.5, 4.5)))
    cabin, cabin_sounds = cabin_controls(declared)
    children += cabin_sounds
    game = {
        "type": "GamePlay2",
        "levels": [f"Levels/Level{k + 1}" for k in range(10)],
        "Panels": ["Canvas/CompletePanel", "Canvas/PausePanel", "Canvas/AdCover", "Canvas/LoadingPanel"],
        "level": "Canvas/HUD/LevelBadge/Number",
        "totalCoins": "Canvas/CompletePanel/TotalCash/Value",
        "rccam": "Bus/RCCam",
        "intcam1": "Bus/IntCam1", "intcam2": "Bus/IntCam2", "intcam3": "Bus/IntCam3",
        "intcam4": "Bus/IntCam4", "intcam5": "Bus/IntCam5",
        "mat": "second_bus_body",
        "texture1": "second_skin1", "texture2": "second_skin2", "texture3": "second_skin3",
        "texture4": "second_skin4",
        "bus": "Bus/Model1", "bus2": "Bus/Model2",
        "startengine": "Bus",
        "startbtnarrow": "Canvas/HUD/StartArrow",
        "directionlight": "Environment/Sun",
        "headlights": "Bus/Headlights",
        "player": "Bus",
        "position": [f"StartPoints/Start{k + 1}" for k in range(10)],
        "mat1": "second_sky_day", "mat2": "second_sky_night",
        "rcc": VEHICLE_SETTINGS,
    }
    trigger_handler = {
        "type": "player",
        "panel": ["Canvas/TollPanel", "Canvas/TollCover"],
        "barrier": [f"City/TollPlazas/TollPlaza{k + 1}/Barrier" for k in range(len(PLAZAS))],
        "doorarrow": "Canvas/HUD/DoorArrow",
        "dor": "Canvas/HUD/Door",
        "passanger": [f"Bus/Passenger{k + 1}" for k in range(4)],
        "RCcamm1": "Bus/RCCam",
        "camm2": "Bus/IntCam1",
        "camm3": "Bus/IntCam2",
        "DRcamm4": "Bus/DoorCam",
        "game": "Bus",
        "dorani": "Bus/DoorFront",
        "dorani2": "Bus/DoorRear",
        "advertisementpanel": "Canvas/StopCover",
    }
    components += [game, trigger_handler, cabin]
    start = start_marker(0, ROUTES[0])
    return obj("Bus", components, children, position=start["position"], rotation=start["rotation"], tag="Player")


def cabin_controls(declared):
    """The cabin the route scene's bus has and this scene's controller does not: gears, horn, indicators,
    headlights, announcement, the inside view's mirrors and the way back to the level's start, run by the
    `CabinControls` script beside the controller (it changes nothing the controller does). Returns the
    script and the bus's sound objects it plays; a sound not declared is left out."""
    # (object, sound, loop, sound object: plays while shown, from the bus's front)
    sounds = [("Horn", "horn", True, False, (0, -0.5, -5.8)), ("IndicatorSound", "indicator", True, True, (0, 0, -5.0)),
              ("ReverseBeep", "reverse", True, True, (0, -0.5, 5.5)), ("Announcement", "announcement", False, False, None),
              ("Click", "click", False, False, None)]
    objects = []
    script = {
        "type": "CabinControls", "vehicle": "Bus",
        "whileDrive": ["Canvas/HUD/Gas", "Canvas/HUD/DriveRing"],
        "whileReverse": ["Canvas/HUD/ReverseLamp", "Canvas/HUD/ReverseRing"],
        "leftLamps": ["Canvas/HUD/Speedometer/LeftLamp"], "rightLamps": ["Canvas/HUD/Speedometer/RightLamp"],
        "headlights": "Bus/Headlights",
        "insideView": "Bus/IntCam1", "mirrors": [f"Bus/IntCam{k}" for k in range(2, 6)],
        "mirrorButton": "Canvas/HUD/Mirrors",
    }
    fields = {"Horn": "horn", "IndicatorSound": "indicatorSound", "ReverseBeep": None, "Announcement": "announcement",
              "Click": "click"}
    for name, key, loop, sound_object, spot in sounds:
        clip = SHARED_SOUNDS[key]
        if clip not in declared:
            continue
        objects.append(obj(name, [audio(clip, loop=loop, awake=sound_object, spatial=spot is not None)], position=spot,
                           active=not sound_object))
        if fields[name]:
            script[fields[name]] = f"Bus/{name}"
        else:
            script["whileReverse"].append(f"Bus/{name}")
    return script, objects


# ---------------------------------------------------------------------------------------------------
# The screen: HUD, door button, toll panel, covers and the four panels of the controller

def cover(name, caption, sprite="second_cover", size=40):
    return obj(name, [rect(stretch=True), image(sprite)], [label("Text", caption, size, box=(900, 80))],
               active=False)


def make_ui(name, comps, children=(), active=True, turn=0.0):
    # The shared HUD builders' way of making an object (tools/content/hud.py).
    return obj(name, comps, children, rotation=(0, 0, turn) if turn else None, active=active)


def speedometer():
    # The needle's hand points at zero on the scale at rest; `spd` turns its pivot clockwise with speed.
    hand = obj("Hand", [rect((0.5, 0.5), (0, 0), (8, 62), pivot=(0.5, 0.06)), image("second_needle")],
               rotation=(0, 0, hud.ZERO_TURN))
    return obj("Speedometer", [rect((1, 0), (-420, 185), (150, 150)), image("second_dial")], [
        hud.dial_scale(make_ui, "kmh", 73, "second_tick"),
        hud.dial_scale(make_ui, "mph", 73, "second_tick", active=False),
        obj("Needle", [rect((0.5, 0.5), (0, 0), (10, 10))], [hand]),
        hud.speed_readout(make_ui, pos=(0, 16), size=(104, 28)),
        # The indicator lamps point their way: the arrow points right, the left lamp is turned round.
        obj("LeftLamp", [rect((0, 1), (0, 0), (34, 28)), image("second_lamp_orange")], rotation=(0, 0, 180), active=False),
        obj("RightLamp", [rect((1, 1), (0, 0), (34, 28)), image("second_lamp_orange")], active=False),
    ])


def cabin_button(name, caption, action, pos, size, anchor=(0, 1), sprite="second_cabin_button", caption_size=18,
                 presses=None, active=True):
    """A button of the cabin script; `presses` makes it a held button (press, release) instead of a click."""
    if presses:
        press, release = presses
        binding = {"type": "Button", "onPress": [bind("Bus", "CabinControls", press)],
                   "onRelease": [bind("Bus", "CabinControls", release)]}
    else:
        binding = {"type": "Button", "onClick": [bind("Bus", "CabinControls", action)]}
    return obj(name, [rect(anchor, pos, size), image(sprite), binding],
               [label("Label", caption, caption_size, box=size, color=hud.ink_on(SPRITES[sprite]["color"]))],
               active=active)


def cabin_buttons():
    """Under the map, above the steering wheel even in a wide, low window: horn, indicators and the
    mirrors (inside view only); lights, announcement, reset. The gears sit above the pedals, D over the
    brake and R over the gas pedal, which the reverse lamp replaces in the reverse gear."""
    def ring(name, pos, active):
        # Behind its gear's button, a little larger: the gear the bus is in has a golden ring.
        return obj(name, [rect((1, 0), pos, (82, 82)), image("second_ring")], active=active)

    return [
        cabin_button("Horn", "HORN", None, (60, -236), (100, 56), presses=("hornon", "hornoff")),
        cabin_button("LeftIndicator", "<<", "indicateleft", (155, -236), (70, 56), caption_size=26),
        cabin_button("RightIndicator", ">>", "indicateright", (235, -236), (70, 56), caption_size=26),
        cabin_button("Mirrors", "MIRRORS", "mirrorviews", (330, -236), (100, 56), caption_size=16, active=False),
        cabin_button("Headlights", "LIGHTS", "lights", (60, -298), (100, 56)),
        cabin_button("Announcement", "ANNOUNCE", "announce", (170, -298), (100, 56), caption_size=16),
        cabin_button("Respawn", "RESET", "respawn", (270, -298), (80, 56), caption_size=16),
        ring("DriveRing", (-230, 250), True),
        ring("ReverseRing", (-90, 250), False),
        cabin_button("DriveGear", "D", "drive", (-230, 250), (70, 70), (1, 0), "second_round", 30),
        cabin_button("ReverseGear", "R", "reverse", (-90, 250), (70, 70), (1, 0), "second_round", 30),
        # In the reverse gear the brake backs the bus up (and W does): the lamp stands where the gas pedal was.
        obj("ReverseLamp", [rect((1, 0), (-90, 110), (120, 190)), image("second_button_red"),
                            text("REVERSE\n\nhold W\nor BRAKE", 18, hud.ink_on(SPRITES["second_button_red"]["color"]))],
            active=False),
    ]


def streets():
    lines = [((x, NORTH_END), (x, SOUTH_END)) for x in AVENUES]
    lines += [((WEST_END, z), (EAST_END, z)) for z in STREETS]
    return lines


def guidance():
    # Below the level badge, which would otherwise hide the cue's arrow on a narrower window.
    box, _, _ = hud.guide_box(make_ui, (0.5, 1), (0, -108), "second_panel", "second_arrow")
    prompt, _ = hud.prompt_box(make_ui, (0.5, 1), (0, -176), "second_button")
    return [
        hud.map_panel(make_ui, (0, 1), (120, -130), (220, 140), streets(), ROAD_WIDTH, "second_panel"),
        hud.map_button(make_ui, (0, 1), (272, -90), "second_button_blue", bind("Canvas", "RouteGuide", "togglemap")),
        box,
        prompt,
    ]


def canvas():
    hud_root = obj("HUD", [rect(stretch=True)], guidance() + [speedometer()] + [
        obj("LevelBadge", [rect((0, 1), (445, -42), (200, 60)), image("second_badge")], [
            label("Caption", "LEVEL", 24, (-40, 0), (110, 50)),
            label("Number", "1", 36, (50, 0), (70, 60), color=rgba(1, 0.84, 0.2)),
        ]),
        ui_button("Pause", "", "Pause", (-60, -55), (80, 80), (1, 1), "second_pause"),
        ui_button("MoreGames", "MORE GAMES", "GameAdButton", (-200, -55), (170, 56), (1, 1), "second_button_blue",
                  caption_size=20),
        ui_button("InsideView", "INSIDE VIEW (AD)", "rewardedadforcamerachange", (-115, -140), (210, 56), (1, 1),
                  "second_button_grey", caption_size=20),
        ui_button("OutsideView", "OUTSIDE VIEW (AD)", "rewardedadforcamerachange1", (-115, -210), (210, 56),
                  (1, 1), "second_button_grey", caption_size=20),
        ui_button("Controls", "CONTROLS (AD)", "rewardedadforcontrolchange", (-115, -280), (210, 56), (1, 1),
                  "second_button_grey", caption_size=20),
        ui_button("EngineStart", "START ENGINE", "enginestart", (-400, 60), (200, 70), (1, 0), "second_button_green",
                  caption_size=22),
        # The hint arrow points at the start button from its left.
        obj("StartArrow", [rect((1, 0), (-545, 60), (70, 70)), image("second_arrow"),
                           animator("bob", (1, 0, 0), 8, 0.8, loop=True)], active=False),
        obj("Gas", [rect((1, 0), (-90, 110), (120, 190)), image("second_gas"), {"type": "Button"},
                    {"type": "PedalButton"}]),
        obj("Brake", [rect((1, 0), (-230, 90), (120, 150)), image("second_brake"), {"type": "Button"},
                      {"type": "PedalButton"}]),
        obj("Steering", [rect((0, 0), (170, 160), (250, 250)), image("second_wheel"), {"type": "SteeringWheel"}]),
        # The steering buttons take the wheel's place: the control type shows one or the other.
        obj("SteerLeft", [rect((0, 0), (100, 160), (110, 110)), image("second_left"), {"type": "Button"},
                          {"type": "SteerButton", "direction": -1}]),
        obj("SteerRight", [rect((0, 0), (240, 160), (110, 110)), image("second_right"), {"type": "Button"},
                           {"type": "SteerButton", "direction": 1}]),
        ui_button("Door", "OPEN DOOR", "door", (0, -40), (220, 80), (0.5, 0.5), "second_button", script="player",
                  active=False),
        obj("DoorArrow", [rect((0.5, 0.5), (-155, -40), (70, 70)), image("second_arrow"),
                          animator("bob", (1, 0, 0), 8, 0.8, loop=True)], active=False),
    ] + cabin_buttons())
    toll = obj("TollPanel", [rect((0.5, 0.5), (0, 0), (620, 360)), image("second_panel")], [
        label("Title", "TOLL GATE", 44, (0, 120), (560, 70), color=rgba(1, 0.84, 0.2)),
        label("Text", "Pay 100 coins to open the barrier", 28, (0, 45), (560, 60)),
        obj("Coin", [rect((0.5, 0.5), (-230, 45), (50, 50)), image("second_coin")]),
        ui_button("Pay", "PAY 100", "toolcash", (-130, -100), (220, 80), script="player",
                  sprite="second_button_green"),
        ui_button("Home", "MENU", "home", (130, -100), (220, 80), script="player", sprite="second_button_red"),
    ], active=False)
    complete = obj("CompletePanel", [rect(stretch=True), image("second_cover")], [
        obj("Star", [rect((0.5, 0.5), (0, 220), (120, 120)), image("second_star")]),
        label("Title", "LEVEL COMPLETE", 56, (0, 120), (900, 90), color=rgba(1, 0.84, 0.2)),
        obj("TotalCash", [rect((0.5, 0.5), (0, 30), (500, 70))], [
            label("Caption", "TOTAL CASH", 30, (-90, 0), (260, 60)),
            label("Value", "0", 36, (120, 0), (160, 60), color=rgba(1, 0.84, 0.2)),
        ]),
        ui_button("Next", "NEXT", "Next", (260, -140), (240, 80), sprite="second_button_green"),
        ui_button("Restart", "RESTART", "Restart", (0, -140), (240, 80)),
        ui_button("Home", "MENU", "Home", (-260, -140), (240, 80), sprite="second_button_red"),
    ], active=False)
    pause = obj("PausePanel", [rect(stretch=True), image("second_cover")], [
        label("Title", "PAUSED", 60, (0, 150), (700, 90)),
        ui_button("Resume", "RESUME", "Resume", (0, 30), (280, 80), sprite="second_button_green"),
        ui_button("Restart", "RESTART", "Restart", (0, -70), (280, 80)),
        ui_button("Home", "MENU", "Home", (0, -170), (280, 80), sprite="second_button_red"),
    ], active=False)
    guide = hud.guide_script([f"Levels/Level{k + 1}" for k in range(10)], "Bus", "Canvas/HUD/GuideBox/Cue",
                             "Canvas/HUD/GuideBox/Next", "Canvas/HUD/TurnPrompt", "Canvas/HUD/TurnPrompt/Text",
                             "Canvas/HUD/MapPanel")
    dial = "Canvas/HUD/Speedometer"
    needle = {"type": "spd", "KMHNeedle": f"{dial}/Needle", "activePlayerVehicle": "Bus", "u": VEHICLE_SETTINGS}
    readout = hud.readout_script("Bus", VEHICLE_SETTINGS, f"{dial}/Readout", [f"{dial}/KmhScale", f"{dial}/MphScale"])
    start = {"type": "EngineStartShow", "vehicle": "Bus", "whileOff": ["Canvas/HUD/EngineStart"]}
    hud_root["components"] += [needle, readout, start]
    return obj("Canvas", [{"type": "Canvas"}, rect(stretch=True), guide], [
        hud_root,
        toll,
        cover("TollCover", "Advertisement..."),
        cover("StopCover", "Advertisement..."),
        complete,
        pause,
        cover("AdCover", "Advertisement..."),
        cover("LoadingPanel", "Loading...", size=48),
    ])


def environment():
    return obj("Environment", [], [
        obj("Sun", [{"type": "Light", "kind": "directional", "color": rgba(1, 0.96, 0.88), "intensity": 1.1}],
            rotation=(-50, 35, 0)),
    ])


def scene(declared):
    if VEHICLE_SETTINGS not in declared:
        print(f"warning: the vehicle settings \"{VEHICLE_SETTINGS}\" are not declared yet; the scene needs them",
              file=sys.stderr)
    return {
        "render": {"sky": "second_sky_day", "ambient": 1.0},
        "objects": [
            environment(),
            city(),
            obj("Levels", [], [level_root(k, r) for k, r in enumerate(ROUTES)]),
            obj("StartPoints", [], [start_marker(k, r) for k, r in enumerate(ROUTES)]),
            bus(declared),
            canvas(),
        ],
    }


# ---------------------------------------------------------------------------------------------------
# The scenario that drives every level from its start to its finish

def route_events(route):
    """The stops and tolls of a route in driving order: ("stop" | "toll", name in the level root)."""
    events = [(at, "stop", f"Stop{k + 1}") for k, at in enumerate(route["stops"])]
    for t, plaza in enumerate(route["tolls"]):
        events.append((distance_to(route["points"], PLAZAS[plaza]) - TOLL_ZONE_BEFORE_BARRIER, "toll", f"Toll{t + 1}"))
    return [(kind, name) for _, kind, name in sorted(events)]


def routes_scenario():
    lines = [
        "# Generated by tools/content/make_second_scene.py from its route table: every level of the second",
        "# scene driven from its start to its finish, serving its stops and paying its tolls on the way. The",
        "# gas is held down; `autosteer` keeps the bus in the right lane along the level's Route waypoints.",
        "launch fresh",
        "waitfor scene loading within 20",
        "# Frames of 1/30 s (physics keeps its own 1/60 s steps) keep the long drives quick to run.",
        "step 0.0333333",
    ]
    for index, route in enumerate(ROUTES):
        root = f"Levels/Level{index + 1}"
        lines += [
            "",
            f"# Level index {index}{' (night)' if index in NIGHT_LEVELS else ''}.",
            "pref set coins int 200",
            f"second {index} bus {index % 5 + 1}",
            "frames 1",
            "tap Canvas/HUD/EngineStart",
            "drive throttle 1",
            f"autosteer Bus along {root}/Route speed 45",
        ]
        for kind, name in route_events(route):
            lines.append(f"waitfor active {root}/{name} false within 120")
            lines.append("expect prop Bus Rigidbody.kinematic true")
            if kind == "stop":
                # The door button sits under the loading-advert panel until the stop's advert has gone.
                lines += ["waitfor shown Canvas/StopCover false within 20",
                          "waitfor shown AdsManager/Canvas/LoadingAdPanel false within 15", "tap Canvas/HUD/Door",
                          "waitfor prop Bus Rigidbody.kinematic false within 45"]
            else:
                lines += ["waitfor shown Canvas/TollPanel true within 30", "tap Canvas/TollPanel/Pay",
                          "expect prop Bus Rigidbody.kinematic false"]
        lines += [
            "waitfor shown Canvas/CompletePanel true within 120",
            f"expect pref level{index} 1",
            f"expect pref coins {200 - 100 * len(route['tolls'])}",
            "drive off",
            "autosteer off",
        ]
    return "\n".join(lines) + "\n"


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(path, ROOT)}")


def main():
    write(ASSET_FILE, asset_list())
    write(SCENE_FILE, scene(declared_assets()))
    with open(ROUTES_SCENARIO, "w") as f:
        f.write(routes_scenario())
    print(f"wrote {os.path.relpath(ROUTES_SCENARIO, ROOT)}")


if __name__ == "__main__":
    main()
