#!/usr/bin/env python3
"""Writes the route scene "gameplay" and its pieces:

    content/scenes/gameplay.json      the scene: bus, cabin, cameras, panels, city, twenty levels
    content/prefabs/route_*.json      bus stops, toll gates, traffic, cones, bays... (route_prefabs.py)
    content/assets/route.json         skins, materials, skies, sprites, sounds (route_assets.py)

The level layouts live in route_levels.py. The JSON files are the game's content and stay editable by
hand; run this again (python3 tools/content/make_gameplay_scene.py) after changing the generator or the
level tables. Every run writes the same files.
"""

import argparse
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import hud  # noqa: E402
import make_models  # noqa: E402
import route_assets as assets  # noqa: E402
import route_levels as levels  # noqa: E402
import route_prefabs as prefabs  # noqa: E402
from components import (animator, model_mesh, audio, box_collider, button, camera, canvas, cylinder_collider, image,  # noqa: E402
                        light, mesh, rect, rigidbody, text)
from scene_tree import Node, Writer, bind, dumps, look_rotation, normalized, right_of, yaw_of  # noqa: E402

REPO = Path(__file__).resolve().parents[2]

ROAD_HALF = prefabs.ROAD_WIDTH / 2
LANE = 3.0              # a bus keeps this far right of the centre line
BUS_HEIGHT = 1.7        # where a placed bus's origin stands (it settles on its springs)
BUILDING_SETBACK = 26   # from a street's centre line to the nearest building
PROMPT_BEFORE = 30      # a turn prompt plays this far before a corner
ARROW_BEFORE = 9        # a corner's arrow hangs this far before the corner

# Zone depths along the road by tag; the rest are 3 m deep.
ZONE_DEPTHS = {"pbus": 30, "rock": 6, "passing": 20}


class Scene:
    """Collects the scene's roots and the objects that scripts refer to."""

    def __init__(self):
        self.roots = []
        self.named = {}

    def root(self, node):
        self.roots.append(node)
        return node

    def keep(self, key, node):
        if key in self.named:
            raise ValueError(f"two objects kept as {key}")
        self.named[key] = node
        return node

    def __getitem__(self, key):
        return self.named[key]


def at(xz, y=0.0):
    return (xz[0], y, xz[1])


def zone_node(name, tag, xz, heading, active=True):
    depth = ZONE_DEPTHS.get(tag)
    overrides = []
    if depth:
        overrides.append({"type": "BoxCollider", "size": [prefabs.ROAD_WIDTH, prefabs.ZONE_HEIGHT, depth]})
    return prefabs.instance("route_zone", name, at(xz), yaw_of(heading), tag=tag, active=active, overrides=overrides)


# ---------------------------------------------------------------- roads and routes

def heading(a, b):
    return normalized((b[0] - a[0], b[1] - a[1]))


def on_route(route, point):
    """The segment of a route that a point lies on, and the distance from the segment's start."""
    for i in range(len(route) - 1):
        a, b = route[i], route[i + 1]
        d = heading(a, b)
        rel = (point[0] - a[0], point[1] - a[1])
        along = rel[0] * d[0] + rel[1] * d[1]
        side = rel[0] * -d[1] + rel[1] * d[0]
        length = math.dist(a, b)
        if abs(side) < 1e-6 and -1e-6 <= along <= length + 1e-6:
            return i, along
    raise ValueError(f"{point} is not on the route {route}")


def on_street(a, b):
    """True when the segment a-b runs along one of the map's streets."""
    if a[0] == b[0]:
        span = levels.NS_STREETS.get(a[0])
        return span is not None and span[0] <= min(a[1], b[1]) and max(a[1], b[1]) <= span[1]
    if a[1] == b[1]:
        span = levels.EW_STREETS.get(a[1])
        return span is not None and span[0] <= min(a[0], b[0]) and max(a[0], b[0]) <= span[1]
    return False


def lane_point(xz, direction, offset=LANE):
    r = right_of(direction)
    return (xz[0] + r[0] * offset, xz[1] + r[1] * offset)


def lane_path(route):
    """The route as driven in the right-hand lane: the corners of the offset lines."""
    points = [lane_point(route[0], heading(route[0], route[1]))]
    for i in range(1, len(route) - 1):
        d_in, d_out = heading(route[i - 1], route[i]), heading(route[i], route[i + 1])
        a = lane_point(route[i], d_in)
        b = lane_point(route[i], d_out)
        # The offset lines meet where the in-line's x/z meets the out-line's (streets are axis-aligned).
        points.append((b[0], a[1]) if d_in[0] != 0 else (a[0], b[1]))
    points.append(lane_point(route[-1], heading(route[-2], route[-1])))
    return points


def turn_tag(d_in, d_out):
    r = right_of(d_in)
    return "turnright" if (abs(d_out[0] - r[0]) < 1e-6 and abs(d_out[1] - r[1]) < 1e-6) else "turnleft"


# ---------------------------------------------------------------- the world

def feature_points():
    """Where the pick levels put their stops, toll gates and terminals: scenery keeps clear of them."""
    points = []
    for data in levels.PICK_LEVELS.values():
        points += [xz for kind, xz in data["features"] if kind in ("stop", "toll")]
        points.append(data["route"][-1])
    return points


FEATURES = feature_points()


def clear_of_features(xz, distance=28.0):
    return all(math.dist(xz, f) > distance for f in FEATURES)


def clear_of_streets(xz, distance):
    """True when a point keeps `distance` from the centre line of every street it is beside."""
    for x, (z0, z1) in levels.NS_STREETS.items():
        if z0 - distance <= xz[1] <= z1 + distance and abs(xz[0] - x) < distance:
            return False
    for z, (x0, x1) in levels.EW_STREETS.items():
        if x0 - distance <= xz[0] <= x1 + distance and abs(xz[1] - z) < distance:
            return False
    return True


def street_nodes():
    roads = Node("Roads")
    # Lane markings, zebra crossings, pavements with kerbs and street lamps: one model over the network.
    roads.add(Node("Markings", comps=[model_mesh("model_route_streets", "route_sidewalk")]))
    for z, (x0, x1) in sorted(levels.EW_STREETS.items()):
        roads.add(Node(f"EW_{z}", pos=((x0 + x1) / 2, 0.02, z),
                       comps=[mesh("plane", (x1 - x0 + prefabs.ROAD_WIDTH, 0.02, prefabs.ROAD_WIDTH), "route_road")]))
    for x, (z0, z1) in sorted(levels.NS_STREETS.items()):
        roads.add(Node(f"NS_{x}", pos=(x, 0.025, (z0 + z1) / 2), rot=(0, 90, 0),
                       comps=[mesh("plane", (z1 - z0 + prefabs.ROAD_WIDTH, 0.02, prefabs.ROAD_WIDTH), "route_road")]))
    return roads


def ground_nodes():
    origin = (make_models.GROUND_AT[0], -0.5, make_models.GROUND_AT[1])
    ground = Node("Ground", pos=origin, comps=[box_collider((1900, 1.0, 1200))])
    # The grass lies around the city's paved floor, not under it, and the floor is cut out where the
    # streets cover it (make_models.city_floor): a pixel drawn twice costs twice.
    x0, x1, z0, z1 = make_models.CITY_FLOOR
    ground.add(Node("CityFloor", pos=((x0 + x1) / 2 - origin[0], 0.51, (z0 + z1) / 2 - origin[2]),
                    comps=[model_mesh("model_route_city_floor", "route_plaza")]))
    for name, model, (x0, x1, z0, z1) in make_models.ROUTE_GRASS:
        ground.add(Node(name, pos=((x0 + x1) / 2, 0.5, (z0 + z1) / 2), comps=[model_mesh(f"model_{model}", "route_ground")]))
    walls = Node("Boundary")
    # The map is walled in just beyond the road ends; the parking lot has a fence of its own.
    for name, centre, size in (("West", (-425, -220), (2, 1000)), ("East", (720, -220), (2, 1000)),
                               ("North", (150, -712), (1150, 2)), ("South", (150, 290), (1150, 2))):
        walls.add(Node(name, pos=(centre[0], 0, centre[1]),
                       comps=[box_collider((size[0], 4, size[1]), center=(0, 2, 0))],
                       children=[Node("Mesh", pos=(0, 1, 0), comps=[mesh("box", (size[0], 2, size[1]), "route_wall")])]))
    return ground, walls


def blocks_between(xs, zs):
    for i in range(len(xs) - 1):
        for j in range(len(zs) - 1):
            yield (xs[i], xs[i + 1]), (zs[j], zs[j + 1])


