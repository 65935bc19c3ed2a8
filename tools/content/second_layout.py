"""The second scene's city plan, shared by its scene generator (make_second_scene.py) and the model maker
(make_models.py), which builds the streets' markings and the office blocks from it.

The city is a grid: four avenues running north (-Z), three cross streets running east-west, all of them
14 m wide with a pavement on each side. Office blocks stand in rows along the avenues.
"""

AVENUES = [0.0, 100.0, 200.0, 300.0]  # x of the four avenues (A to D), running north-south
STREETS = [0.0, -400.0, -800.0]  # z of the three cross streets, running east-west
NORTH_END, SOUTH_END = -860.0, 60.0
WEST_END, EAST_END = -60.0, 360.0
ROAD_WIDTH = 14.0
SIDEWALK_WIDTH = 3.0
SIDEWALK_HEIGHT = 0.15
GROUND_CENTRE, GROUND_SIZE = (150.0, -400.0), 1400.0  # the grass, square around the city

# The office blocks, a few shapes and heights: (model name, width across the avenue (x), length along it
# (z), height, wall colour, glass colour, window style of make_models.building_faces). The scene gives
# each plot the block of its length whose height is nearest to the plot's.
OFFICES = [
    ("second_office_low", 14, 14, 12, (0.66, 0.38, 0.28), (0.2, 0.24, 0.3), "punched"),
    ("second_office_low_long", 14, 21, 12, (0.9, 0.88, 0.82), (0.26, 0.34, 0.42), "ribbon"),
    ("second_office_mid", 14, 14, 21, (0.78, 0.72, 0.62), (0.24, 0.3, 0.38), "punched"),
    ("second_office_mid_long", 14, 21, 21, (0.6, 0.64, 0.7), (0.17, 0.25, 0.37), "grid"),
    ("second_office_high", 14, 14, 30, (0.86, 0.84, 0.78), (0.22, 0.32, 0.44), "ribbon"),
    ("second_office_high_long", 14, 21, 30, (0.8, 0.7, 0.56), (0.24, 0.3, 0.38), "stepped"),
    ("second_office_tower", 14, 14, 38, (0.5, 0.58, 0.62), (0.2, 0.36, 0.48), "grid"),
    ("second_office_tower_long", 14, 21, 38, (0.72, 0.52, 0.4), (0.2, 0.22, 0.28), "punched"),
]


def office_for(length, height):
    """The office block for a plot `length` metres along the avenue whose building stood `height` high."""
    fitting = [o for o in OFFICES if abs(o[2] - length) < 0.5]
    if not fitting:
        raise ValueError(f"no office block {length} m long (the blocks are {sorted({o[2] for o in OFFICES})} m)")
    return min(fitting, key=lambda o: abs(o[3] - height))


def street_lines():
    """Every avenue and street as (axis, fixed coordinate, from, to, crossings): `axis` is the one it runs
    along ("z" for the avenues), crossings are where the others cross it, along it."""
    out = [("z", x, NORTH_END, SOUTH_END, sorted(STREETS)) for x in AVENUES]
    out += [("x", z, WEST_END, EAST_END, sorted(AVENUES)) for z in STREETS]
    return out


LAMP_SPACING = 80.0
LAMP_BACK = 1.6  # how far behind the kerb a lamp's pole stands (its arm reaches 2.2 m toward the road)


def lamp_spots():
    """The street lamps on the east pavement of each avenue, every 80 m from its south end and none at a
    junction, as (avenue index, number along it from 1, pole x, z)."""
    spots = []
    for ai, x in enumerate(AVENUES):
        z, k = SOUTH_END - 20, 0
        while z > NORTH_END:
            if not any(abs(z - s) < 12 for s in STREETS):
                k += 1
                spots.append((ai, k, x + ROAD_WIDTH / 2 + LAMP_BACK, z))
            z -= LAMP_SPACING
    return spots


def paved_strips():
    """The ground each avenue and street covers with its asphalt and pavements, as (x0, x1, z0, z1)."""
    reach = ROAD_WIDTH / 2 + SIDEWALK_WIDTH
    strips = [(x - reach, x + reach, NORTH_END, SOUTH_END) for x in AVENUES]
    strips += [(WEST_END, EAST_END, z - reach, z + reach) for z in STREETS]
    return strips


def grass_rectangles(under=0.25):
    """The grass as rectangles (x0, x1, z0, z1) that cover the ground but not the paved strips, reaching
    `under` metres under their edges (so that no crack between the grass and a kerb shows the sky): the
    cells of the grid of every strip's edges, those outside the strips merged into runs along X and then
    runs of equal rows along Z."""
    half = GROUND_SIZE / 2
    gx0, gx1 = GROUND_CENTRE[0] - half, GROUND_CENTRE[0] + half
    gz0, gz1 = GROUND_CENTRE[1] - half, GROUND_CENTRE[1] + half
    strips = [(x0 + under, x1 - under, z0 + under, z1 - under) for x0, x1, z0, z1 in paved_strips()]
    xs = sorted({gx0, gx1} | {v for s in strips for v in s[:2]})
    zs = sorted({gz0, gz1} | {v for s in strips for v in s[2:]})

    def paved(x, z):
        return any(s[0] <= x <= s[1] and s[2] <= z <= s[3] for s in strips)

    rows = []  # per row of cells: (z0, z1, runs of grass along X)
    for z0, z1 in zip(zs, zs[1:]):
        runs, start = [], None
        for x0, x1 in zip(xs, xs[1:]):
            grass = not paved((x0 + x1) / 2, (z0 + z1) / 2)
            if grass and start is None:
                start = x0
            if not grass and start is not None:
                runs.append((start, x0))
                start = None
        if start is not None:
            runs.append((start, xs[-1]))
        rows.append((z0, z1, runs))
    out, open_runs = [], {}  # run -> z where it began
    for z0, z1, runs in rows:
        for run in list(open_runs):
            if run not in runs:
                out.append((run[0], run[1], open_runs.pop(run), z0))
        for run in runs:
            open_runs.setdefault(run, z0)
    out += [(r[0], r[1], z, zs[-1]) for r, z in open_runs.items()]
    return sorted(out)