def city_nodes(rng):
    """Office blocks in the grid between the streets (the group `city`), each one of the building models
    of make_models.BUILDINGS."""
    city = Node("City")
    xs = sorted(x for x in levels.NS_STREETS if x <= 160)
    zs = sorted(z for z in levels.EW_STREETS if z <= 0)
    count = 0
    for (x0, x1), (z0, z1) in list(blocks_between(xs, zs)) + [((160, levels.RAILWAY_X + 12), (zs[j], zs[j + 1]))
                                                             for j in range(len(zs) - 1)]:
        inner = (x0 + BUILDING_SETBACK, x1 - BUILDING_SETBACK, z0 + BUILDING_SETBACK, z1 - BUILDING_SETBACK)
        if inner[1] - inner[0] < 10 or inner[3] - inner[2] < 10:
            continue
        block = city.add(Node(f"Block_{x0}_{z0}"))
        # Buildings stand in a row along each of the block's four sides, their fronts to the street.
        for side in range(4):
            horizontal = side in (0, 2)
            start, end = (inner[0], inner[1]) if horizontal else (inner[2], inner[3])
            cursor = start
            while True:
                name, width, depth, height = rng.choice(make_models.BUILDINGS)[:4]
                if cursor + width > end:
                    break
                centre_along = cursor + width / 2
                if side == 0:
                    pos, size, yaw = (centre_along, inner[2] + depth / 2), (width, depth), 180
                elif side == 2:
                    pos, size, yaw = (centre_along, inner[3] - depth / 2), (width, depth), 0
                elif side == 1:
                    pos, size, yaw = (inner[0] + depth / 2, centre_along), (depth, width), 90
                else:
                    pos, size, yaw = (inner[1] - depth / 2, centre_along), (depth, width), 270
                count += 1
                b = block.add(Node(f"Building{count}", pos=at(pos),
                                   comps=[box_collider((size[0], height, size[1]), center=(0, height / 2, 0))]))
                b.add(Node("Walls", rot=(0, yaw, 0), comps=[model_mesh(f"model_{name}", "route_roof")]))
                cursor += width + rng.uniform(4, 9)
    sign = city.add(Node("SpinningSign", pos=(40, 0, -40)))
    sign.add(Node("Pole", pos=(0, 4, 0), comps=[mesh("cylinder", (0.4, 8, 0.4), "route_pole")]))
    sign.add(Node("Star", pos=(0, 9, 0), comps=[mesh("box", (3, 3, 0.3), "route_firework"), {"type": "Rotation"}]))
    return city


def suburb_nodes(rng):
    """Houses and gardens along the southern street (the group `new_env`)."""
    env = Node("NewEnvironment", active=False)
    n = 0
    for x in range(-300, 150, 32):
        for side in (-1, 1):
            n += 1
            yaw = 0 if side > 0 else 180
            house = (x + rng.uniform(-3, 3), 160 + side * 18)
            if clear_of_streets((house[0], 1e9), 13) and clear_of_features(house):
                env.add(prefabs.instance("route_house", f"House{n}", at(house), yaw))
            tree = (x + 14, 160 + side * 15)
            if clear_of_streets((tree[0], 1e9), 10) and clear_of_features(tree):
                env.add(prefabs.instance("route_tree", f"Tree{n}", at(tree), 0))
    return env


def countryside_nodes(rng):
    """Farmland and hills east of the railway (the group `m_env`)."""
    env = Node("Countryside")
    for i, (x, z, w, d) in enumerate([(370, -60, 150, 160), (370, -290, 150, 190), (600, -420, 180, 300),
                                      (600, -40, 180, 220)]):
        env.add(Node(f"Field{i + 1}", pos=(x, 0.03, z), comps=[mesh("plane", (w, 0.02, d), "route_field")]))
    n = 0
    for z in range(-640, 180, 40):
        for x in (462, 498):
            if abs(z + 160) < 30:
                continue
            n += 1
            tree = (x + (-4 if x < 480 else 4), z + rng.uniform(-6, 6))
            if clear_of_features(tree) and math.dist(tree, levels.STOP_MARKER) > 8:
                env.add(prefabs.instance("route_tree", f"Tree{n}", at(tree), 0))
    for x in range(290, 450, 36):
        for z in (-178, -142):
            n += 1
            tree = (x, z + (-4 if z < -160 else 4))
            if clear_of_features(tree):
                env.add(prefabs.instance("route_tree", f"Tree{n}", at(tree), 0))
    for i, (x, z, r) in enumerate([(640, -200, 60), (660, -520, 80), (580, 80, 50)]):
        env.add(Node(f"Hill{i + 1}", pos=(x, -r * 0.6, z), comps=[mesh("sphere", (2 * r, 2 * r, 2 * r), "route_hill")]))
    for i, z in enumerate((-560, -20)):
        mill = env.add(Node(f"Windmill{i + 1}", pos=(560, 0, z), comps=[cylinder_collider(1.2, 20, center=(0, 10, 0))]))
        mill.add(Node("Tower", pos=(0, 10, 0), comps=[mesh("cylinder", (2.0, 20, 2.0), "route_booth")]))
        blades = mill.add(Node("Blades", pos=(0, 20, -1.4), comps=[{"type": "roratee", "rotateZ": True, "rotateSpeed": 1.5}]))
        blades.add(Node("Blade1", comps=[mesh("box", (0.8, 18, 0.2), "route_booth")]))
        blades.add(Node("Blade2", rot=(0, 0, 90), comps=[mesh("box", (0.8, 18, 0.2), "route_booth")]))
    return env


def mountains_node():
    """The far mountain range behind the countryside (hidden in parking mode)."""
    mountains = Node("Mountains")
    for i, (x, z, r, h) in enumerate([(900, -700, 220, 260), (1000, -300, 260, 300), (950, 150, 200, 220),
                                      (500, -1000, 240, 280), (100, -1050, 300, 320), (-400, -1000, 260, 240)]):
        m = mountains.add(Node(f"Peak{i + 1}", pos=(x, h / 2 - 20, z)))
        m.add(Node("Rock", comps=[mesh("cylinder", (2 * r, h, 2 * r), "route_mountain")]))
        m.add(Node("Snow", pos=(0, h / 2 - 10, 0), comps=[mesh("cylinder", (r * 0.8, 22, r * 0.8), "route_snow")]))
    return mountains


def railway_nodes(scene):
    """The railway along x = RAILWAY_X and its one level crossing on the avenue at z = -160."""
    rail = Node("Railway")
    x, zc = levels.CROSSING
    rail.add(Node("Ballast", pos=(x, 0.05, -220), comps=[mesh("box", (5, 0.1, 1000), "route_ballast")]))
    for side in (-0.75, 0.75):
        rail.add(Node(f"Rail{'West' if side < 0 else 'East'}", pos=(x + side, 0.2, -220),
                      comps=[mesh("box", (0.12, 0.15, 1000), "route_rail")]))
    rail.add(Node("CrossingDeck", pos=(x, 0.04, zc), comps=[mesh("plane", (8, 0.02, prefabs.ROAD_WIDTH), "route_sleeper")]))

    crossing = rail.add(Node("Crossing", pos=(x, 0, zc)))
    # The train runs north to south through the crossing while it is shown (20 seconds).
    train = crossing.add(Node("Train", pos=(0, 0, -170), active=False,
                              comps=[animator("slide", (0, 0, 1), 340, 20.0)]))
    for i in range(4):
        car = train.add(Node(f"Carriage{i + 1}", pos=(0, 2.3, i * 21.0)))
        car.add(Node("Body", comps=[mesh("box", (3.2, 3.6, 20), "route_train_body")]))
        car.add(Node("Windows", pos=(0, 0.6, 0), comps=[mesh("box", (3.25, 1.0, 17), "route_train_window")]))
    scene.keep("traain", train)

    red = crossing.add(Node("RedLight"))
    green = crossing.add(Node("GreenLight", active=False))
    for side, (dx, dz) in (("West", (-8, 8)), ("East", (8, -8))):
        post = crossing.add(Node(f"Post{side}", pos=(dx, 0, dz), comps=[cylinder_collider(0.2, 4, center=(0, 2, 0))]))
        post.add(Node("Pole", pos=(0, 2, 0), comps=[mesh("cylinder", (0.25, 4, 0.25), "route_pole")]))
        post.add(Node("Cross", pos=(0, 3.6, 0), rot=(0, 0, 45), comps=[mesh("box", (1.6, 0.25, 0.05), "route_bay_line")]))
        red.add(Node(f"Lamp{side}", pos=(dx, 3.0, dz), comps=[mesh("sphere", (0.45, 0.45, 0.45), "route_light_red")]))
        green.add(Node(f"Lamp{side}", pos=(dx, 3.0, dz), comps=[mesh("sphere", (0.45, 0.45, 0.45), "route_light_green")]))
    scene.keep("red_light", red)
    scene.keep("green_light", green)

    # Each barrier pivots at the kerb on the right of the traffic it holds; its arm lies along its -X.
    b1 = crossing.add(Node("BarrierWest", pos=(-8, 1.1, ROAD_HALF + 0.5), rot=(0, -90, 0),
                           comps=[animator("swing", (0, 0, -1), 80, 2.0, enabled=False)]))
    b1.add(Node("Arm", pos=(-6, 0, 0), comps=[mesh("box", (12, 0.22, 0.22), "route_barrier")]))
    b2 = crossing.add(Node("BarrierEast", pos=(8, 1.1, -ROAD_HALF - 0.5), rot=(0, 90, 0),
                           comps=[animator("swing", (0, 0, -1), 80, 2.0, enabled=False)]))
    b2.add(Node("Arm", pos=(-6, 0, 0), comps=[mesh("box", (12, 0.22, 0.22), "route_barrier")]))
    scene.keep("b1", b1)
    scene.keep("b2", b2)

    bell = crossing.add(Node("Bell", pos=(9, 3, -ROAD_HALF - 1), active=False,
                             comps=[audio("route_snd_crossing_bell", loop=True, awake=True, spatial=True)]))
    scene.keep("t_sound", bell)
    # A tractor waiting on the far side of the crossing on pick level 8.
    tractor = crossing.add(Node("WaitingTractor", pos=(-14, 0, -ROAD_HALF - 5), rot=(0, -90, 0), active=False))
    tractor.add(Node("Body", pos=(0, 1.3, 0), comps=[mesh("box", (2.2, 1.6, 3.6), "route_car_yellow")]))
    tractor.add(Node("Cab", pos=(0, 2.6, 0.6), comps=[mesh("box", (1.8, 1.2, 1.6), "route_glass")]))
    scene.keep("stp_8", tractor)
    return rail


def road_end_nodes(scene):
    """Relocation zones at the map's six road ends and the twelve points they send the bus to."""
    ends = Node("RoadEnds")
    points = Node("RelocationPoints")
    for i, (tag, xz, inward) in enumerate(levels.ROAD_ENDS):
        ends.add(zone_node(f"End{i + 1}", tag, xz, inward))
        inside = (xz[0] + inward[0] * 45, xz[1] + inward[1] * 45)
        scene.keep(f"sp{i + 7}", points.add(Node(f"sp{i + 7}", pos=at(lane_point(inside, inward), BUS_HEIGHT),
                                                  rot=(0, yaw_of(inward), 0))))
    for i, (xz, facing) in enumerate(levels.LEVEL3_RECOVERY):
        on_route(levels.PICK_LEVELS[3]["route"], xz)
        scene.keep(f"sp{i + 1}", points.add(Node(f"sp{i + 1}", pos=at(lane_point(xz, facing), BUS_HEIGHT),
                                                  rot=(0, yaw_of(facing), 0))))
    points.children.sort(key=lambda n: int(n.name[2:]))
    (rx, rz), facing = levels.RESPAWN
    scene.keep("re", points.add(Node("Respawn", pos=at(lane_point((rx, rz), facing), BUS_HEIGHT),
                                     rot=(0, yaw_of(facing), 0))))
    return ends, points


def parked_cars_node(rng):
    """Cars parked on the verges of the city streets (the group `car2`)."""
    cars = Node("ParkedCars")
    colours = ["route_car_blue", "route_car_white", "route_car_black", "route_car_yellow", "route_car_red"]
    spots = [(-160, z) for z in (-60, -90, -400, -430)] + [(x, -320) for x in (-260, -230, 40, 70)] + \
            [(x, -480) for x in (-330, 60, 90)] + [(-320, z) for z in (-250, -280)]
    for i, (x, z) in enumerate(spots):
        if not clear_of_features((x, z), 25):
            raise ValueError(f"a parked car at {(x, z)} stands by a stop, a toll gate or a terminal")
        along_x = z in levels.EW_STREETS and x not in levels.NS_STREETS
        side = 1 if i % 2 else -1
        pos = (x, 0, z + side * (ROAD_HALF + 2.6)) if along_x else (x + side * (ROAD_HALF + 2.6), 0, z)
        cars.add(prefabs.instance("route_parked_car", f"Car{i + 1}", pos, 90 if along_x else 0,
                                  overrides=[{"path": "Body", "type": "MeshRenderer", "material": colours[i % len(colours)]}]))
    return cars


def parking_lot_nodes(scene):
    lot = Node("ParkingLot", pos=at(levels.PARKING_ORIGIN))
    fence = lot.add(Node("Fence"))
    for name, (cx, cz), (w, d) in (("North", (0, -82), (170, 1)), ("South", (0, 84), (170, 1)),
                                   ("West", (-85, 1), (1, 167)), ("East", (85, 1), (1, 167))):
        fence.add(Node(name, pos=(cx, 0, cz), comps=[box_collider((w, 2.4, d), center=(0, 1.2, 0))],
                       children=[Node("Mesh", pos=(0, 1.2, 0), comps=[mesh("box", (w, 2.4, d), "route_fence")])]))
    # The lot's ground takes one of four textures by level (the material `floor_mat`).
    floor = lot.add(Node("Floor", pos=(0, 0.04, 1), comps=[mesh("plane", (168, 0.02, 165), "route_parking_floor")]))
    scene.keep("floor_cube", floor)
    lamp_posts = lot.add(Node("Lamps"))
    for i, (x, z) in enumerate([(-80, -78), (80, -78), (-80, 80), (80, 80)]):
        post = lamp_posts.add(Node(f"Lamp{i + 1}", pos=(x, 0, z)))
        post.add(Node("Pole", pos=(0, 5, 0), comps=[mesh("cylinder", (0.3, 10, 0.3), "route_pole")]))
        post.add(Node("Head", pos=(0, 10, 0), comps=[mesh("box", (1.2, 0.3, 0.6), "route_headlamp")]))
    return lot


# ---------------------------------------------------------------- traffic

def loop_around_block(x0, x1, z0, z1):
    """The lane corners of a loop round a block, driven with the block on the right (right-hand traffic)."""
    corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    centre = ((x0 + x1) / 2, (z0 + z1) / 2)
    a, b = corners[0], corners[1]
    r = right_of(heading(a, b))
    if (centre[0] - a[0]) * r[0] + (centre[1] - a[1]) * r[1] < 0:
        corners.reverse()
    points = []
    for i in range(4):
        prev, here, nxt = corners[i - 1], corners[i], corners[(i + 1) % 4]
        d_in, d_out = heading(prev, here), heading(here, nxt)
        p, q = lane_point(here, d_in), lane_point(here, d_out)
        points.append((q[0], p[1]) if d_in[0] != 0 else (p[0], q[1]))
    return points


def spline_points(corners, spacing=40.0, corner_cut=10.0):
    """Waypoints for a spline loop: points along every side and none on the corners, so that the curve
    rounds each corner tightly and stays in its lane on the straights."""
    points = []
    for i in range(len(corners)):
        a, b = corners[i], corners[(i + 1) % len(corners)]
        length = math.dist(a, b)
        d = heading(a, b)
        if length < 3 * corner_cut:
            points.append(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
            continue
        steps = max(1, int((length - 2 * corner_cut) // spacing))
        for k in range(steps + 1):
            t = corner_cut + (length - 2 * corner_cut) * k / steps
            points.append((a[0] + d[0] * t, a[1] + d[1] * t))
    return points


def traffic_group(name, loops, kind, scene, active=True, colours=None):
    """Vehicles on closed loops; each vehicle's waypoint list starts where the vehicle is heading."""
    group = Node(name, active=active)
    paths = group.add(Node("Paths"))
    colours = colours or ["route_car_white", "route_car_blue", "route_car_red", "route_car_black", "route_car_yellow"]
    prefab = {"nav": "route_traffic_car", "spline": "route_spline_car", "bike": "route_bike"}[kind]
    mover = "SplineMover" if kind == "spline" else "NavigationMover"
    n = 0
    for li, (corners, cars) in enumerate(loops):
        points = spline_points(corners) if kind == "spline" else corners
        path = paths.add(Node(f"Path{li + 1}"))
        nodes = [path.add(Node(f"wp{k}", pos=at(p, 0.0))) for k, p in enumerate(points)]
        for fraction in cars:
            n += 1
            # A navigation car starts halfway to its first waypoint; a spline car starts on its first one.
            start = int(fraction * len(points)) % len(points)
            a, b = points[start], points[(start + 1) % len(points)]
            if kind == "spline":
                order = [nodes[(start + k) % len(nodes)] for k in range(len(nodes))]
                where = a
            else:
                order = [nodes[(start + 1 + k) % len(nodes)] for k in range(len(nodes))]
                where = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            overrides = [{"type": mover, "waypoints": order}]
            if kind != "bike":
                # Mostly cars; every third vehicle a van, every fifth a lorry.
                shape = "lorry" if n % 5 == 0 else "van" if n % 3 == 0 else "car"
                overrides.append({"path": "Body", "type": "MeshRenderer", "material": colours[n % len(colours)],
                                  "model": f"model_traffic_{shape}"})
            car = group.add(prefabs.instance(prefab, f"{'Bike' if kind == 'bike' else 'Car'}{n}", at(where),
                                             yaw_of(heading(a, b)), overrides=overrides))
            scene.keep(f"{name}/{car.name}", car)
    return group


def traffic_nodes(scene):
    # Each loop lists where along it (0..1) its vehicles start.
    city_loops = [
        (loop_around_block(-320, -160, -160, 0), [0.0, 0.5]),
        (loop_around_block(0, 160, -320, -160), [0.25, 0.75]),
        (loop_around_block(-160, 0, -480, -320), [0.0, 0.5]),
        (loop_around_block(-160, 0, -160, 0), [0.25]),
    ]
    spline_loops = [
        (loop_around_block(0, 160, -480, -320), [0.0, 0.5]),
        (loop_around_block(-320, -160, -320, -160), [0.25]),
    ]
    trafic = Node("Traffic")
    trafic.add(traffic_group("Cars", city_loops, "nav", scene))
    trafic.add(traffic_group("Coaches", spline_loops, "spline", scene))
    motor_cars = traffic_group("MotorCars", [(loop_around_block(-320, 160, 0, 160), [0.0, 0.25, 0.5])], "bike", scene,
                               active=False)
    motor_cars2 = traffic_group("MotorCars2", [(loop_around_block(0, 160, -160, 160), [0.0, 0.5])], "bike", scene,
                                active=False)
    # Traffic on the country road: up the eastern lane, round, and down the western one.
    e = 480
    mountain = traffic_group("MountainTraffic", [([(e + LANE, 170), (e + LANE, -650), (e - LANE, -650),
                                                  (e - LANE, 170)], [0.0, 0.5])], "spline", scene, active=False)
    return trafic, motor_cars, motor_cars2, mountain


# ---------------------------------------------------------------- pick levels

def pick_level(n, data, scene):
    route = data["route"]
    for a, b in zip(route, route[1:]):
        if not on_street(a, b):
            raise ValueError(f"pick level {n}: {a} to {b} does not follow a street")
    level = Node(f"pk_level{n}", active=False)
    counts = {}

    def name_for(kind):
        counts[kind] = counts.get(kind, 0) + 1
        return f"{kind.capitalize()}{counts[kind]}"

    placed = []  # (segment, distance along, what) for the spacing check
    # Features in driving order.
    last = (-1, -1.0)
    for kind, xz in data["features"]:
        seg, along = on_route(route, xz)
        if (seg, along) <= last:
            raise ValueError(f"pick level {n}: {kind} at {xz} is out of driving order")
        last = (seg, along)
        d = heading(route[seg], route[seg + 1])
        placed.append((seg, along, kind, xz))
        yaw = yaw_of(d)
        if kind == "stop":
            node = level.add(prefabs.instance("route_bus_stop", name_for("stop"), at(xz), yaw))
        elif kind == "toll":
            node = level.add(prefabs.instance("route_toll_gate", name_for("toll"), at(xz), yaw))
            scene.keep(f"toll{n}", node)
        elif kind == "train":
            node = level.add(zone_node(name_for("crossing"), "traincube", xz, d))
        elif kind == "arrow":
            node = level.add(prefabs.instance("route_arrow", name_for("arrow"), at(xz), yaw))
        else:
            node = level.add(zone_node(name_for(kind), kind, xz, d))
    # Turn prompts and arrows before every corner.
    for i in range(1, len(route) - 1):
        d_in, d_out = heading(route[i - 1], route[i]), heading(route[i], route[i + 1])
        prompt = (route[i][0] - d_in[0] * PROMPT_BEFORE, route[i][1] - d_in[1] * PROMPT_BEFORE)
        level.add(zone_node(name_for("turn"), turn_tag(d_in, d_out), prompt, d_in))
        sign = (route[i][0] - d_in[0] * ARROW_BEFORE, route[i][1] - d_in[1] * ARROW_BEFORE)
        level.add(prefabs.instance("route_arrow", name_for("arrow"), at(sign, 0), yaw_of(d_out)))
        placed.append((i - 1, math.dist(route[i - 1], prompt), "prompt", prompt))
    end_heading = heading(route[-2], route[-1])
    level.add(prefabs.instance("route_terminal", "Destination", at(route[-1]), yaw_of(end_heading)))
    placed.append((len(route) - 2, math.dist(route[-2], route[-1]), "arrive", route[-1]))
    check_spacing(f"pick level {n}", route, placed)
    if not any(k == "stop" for k, _ in data["features"]):
        raise ValueError(f"pick level {n} has no bus stop")
    # The way the level is meant to be driven, kept with the level for designers and for the drive test.
    guide = level.add(Node("Route"))
    for k, p in enumerate(lane_path(route)):
        guide.add(Node(f"wp{k}", pos=at(p, 0.0)))
    start = Node(f"p{n}", pos=at(lane_point(route[0], heading(route[0], route[1])), BUS_HEIGHT),
                 rot=(0, yaw_of(heading(route[0], route[1])), 0))
    return level, start


def check_spacing(what, route, placed):
    """Features must leave room to react: 14 m between them, 25 m from a corner (prompts excepted)."""
    items = sorted(placed)
    for (s1, a1, k1, p1), (s2, a2, k2, p2) in zip(items, items[1:]):
        if s1 == s2 and a2 - a1 < 14:
            raise ValueError(f"{what}: {k1} at {p1} and {k2} at {p2} are only {a2 - a1:.0f} m apart")
    for seg, along, kind, p in placed:
        if kind in ("prompt", "arrive"):
            continue
        length = math.dist(route[seg], route[seg + 1])
        if seg > 0 and along < 25 or seg < len(route) - 2 and length - along < 25:
            raise ValueError(f"{what}: {kind} at {p} is too close to a corner")


# ---------------------------------------------------------------- parking levels

def smooth_path(points, radius):
    """The corridor's centre line with each corner rounded into an arc, sampled every metre."""
    samples = [points[0]]
    for i in range(1, len(points) - 1):
        prev, here, nxt = points[i - 1], points[i], points[i + 1]
        d_in, d_out = heading(prev, here), heading(here, nxt)
        turn = math.acos(max(-1.0, min(1.0, d_in[0] * d_out[0] + d_in[1] * d_out[1])))
        t = radius * math.tan(turn / 2)
        if t > math.dist(prev, here) / (1 if i == 1 else 2) or t > math.dist(here, nxt) / (1 if i == len(points) - 2 else 2):
            raise ValueError(f"corner {here}: a {radius} m turn does not fit between its neighbours")
        a = (here[0] - d_in[0] * t, here[1] - d_in[1] * t)
        line_to(samples, a)
        # Arc from a with heading d_in turning toward d_out.
        cross = d_in[0] * d_out[1] - d_in[1] * d_out[0]
        steps = max(2, int(radius * turn))
        h = math.atan2(d_in[1], d_in[0])
        sign = 1 if cross > 0 else -1
        centre = (a[0] + radius * math.cos(h + sign * math.pi / 2), a[1] + radius * math.sin(h + sign * math.pi / 2))
        for s in range(1, steps + 1):
            ang = h - sign * math.pi / 2 + sign * turn * s / steps
            samples.append((centre[0] + radius * math.cos(ang), centre[1] + radius * math.sin(ang)))
    line_to(samples, points[-1])
    return samples


def line_to(samples, target):
    start = samples[-1]
    length = math.dist(start, target)
    steps = max(1, int(length))
    for s in range(1, steps + 1):
        samples.append((start[0] + (target[0] - start[0]) * s / steps, start[1] + (target[1] - start[1]) * s / steps))


def parking_level(n, data, scene):
    ox, oz = levels.PARKING_ORIGIN
    level = Node(f"pr_level{n}", active=False, pos=(ox, 0, oz))
    path = data["path"]
    width = data["width"]
    samples = smooth_path(path, levels.CORRIDOR_TURN_RADIUS)
    entry_dir = heading(path[-2], path[-1])
    bay_centre = (path[-1][0] + entry_dir[0] * 7, path[-1][1] + entry_dir[1] * 7)
    level.add(prefabs.instance("route_parking_bay", "Bay", at(bay_centre), yaw_of(entry_dir)))

    cones = level.add(Node("Cones"))
    count = 0
    travelled = 0.0
    next_cone = 0.0
    placed = []
    for i in range(1, len(samples)):
        a, b = samples[i - 1], samples[i]
        travelled += math.dist(a, b)
        if travelled < next_cone:
            continue
        next_cone = travelled + 5.0
        d = heading(a, b)
        r = right_of(d)
        for side in (-1, 1):
            p = (b[0] + r[0] * side * width / 2, b[1] + r[1] * side * width / 2)
            # A cone on the inside of a bend must not stand in the corridor's other part.
            if any(math.dist(p, s) < width / 2 - 0.4 for s in samples[::2]):
                continue
            if any(math.dist(p, q) < 2.0 for q in placed):
                continue
            placed.append(p)
            count += 1
            cones.add(prefabs.instance("route_cone", f"Cone{count}", at(p), 0))
    # The bay's sides: parked buses where there are neighbours, cones otherwise; a jersey wall behind.
    r = right_of(entry_dir)
    for side in (-1, 1):
        offset = 7.6 * side
        centre = (bay_centre[0] + r[0] * offset, bay_centre[1] + r[1] * offset)
        if side in data["neighbours"]:
            level.add(prefabs.instance("route_parked_bus", f"Neighbour{'Left' if side < 0 else 'Right'}", at(centre),
                                       yaw_of(entry_dir)))
        else:
            for k in range(-6, 8, 4):
                p = (bay_centre[0] + r[0] * 3.6 * side + entry_dir[0] * k, bay_centre[1] + r[1] * 3.6 * side + entry_dir[1] * k)
                count += 1
                cones.add(prefabs.instance("route_cone", f"Cone{count}", at(p), 0))
    back = (bay_centre[0] + entry_dir[0] * 9.6, bay_centre[1] + entry_dir[1] * 9.6)
    level.add(prefabs.instance("route_jersey", "BackWall", at(back), yaw_of(entry_dir) + 90,
                               overrides=[{"type": "BoxCollider", "size": [0.6, 0.9, 8.0]},
                                          {"path": "Mesh", "type": "MeshRenderer", "size": [0.6, 0.9, 8.0]}]))
    level.add(prefabs.instance("route_attendant", "Attendant", at(data["attendant"]), 0))
    for p in placed:
        if math.dist(p, data["attendant"]) < 2:
            raise ValueError(f"parking level {n}: the attendant stands on a cone")
    guide = level.add(Node("Route"))
    for k, p in enumerate(samples[::3] + [bay_centre]):
        guide.add(Node(f"wp{k}", pos=at(p, 0.0)))
    start_dir = heading(path[0], path[1])
    start = Node(f"p{n}", pos=(ox + path[0][0], BUS_HEIGHT, oz + path[0][1]), rot=(0, yaw_of(start_dir), 0))
    return level, start


# ---------------------------------------------------------------- the bus

def bus_nodes(scene):
    start = levels.PICK_LEVELS[1]["route"]
    d = heading(start[0], start[1])
    bus = scene.keep("Bus", Node("Bus", tag="Player", pos=at(lane_point(start[0], d), BUS_HEIGHT), rot=(0, yaw_of(d), 0)))
    # The bus's one solid collider. It is tagged "backcube" so that traffic stops for the bus.
    bus.add(Node("Body", tag="backcube", comps=[box_collider((2.55, 2.5, 11.2), center=(0, 0.45, 0))]))

    # The two bus models (content/models, made by make_models.py) stand with their origin on the ground,
    # 2.1 m under model one's object and 2.6 m under model two's: the skin of `mat` paints model one.
    model1 = bus.add(Node("BusModel", pos=(0, 0.55, 0)))
    model1.add(Node("Shell", pos=(0, -2.1, 0), comps=[model_mesh("model_bus_city", "route_bus_body")]))
    model1.add(Node("RouteSign", pos=(-1.285, 0.65, -3.0), comps=[mesh("box", (0.04, 0.28, 1.6), "route_indicator")]))
    scene.keep("bus", model1)

    model2 = bus.add(Node("BusModel2", pos=(0, 1.05, 0), active=False))
    model2.add(Node("Shell", pos=(0, -2.6, 0), comps=[model_mesh("model_bus_coach", "route_bus2_body")]))
    model2.add(Node("RouteSign", pos=(-1.285, 1.2, -3.0), comps=[mesh("box", (0.04, 0.3, 1.6), "route_indicator")]))
    scene.keep("bus2", model2)

    bus.add(Node("Shadow", pos=(0, -1.49, 0), comps=[mesh("plane", (3.1, 0.02, 12.0), "route_shadow")]))
    wheels = bus.add(Node("Wheels"))
    wheel_nodes = []
    for name, x, z in (("FrontLeft", -1.05, -3.0), ("FrontRight", 1.05, -3.0), ("RearLeft", -1.05, 3.0),
                       ("RearRight", 1.05, 3.0)):
        w = wheels.add(Node(name, pos=(x, -1.05, z)))
        w.add(Node("Tyre", comps=[model_mesh("model_bus_wheel", "route_tyre")]))
        wheel_nodes.append(w)
    scene.keep("wheels", wheel_nodes)

    # The door slides open along the body at the front right; each press of the door button opens or
    # closes it.
    door = bus.add(Node("Door", pos=(1.3, 0.1, -4.3), comps=[model_mesh("model_bus_door", "route_door"),
                                                              animator("slide", (0, 0, 1), 1.25, 4.0, loop=True,
                                                                       ping_pong=True, enabled=False)]))
    scene.keep("door", door)

    # The driver's place (its model is in the bus's coordinates, on the ground under the cabin's object).
    cabin = bus.add(Node("Cabin", pos=(-0.65, 0.2, -4.3)))
    cabin.add(Node("Interior", pos=(0.65, -1.75, 4.3), comps=[model_mesh("model_bus_cabin", "route_dashboard")]))
    for i in range(5):
        wheel = cabin.add(Node(f"SteeringWheel{i + 1}", pos=(0, 0.15, -0.4), rot=(-55, 0, 0), active=False))
        wheel.add(Node("Rim", comps=[model_mesh("model_bus_steering_wheel", f"route_wheel_{i + 1}")]))
        scene.keep(f"steering{i + 1}", wheel)
    # The interior mirror over the windscreen: its plain glass shows while the mirror view is off.
    scene.keep("video_cube", cabin.add(Node("MirrorGlass", pos=(0.65, 0.78, -1.12), comps=[mesh("box", (0.42, 0.14, 0.03), "route_mirror")])))
    # A nodding toy on the dashboard that moves only while the bus is moving.
    toy = cabin.add(Node("DashboardToy", pos=(1.1, 0.04, -0.95), comps=[
        mesh("sphere", (0.12, 0.12, 0.12), "route_firework"), animator("bob", (0, 1, 0), 0.03, 0.6, loop=True, enabled=False)]))
    scene.keep("flip", toy)

    lights = bus.add(Node("Lights"))
    for side, x in (("Left", -1.2), ("Right", 1.2)):
        ind = lights.add(Node(f"Indicator{side}", active=False))
        ind.add(Node("Front", pos=(x, -0.7, -5.62), comps=[mesh("box", (0.25, 0.18, 0.04), "route_indicator")]))
        ind.add(Node("Rear", pos=(x, -0.7, 5.62), comps=[mesh("box", (0.25, 0.18, 0.04), "route_indicator")]))
        ind.add(Node("Lamp", pos=(x, -0.7, -5.8), comps=[light("point", (1.0, 0.6, 0.1, 1), 1.5, range_=4)]))
        scene.keep(f"{side.lower()}_ind_light", ind)
    head = lights.add(Node("Headlights", active=False))
    for side, x in (("Left", -0.9), ("Right", 0.9)):
        head.add(Node(f"Lamp{side}", pos=(x, -0.75, -5.62), comps=[mesh("box", (0.4, 0.25, 0.04), "route_headlamp")]))
    head.add(Node("Beam", pos=(0, -0.5, -5.8), rot=(-8, 0, 0), comps=[light("spot", (1, 0.97, 0.85, 1), 3.0, range_=45, spot=50)]))
    scene.keep("head_light", head)

    cams = bus.add(Node("Cameras"))
    eye = (0, 5.2, 15.5)
    scene.keep("rc_camera", cams.add(Node("ExteriorCamera", tag="MainCamera", pos=eye, rot=look_rotation(eye, (0, 1.0, -6)),
                                          comps=[camera(fov=60, far=300, depth=0)])))
    scene.keep("in_camera", cams.add(Node("InteriorCamera", tag="MainCamera", pos=(-0.65, 0.85, -4.05), rot=(-6, 0, 0),
                                          active=False, comps=[camera(fov=70, far=300, near=0.1, depth=1)])))
    door_eye = (6.5, 2.6, -1.0)
    scene.keep("door_camera", cams.add(Node("DoorCamera", tag="MainCamera", pos=door_eye,
                                            rot=look_rotation(door_eye, (1.3, 0.6, -4.3)), active=False,
                                            comps=[camera(fov=55, far=300, depth=2)])))
    last_eye = (9.0, 5.0, -17.0)
    scene.keep("last_camera", cams.add(Node("LastCamera", tag="MainCamera", pos=last_eye,
                                            rot=look_rotation(last_eye, (0, 0.5, 0)), active=False,
                                            comps=[camera(fov=55, far=300, depth=3)])))
    # The mirror view: a rear camera drawn into a strip at the top of the screen.
    scene.keep("cam_cube", cams.add(Node("MirrorCamera", pos=(0, 2.2, 5.7), rot=(-4, 180, 0), active=False,
                                         comps=[camera(fov=50, far=120, depth=10, viewport=(0.41, 0.84, 0.18, 0.14))])))

    # The engine, horn, indicators, door and wheels sound from where they are on the bus; the voice
    # prompts, clicks and jingles sound beside the listener.
    sounds = bus.add(Node("Sounds"))
    engine = sounds.add(Node("Engine", pos=(0, -0.5, 4.5), comps=[audio("route_snd_engine", loop=True, volume=0.6,
                                                                       spatial=True)]))
    spots = {"horn_sound": (0, -0.5, -5.8), "v_sound": (0, -1.2, 0), "door_sound": (1.3, -0.5, -4.5),
             "ind_sound": (0, 0, -5.0), "brake": (0, -1.2, 0)}
    scene.keep("engine_sound", engine)
    for key, clip in (("busstart", "route_snd_busstart"), ("turnleft_sound", "route_snd_turnleft"),
                      ("turnright_sound", "route_snd_turnright"), ("beep_sound", "route_snd_beep"),
                      ("button_click", "route_snd_click"), ("anu", "route_snd_announcement"),
                      ("horn_sound", "route_snd_horn"), ("please", "route_snd_please"), ("chair_sound", "route_snd_chair"),
                      ("brake", "route_snd_brake"), ("toll_door", "route_snd_toll_gate"), ("v_sound", "route_snd_rumble")):
        loop = key in ("beep_sound", "horn_sound")
        scene.keep(key, sounds.add(Node(key, pos=spots.get(key), comps=[audio(clip, loop=loop, spatial=key in spots)])))
    # Sound objects: each plays while it is shown.
    for key, clip, loop in (("door_sound", "route_snd_door", False), ("gear_sound", "route_snd_gear", False),
                            ("arrive_sound", "route_snd_arrive", False), ("ind_sound", "route_snd_indicator", True),
                            ("drive_safe_sound", "route_snd_drive_safe", False),
                            ("please_door_sound", "route_snd_please_door", False), ("alarm_sound", "route_snd_alarm", True),
                            ("reverse_sound", "route_snd_reverse", True), ("parkingend_sound", "route_snd_parkingend", False),
                            ("seat_belt_sound", "route_snd_seatbelt", True)):
        scene.keep(key, sounds.add(Node(key, pos=spots.get(key), active=False,
                                        comps=[audio(clip, loop=loop, awake=True, spatial=key in spots)])))

    # Passengers walking from the kerb into the front door while the bus boards at a stop: each walks
    # once, in turn, and ends inside the bus, out of sight, well before the 15 s of boarding are over.
    boarding = bus.add(Node("Boarding", pos=(3.2, -1.55, -4.3), active=False))
    for i, (x, z, material) in enumerate([(2.6, -0.3, "route_passenger_a"), (4.0, 0.4, "route_passenger_b"),
                                          (5.4, -0.2, "route_passenger_c")]):
        person = boarding.add(Node(f"Passenger{i + 1}", pos=(x, 0, z), comps=[
            animator("slide", (-1, 0, 0), x + 2.4, 3.5 + 2.5 * i)]))
        person.add(Node("Body", pos=(0, 0.8, 0), comps=[mesh("cylinder", (0.5, 1.6, 0.5), material)]))
        person.add(Node("Head", pos=(0, 1.8, 0), comps=[mesh("sphere", (0.4, 0.4, 0.4), "route_skin_tone")]))
    scene.keep("way_p", boarding)

    fireworks = bus.add(Node("Fireworks", pos=(0, 8, 0), active=False))
    for i in range(6):
        ang = i * math.pi / 3
        fireworks.add(Node(f"Burst{i + 1}", pos=(math.cos(ang) * 5, i % 2 * 3, math.sin(ang) * 5), comps=[
            mesh("sphere", (1.2, 1.2, 1.2), "route_firework"), animator("bob", (0, 1, 0), 2.5, 1.2 + 0.2 * i, loop=True)]))
    scene.keep("fire_works", fireworks)
    sparkles = bus.add(Node("Sparkles", pos=(0, 4, 0), active=False))
    for i in range(8):
        ang = i * math.pi / 4
        sparkles.add(Node(f"Sparkle{i + 1}", pos=(math.cos(ang) * 3, 0, math.sin(ang) * 6), comps=[
            mesh("sphere", (0.5, 0.5, 0.5), "route_sparkle"), animator("bob", (0, 1, 0), 1.0, 0.8 + 0.1 * i, loop=True)]))
    scene.keep("particals", sparkles)
    return bus


# ---------------------------------------------------------------- the screens

WHITE = (1, 1, 1, 1)


def ui(name, anchor, pos, size, comps=(), active=True, pivot=None, children=(), turn=0.0):
    # `turn` rotates the element on the screen, counter-clockwise in degrees.
    return Node(name, active=active, rot=(0, 0, turn), comps=[rect(anchor, pos, size, pivot)] + list(comps),
                children=children)


def make_ui(name, comps, children=(), active=True, turn=0.0):
    # The shared HUD builders' way of making an object (tools/content/hud.py).
    return Node(name, active=active, rot=(0, 0, turn) if turn else None, comps=comps, children=children)


def hint_arrow(name, anchor, pos):
    # A bobbing arrow pointing down at the control it hints at.
    return ui(name, anchor, pos, (80, 70), [image("route_ui_arrow"), animator("bob", (0, 1, 0), 12, 1.0, loop=True)],
              active=False, turn=-90)


def labelled_button(name, anchor, pos, size, label, sprite, clicks=(), active=True, presses=(), releases=(),
                    interactable=True, font=22, extra=()):
    ink = hud.ink_on(assets.SPRITES[sprite]["color"])
    return ui(name, anchor, pos, size, active=active, comps=[
        image(sprite), text(label, font, ink), button(clicks, presses, releases, interactable)] + list(extra))


def cover(name, label):
    panel = Node(name, active=False, comps=[rect(stretch=True), image("route_ui_cover", (0, 0, 0, 0.88)), button()])
    panel.add(ui("Text", (0.5, 0.5), (0, 0), (900, 80), [text(label, 40)]))
    panel.add(ui("Spinner", (0.5, 0.5), (0, -90), (70, 70), [image("route_ui_ring"), {"type": "Rotation"}]))
    return panel


def panel(name, title, buttons, extra_children=(), comps=()):
    p = Node(name, active=False, comps=[rect(stretch=True), image("route_ui_cover", (0, 0, 0, 0.6))] + list(comps))
    box = p.add(ui("Box", (0.5, 0.5), (0, 0), (640, 460), [image("route_ui_panel")]))
    box.add(ui("Title", (0.5, 1), (0, -60), (600, 70), [text(title, 44, (1, 0.85, 0.15, 1))]))
    for c in extra_children:
        box.add(c)
    x0 = -(len(buttons) - 1) * 100
    for i, (bname, label, sprite, binding) in enumerate(buttons):
        box.add(labelled_button(bname, (0.5, 0), (x0 + i * 200, 80), (180, 80), label, sprite, [binding]))
    return p


def drive_canvas(scene, G):
    canvs = Node("DriveCanvas", comps=[canvas(0), rect(stretch=True)])
    scene.keep("canvs", canvs)
    bl, br, tl, tr, bc, tc = (0, 0), (1, 0), (0, 1), (1, 1), (0.5, 0), (0.5, 1)

    # Steering: the wheel for the wheel scheme, two buttons for the button scheme.
    scene.keep("ui_wheel", canvs.add(ui("SteeringWheel", bl, (170, 150), (240, 240), [
        image("route_ui_wheel"), button(), {"type": "SteeringWheel"}])))
    scene.keep("ui_left", canvs.add(labelled_button("SteerLeft", bl, (70, 320), (110, 100), "<", "route_ui_round",
                                                    font=44, extra=[{"type": "SteerButton", "direction": -1}])))
    scene.keep("ui_right", canvs.add(labelled_button("SteerRight", bl, (200, 320), (110, 100), ">", "route_ui_round",
                                                     font=44, extra=[{"type": "SteerButton", "direction": 1}])))
    # Pedals: the brake pedal also sounds the brakes when pressed at speed.
    gas = canvs.add(labelled_button("GasPedal", br, (-90, 140), (120, 210), "GAS", "route_ui_pedal",
                                    extra=[{"type": "PedalButton"}]))
    scene.keep("gas", gas)
    scene.keep("brake_pedal", canvs.add(labelled_button("BrakePedal", br, (-235, 115), (120, 160), "BRAKE", "route_ui_pedal",
                                                        presses=[bind(G, "gameplay", "breek")],
                                                        extra=[{"type": "PedalButton"}])))
    scene.keep("handbreak", canvs.add(ui("ReverseLamp", br, (-90, 140), (120, 210), [
        image("route_ui_button_red"), text("REVERSE\n\nhold W\nor BRAKE", 18)], active=False)))
    drive_gear = canvs.add(labelled_button("DriveGear", br, (-385, 210), (90, 90), "D", "route_ui_round",
                                           [bind(G, "gameplay", "upp")], font=36))
    scene.keep("up_ring", drive_gear.add(ui("Ring", (0.5, 0.5), (0, 0), (104, 104), [image("route_ui_ring", (1, 0.85, 0.1, 0.6))])))
    reverse_gear = canvs.add(labelled_button("ReverseGear", br, (-385, 100), (90, 90), "R", "route_ui_round",
                                             [bind(G, "gameplay", "downn")], font=36))
    scene.keep("down_ring", reverse_gear.add(ui("Ring", (0.5, 0.5), (0, 0), (104, 104),
                                                [image("route_ui_ring", (1, 0.85, 0.1, 0.6))], active=False)))
    # Engine start and stop share a place; the hint arrow points at the start button.
    scene.keep("start_button", canvs.add(ui("EngineStart", bc, (0, 95), (140, 140), [
        image("route_ui_start"), button([bind(G, "gameplay", "startbus")])])))
    scene.keep("start_button2", canvs.add(ui("EngineStop", bc, (0, 95), (140, 140), [
        image("route_ui_stop"), button([bind(G, "gameplay", "startbus")])], active=False)))
    scene.keep("arrow_start", canvs.add(hint_arrow("StartHint", bc, (0, 215))))
    # The belt sits above the gear buttons: beside the engine button it would cover the reverse gear on
    # a narrower window.
    scene.keep("seat_belt_button", canvs.add(ui("SeatBelt", br, (-385, 320), (100, 100), [
        image("route_ui_belt"), button([bind(G, "gameplay", "seat")])], active=False)))
    # The door button stays locked in pick mode until the first bus stop.
    door_button = canvs.add(labelled_button("DoorButton", bc, (-170, 90), (120, 100), "DOOR", "route_ui_button_yellow",
                                            [bind(G, "gameplay", "dooranimation")]))
    scene.keep("door_button", door_button)
    scene.keep("arrow_door", canvs.add(hint_arrow("DoorHint", bc, (-170, 205))))
    scene.keep("arrow_door1", canvs.add(ui("BoardingHint", tc, (0, -320), (520, 60), [
        image("route_ui_panel"), text("Passengers are boarding...", 28)], active=False)))
    scene.keep("arrow_door2", canvs.add(hint_arrow("DriveOnHint", br, (-90, 305))))

    # Top left, under the banner: the map and its switch; below them two rows of cabin buttons (horn and
    # indicators, announcement and headlights), above the steering wheel even in a wide, low window.
    canvs.add(labelled_button("Horn", tl, (60, -245), (100, 60), "HORN", "route_ui_button", font=18,
                              presses=[bind(G, "gameplay", "horndown")], releases=[bind(G, "gameplay", "hornup")]))
    canvs.add(labelled_button("LeftIndicator", tl, (155, -245), (70, 60), "<<", "route_ui_button",
                              [bind(G, "gameplay", "leftind")], font=28))
    canvs.add(labelled_button("RightIndicator", tl, (235, -245), (70, 60), ">>", "route_ui_button",
                              [bind(G, "gameplay", "rightind")], font=28))
    canvs.add(labelled_button("Announcement", tl, (60, -315), (100, 60), "ANNOUNCE", "route_ui_button",
                              [bind(G, "gameplay", "annucement")], font=16))
    canvs.add(labelled_button("Headlights", tl, (170, -315), (100, 60), "LIGHTS", "route_ui_button",
                              [bind(G, "gameplay", "headlights")], font=18))
    streets = [((x0, z), (x1, z)) for z, (x0, x1) in levels.EW_STREETS.items()]
    streets += [((x, z0), (x, z1)) for x, (z0, z1) in levels.NS_STREETS.items()]
    scene.keep("map_panel", canvs.add(hud.map_panel(make_ui, tl, (120, -130), (220, 140), streets, prefabs.ROAD_WIDTH,
                                                    "route_ui_panel")))
    canvs.add(hud.map_button(make_ui, tl, (272, -90), "route_ui_button_blue", bind(canvs, "RouteGuide", "togglemap")))

    # Route guidance: the cue under the mirror's picture, the turn prompt below it.
    box, cue, label = hud.guide_box(make_ui, tc, (0, -190), "route_ui_panel", "route_ui_arrow")
    canvs.add(box)
    scene.keep("guide_cue", cue)
    scene.keep("guide_text", label)
    prompt, prompt_label = hud.prompt_box(make_ui, tc, (0, -255), "route_ui_button_yellow")
    scene.keep("guide_prompt", canvs.add(prompt))
    scene.keep("guide_prompt_text", prompt_label)

    # Right column: pause, camera, control type, respawn, mirror (the mirror only in the cabin view).
    canvs.add(labelled_button("PauseButton", tr, (-55, -45), (80, 64), "II", "route_ui_button", [bind(G, "gameplay", "pause")], font=30))
    scene.keep("cam_bt", canvs.add(labelled_button("CameraButton", tr, (-55, -117), (80, 64), "CAM", "route_ui_button_blue",
                                                   [bind(G, "gameplay", "rewardedadforcamerachange")], font=18)))
    canvs.add(labelled_button("ControlButton", tr, (-55, -189), (80, 64), "CTRL", "route_ui_button_blue",
                              [bind(G, "gameplay", "rewardedadforcontrolchange")], font=18))
    scene.keep("born_bt", canvs.add(labelled_button("RespawnButton", tr, (-55, -261), (80, 64), "RESET", "route_ui_button",
                                                    [bind(G, "gameplay", "re_born")], font=16)))
    scene.keep("mirror_button", canvs.add(labelled_button("MirrorButton", tr, (-55, -333), (80, 64), "MIRROR", "route_ui_button",
                                                          [bind(G, "gameplay", "mirror")], font=14, active=False)))

    # Top, right of the banner and left of the mirror's picture: level number, parking chances, the
    # parking-mode badge; the clock (cabin view only) sits under the speedometer.
    canvs.add(ui("LevelBadge", tl, (390, -35), (110, 50), [image("route_ui_panel")], children=[
        scene.keep("levelno_txt", ui("Number", (0.5, 0.5), (0, 0), (100, 46), [text("1", 30)]))]))
    scene.keep("time_txt", canvs.add(ui("Clock", tr, (-210, -214), (190, 40), [text("", 24, enabled=False)])))
    chances = canvs.add(ui("Chances", tl, (390, -95), (110, 50), [image("route_ui_panel")], active=False))
    chances.add(ui("Heart", (0, 0.5), (28, 0), (40, 40), [image("route_ui_heart")]))
    scene.keep("fail_txt", chances.add(ui("Count", (0.5, 0.5), (22, 0), (56, 46), [text("3", 30)])))
    scene.keep("chance_img", chances)
    scene.keep("parking_m", canvs.add(ui("ParkingBadge", tl, (390, -148), (130, 36), [
        image("route_ui_button_yellow"), text("PARKING", 20, (0.1, 0.1, 0.1, 1))])))

    # Dashboard: speedometer with its needle, the rolling lamp, the indicator lamps.
    dial = canvs.add(ui("Speedometer", tr, (-210, -105), (170, 170), [image("route_ui_dial")]))
    scales = [dial.add(hud.dial_scale(make_ui, "kmh", 82, "route_ui_tick")),
              dial.add(hud.dial_scale(make_ui, "mph", 82, "route_ui_tick", active=False))]
    scene.keep("speed_scales", scales)
    # The speedometer turns the needle's pivot clockwise from zero; the hand on it is drawn from the dial's
    # lower left, so 0 km/h sits at the start of the scale.
    needle = dial.add(ui("Needle", (0.5, 0.5), (0, 0), (10, 10)))
    needle.add(ui("Hand", (0.5, 0.5), (0, 0), (8, 72), [image("route_ui_needle")], pivot=(0.5, 0.06), turn=130))
    scene.keep("needle", needle)
    scene.keep("speedometer", dial)
    scene.keep("speed_readout", dial.add(hud.speed_readout(make_ui)))
    scene.keep("green", dial.add(ui("RollingLamp", (0.5, 0.5), (0, -22), (20, 20), [image("route_ui_lamp_green")], active=False)))
    # The indicator lamps point their way: the arrow shape points right, the left lamp is turned round.
    scene.keep("lft_ind_light", dial.add(ui("LeftLamp", (0, 1), (0, 0), (34, 28), [image("route_ui_lamp_orange")],
                                            active=False, turn=180)))
    scene.keep("rght_ind_light", dial.add(ui("RightLamp", (1, 1), (0, 0), (34, 28), [image("route_ui_lamp_orange")],
                                             active=False)))
    return canvs


def panels_canvas(scene, G, T):
    panels = Node("PanelsCanvas", comps=[canvas(10), rect(stretch=True)])
    home = ("Home", "MENU", "route_ui_button_red", bind(G, "gameplay", "gametomain"))
    again = ("Restart", "RETRY", "route_ui_button_blue", bind(G, "gameplay", "restart"))

    def coins_line():
        # The coin balance, which the panel's reward raises by 500 when the panel shows.
        return ui("Coins", (0.5, 0.5), (20, 10), (260, 60), [text("0", 34)], children=[
            ui("Icon", (0, 0.5), (-20, 0), (52, 52), [image("route_ui_coin")])])

    pause = panels.add(panel("PausePanel", "PAUSED", [
        ("Resume", "PLAY", "route_ui_button_green", bind(G, "gameplay", "resume")), again, home],
        extra_children=[
            labelled_button("MoreGames", (0.5, 0.5), (-110, 20), (200, 60), "MORE GAMES", "route_ui_button",
                            [bind(G, "gameplay", "GameAdButton")], font=20),
            labelled_button("MoreGames2", (0.5, 0.5), (110, 20), (200, 60), "NEW GAME", "route_ui_button",
                            [bind(G, "gameplay", "GameAdButton2")], font=20)]))
    scene.keep("pausepanel", pause)

    # The completion panels carry the markers that store the unlock flags, and a reward of coins.
    pick = panels.add(panel("PickCompletePanel", "ROUTE COMPLETE", [
        ("Next", "NEXT", "route_ui_button_green", bind(G, "gameplay", "pk_nxtlevel")), again, home],
        extra_children=[coins_line()], comps=[{"type": "pickcomplete"}]))
    pick.comps.append({"type": "reward", "txt": pick.child("Box").child("Coins")})
    scene.keep("pk_cmpltpanel", pick)
    park = panels.add(panel("ParkingCompletePanel", "PARKED!", [
        ("Next", "NEXT", "route_ui_button_green", bind(G, "gameplay", "pr_nxtlevel")), again, home],
        extra_children=[coins_line()], comps=[{"type": "parkingcomplete"}]))
    park.comps.append({"type": "reward", "txt": park.child("Box").child("Coins")})
    scene.keep("pr_cmpltpanel", park)
    scene.keep("pr_failpanel", panels.add(panel("ParkingFailPanel", "LEVEL FAILED", [again, home], extra_children=[
        ui("Reason", (0.5, 0.5), (0, 20), (560, 60), [text("No chances left", 30)])])))

    toll = panels.add(Node("TollPanel", active=False, comps=[rect(stretch=True), image("route_ui_cover", (0, 0, 0, 0.55))]))
    box = toll.add(ui("Box", (0.5, 0.5), (0, 0), (600, 380), [image("route_ui_panel")]))
    box.add(ui("Title", (0.5, 1), (0, -55), (560, 60), [text("TOLL PLAZA", 42, (1, 0.85, 0.15, 1))]))
    scene.keep("ad_txt", box.add(ui("Price", (0.5, 0.5), (0, 30), (560, 60), [text("Pay 100 coins to open the gate", 28)])))
    scene.keep("cash_txt", box.add(ui("NotEnough", (0.5, 0.5), (0, 30), (560, 60),
                                      [text("Not enough coins!", 30, (1, 0.3, 0.25, 1))], active=False)))
    box.add(labelled_button("Pay", (0.5, 0), (0, 75), (220, 80), "PAY 100", "route_ui_button_green",
                            [bind(T, "toool", "coin")], font=28))
    scene.keep("tool_panel", toll)
    return panels


def covers_canvas(scene):
    covers = Node("CoversCanvas", comps=[canvas(20), rect(stretch=True)])
    scene.keep("AdvertisingPanel", covers.add(cover("AdvertisingPanel", "Advertisement")))
    scene.keep("advertisementpanel", covers.add(cover("TollAdPanel", "Advertisement")))
    scene.keep("adloadingpanel", covers.add(cover("CrossingAdPanel", "Advertisement")))
    scene.keep("NextButtonLoading", covers.add(cover("NextButtonLoading", "Loading...")))
    return covers


# ---------------------------------------------------------------- the scene

def build():
    rng = random.Random(5)
    scene = Scene()
    bus = bus_nodes(scene)
    scene.root(bus)

    ground, walls = ground_nodes()
    world = scene.root(Node("World"))
    for n in (ground, walls, street_nodes()):
        world.add(n)
    sun = world.add(Node("Sun", pos=(0, 200, 0), rot=(-50, -30, 0), comps=[light("directional", (1, 0.96, 0.88, 1), 1.1)]))
    scene.keep("d_light", sun)
    scene.keep("city", world.add(city_nodes(rng)))
    scene.keep("new_env", world.add(suburb_nodes(rng)))
    scene.keep("m_env", world.add(countryside_nodes(rng)))
    scene.keep("mountains", world.add(mountains_node()))
    scene.keep("car2", world.add(parked_cars_node(rng)))
    world.add(railway_nodes(scene))
    ends, points = road_end_nodes(scene)
    world.add(ends)
    world.add(parking_lot_nodes(scene))
    stop_marker = world.add(Node("StopAhead", pos=at(levels.STOP_MARKER), active=False))
    stop_marker.add(Node("Pole", pos=(0, 1.8, 0), comps=[mesh("cylinder", (0.18, 3.6, 0.18), "route_pole")]))
    stop_marker.add(Node("Board", pos=(0, 3.6, 0), comps=[mesh("box", (1.6, 1.0, 0.08), "route_sign"), {"type": "CameraFacing"}]))
    scene.keep("stooop", stop_marker)

    trafic, motor, motor2, mountain = traffic_nodes(scene)
    scene.keep("trafic", scene.root(trafic))
    scene.keep("motor_cars", scene.root(motor))
    scene.keep("motor_cars2", scene.root(motor2))
    scene.keep("mountain_trafic", scene.root(mountain))

    levels_root = scene.root(Node("Levels"))
    pick_positions = scene.root(Node("PickPositions"))
    parking_positions = scene.root(Node("ParkingPositions"))
    pick_positions.add(Node("p0", pos=bus.pos, rot=bus.rot))
    parking_positions.add(Node("p0", pos=(levels.PARKING_ORIGIN[0], BUS_HEIGHT, levels.PARKING_ORIGIN[1] + 60)))
    for n, data in sorted(levels.PICK_LEVELS.items()):
        level, start = pick_level(n, data, scene)
        scene.keep(f"pk_level{n}", levels_root.add(level))
        pick_positions.add(start)
    for n, data in sorted(levels.PARKING_LEVELS.items()):
        level, start = parking_level(n, data, scene)
        scene.keep(f"pr_level{n}", levels_root.add(level))
        parking_positions.add(start)
    scene.root(points)

    G = bus  # the object carrying the route scripts, for button bindings
    scene.root(drive_canvas(scene, G))
    scene.root(panels_canvas(scene, G, bus))
    scene.root(covers_canvas(scene))

    wire_bus(scene, bus, pick_positions, parking_positions)
    return scene


def wire_bus(scene, bus, pick_positions, parking_positions):
    s = scene
    vc = {
        "type": "VehicleController",
        "gasPedal": s["gas"], "brakePedal": s["brake_pedal"], "steeringWheel": s["ui_wheel"],
        "steerLeft": s["ui_left"], "steerRight": s["ui_right"], "engineSound": s["engine_sound"],
        "settings": assets.VEHICLE_SETTINGS, "wheelModels": s["wheels"],
        "minEngineSoundPitch": 0.75, "maxEngineSoundPitch": 1.75, "minEngineSoundVolume": 1.143,
        "maxEngineSoundVolume": 0.306,
    }
    g = {"type": "gameplay"}
    for key in ("strt", "geaar", "carspeed", "pitch_high", "pitch_low", "sound_high", "sound_low", "rr", "trb"):
        g[key] = bus
    g["b1"] = s["gas"]
    g["b2"] = s["brake_pedal"]
    g["rcc"] = assets.VEHICLE_SETTINGS
    for key in ("busstart", "turnleft_sound", "turnright_sound", "beep_sound", "button_click", "anu", "horn_sound",
                "please", "chair_sound", "brake", "door_sound", "gear_sound", "arrive_sound", "ind_sound",
                "drive_safe_sound", "please_door_sound", "alarm_sound", "reverse_sound", "parkingend_sound",
                "seat_belt_sound", "left_ind_light", "right_ind_light", "lft_ind_light", "rght_ind_light", "head_light",
                "start_button", "start_button2", "door_button", "seat_belt_button", "mirror_button", "handbreak", "gas",
                "up_ring", "down_ring", "green", "canvs", "chance_img", "parking_m", "fail_txt", "levelno_txt", "time_txt",
                "arrow_start", "arrow_door", "arrow_door1", "arrow_door2", "NextButtonLoading", "AdvertisingPanel",
                "rc_camera", "in_camera", "door_camera", "last_camera", "cam_cube", "video_cube", "pausepanel",
                "pk_cmpltpanel", "pr_failpanel", "pr_cmpltpanel", "city", "m_env", "new_env", "car2", "motor_cars",
                "motor_cars2", "floor_cube", "mountain_trafic", "stooop", "way_p", "particals", "fire_works", "bus", "bus2",
                "re"):
        g[key] = s[key]
    g["Door_Buttonnn"] = s["door_button"]
    g["bt"] = s["gas"]
    g["cam_bt"] = s["cam_bt"]
    g["born_bt"] = s["born_bt"]
    # The two cameras whose view distance the levels set: the exterior and the cabin camera.
    g["camm"] = s["rc_camera"]
    g["cammm"] = s["in_camera"]
    for n in range(1, 11):
        g[f"pk_level{n}"] = s[f"pk_level{n}"]
        g[f"pr_level{n}"] = s[f"pr_level{n}"]
    g["PickPositions"] = [None] + pick_positions.children[1:]
    g["ParkingPositions"] = [None] + parking_positions.children[1:]
    g["myplayer"] = bus
    g["mat"] = "route_bus_body"
    for i in range(1, 5):
        g[f"texture{i}"] = f"route_skin{i}"
        g[f"ftexture{i}"] = f"route_park_tex{i}"
    g["floor_mat"] = "route_parking_floor"
    for i in range(1, 6):
        g[f"steering{i}"] = s[f"steering{i}"]
    g["anim"] = s["door"]
    g["flip"] = s["flip"]
    for i in range(1, 13):
        g[f"sp{i}"] = s[f"sp{i}"]
    g["stp"] = s["Cars/Car1"]

    # The toll table: which level's gate each barrier stands in.
    barrier_of_level = {1: 4, 2: 1, 3: 3, 4: 2, 5: 5, 6: 6, 7: 7, 8: 8, 9: 9}
    t = {"type": "toool"}
    for level, barrier in barrier_of_level.items():
        t[f"tool_ani{barrier}"] = s[f"toll{level}"].sub("Barrier")
    t.update({"cash_txt": s["cash_txt"], "ad_txt": s["ad_txt"], "door_sound": s["toll_door"],
              "tool_panel": s["tool_panel"], "advertisementpanel": s["advertisementpanel"]})
    tr = {"type": "train", "traain": s["traain"], "t_sound": s["t_sound"], "green_light": s["green_light"],
          "red_light": s["red_light"], "m_env": s["m_env"], "stp_8": s["stp_8"], "adloadingpanel": s["adloadingpanel"],
          "b1": s["b1"], "b2": s["b2"]}
    w = {"type": "whel", "v_sound": s["v_sound"]}
    bus.comps = [rigidbody(12000, drag=0.05, angularDrag=0.3, centerOfMass=[0, -0.6, 0], friction=0.8), vc, g, tr, w, t]

    # The sky chooser and the speedometer sit on their own objects.
    sky = Node("SkyChooser", comps=[{"type": "spoin", "skybox1": ["route_sky_night", "route_sky_day", "route_sky_parking",
                                                                  "route_sky_dusk"],
                                     "d_light": s["d_light"], "city": s["city"], "mountains": s["mountains"],
                                     "trafic": s["trafic"]}])
    scene.roots.insert(1, sky)
    s["speedometer"].comps.append({"type": "spd", "KMHNeedle": s["needle"], "activePlayerVehicle": bus,
                                   "u": assets.VEHICLE_SETTINGS})
    s["speedometer"].comps.append(hud.readout_script(bus, assets.VEHICLE_SETTINGS, s["speed_readout"], s["speed_scales"]))
    # Route guidance follows the level shown, pick or parking.
    guided = [s[f"pk_level{n}"] for n in range(1, 11)] + [s[f"pr_level{n}"] for n in range(1, 11)]
    s["canvs"].comps.append(hud.guide_script(guided, bus, s["guide_cue"], s["guide_text"], s["guide_prompt"],
                                             s["guide_prompt_text"], s["map_panel"]))


def check_assets(node_values, known):
    missing = set()

    def walk(v):
        if isinstance(v, str) and v.startswith("route_") and v not in known:
            missing.add(v)
        elif isinstance(v, dict):
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(node_values)
    if missing:
        raise ValueError("unknown assets: " + ", ".join(sorted(missing)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", type=Path, default=REPO / "content", help="content folder to write into")
    args = parser.parse_args()

    known = assets.names() | set(prefabs.PREFABS) | make_models.asset_names()
    for name, make in prefabs.PREFABS.items():
        root = make()
        data = Writer(prefab_root=root).obj(root)
        check_assets(data, known)
        (args.content / "prefabs").mkdir(parents=True, exist_ok=True)
        (args.content / "prefabs" / f"{name}.json").write_text(dumps(data))

    scene = build()
    writer = Writer()
    data = {"render": {"sky": "route_sky_day", "ambient": 1.2, "fog": [0.62, 0.72, 0.85, 1]},
            "objects": [writer.obj(r) for r in scene.roots]}
    check_assets(data, known)
    (args.content / "scenes").mkdir(parents=True, exist_ok=True)
    (args.content / "scenes" / "gameplay.json").write_text(dumps(data))
    (args.content / "assets").mkdir(parents=True, exist_ok=True)
    (args.content / "assets" / "route.json").write_text(dumps(assets.asset_list()))
    count = sum(1 for r in scene.roots for _ in r.walk())
    print(f"gameplay.json: {count} objects, {len(prefabs.PREFABS)} prefabs")


if __name__ == "__main__":
    main()
