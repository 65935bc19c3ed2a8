"""The twenty levels of the route scene, as data a level designer edits.

The city is a grid of two-lane streets (12 m wide, buses keep right). Pick routes are lists of street
corners; every feature of a route is a point on its centre line, given with what stands there. Parking
levels are corridors of cones in the parking lot, given in the lot's own coordinates (the lot's centre
is PARKING_ORIGIN, north is -Z), ending in the bay.
"""

# ---- the street map ----

# East-west streets: z -> (x from, x to). North-south streets: x -> (z from, z to).
EW_STREETS = {0: (-400, 160), -160: (-400, 480), -320: (-400, 160), -480: (-400, 160), 160: (-320, 160)}
NS_STREETS = {-320: (-480, 160), -160: (-480, 160), 0: (-480, 160), 160: (-480, 160), 480: (-680, 200)}

RAILWAY_X = 260
CROSSING = (RAILWAY_X, -160)

# The map's six road ends: the relocation zone tag, where the zone stands, and the heading a relocated
# bus is given (back into the map). Points sp7..sp12 stand 45 m inside the ends.
ROAD_ENDS = [
    ("cube1", (-395, 0), (1, 0)),
    ("cube2", (-395, -160), (1, 0)),
    ("cube3", (-395, -320), (1, 0)),
    ("cube4", (-395, -480), (1, 0)),
    ("cube5", (480, -675), (0, 1)),
    ("cube6", (480, 195), (0, -1)),
]

# Where the respawn button puts the bus: the depot on the central avenue.
RESPAWN = ((0, -40), (0, -1))

# ---- pick levels ----
#
# route: street corners from the start to the destination; the bus starts at the first one facing the
# second and the destination ("arrive") is the last one.
# features: (kind, (x, z)) on the route's centre line, in driving order; kinds:
#   stop       a bus stop ("start_parking")            toll     a toll gate ("toolcube" + barrier)
#   train      the railway crossing's trigger          arrow    a direction arrow
#   mcars, pbus, passing, cityhide, cammcube, cityshow, rock    scenery and sound zones
# Turn prompts ("turnleft"/"turnright") and the arrows at the corners are placed by the generator.

PICK_LEVELS = {
    1: {"route": [(0, -20), (0, -160), (480, -160), (480, -440)],
        "features": [("stop", (0, -100)), ("toll", (80, -160)), ("cammcube", (190, -160)), ("train", (216, -160)),
                     ("arrow", (360, -160)), ("stop", (480, -300))]},
    2: {"route": [(-290, 160), (0, 160), (0, 0), (130, 0)],
        "features": [("mcars", (-262, 160)), ("stop", (-200, 160)), ("passing", (-150, 160)), ("toll", (-80, 160)),
                     ("stop", (0, 80))]},
    3: {"route": [(-320, -30), (-320, -160), (-160, -160), (-160, -320), (-40, -320)],
        "features": [("stop", (-320, -100)), ("toll", (-268, -160)), ("pbus", (-226, -160)), ("stop", (-160, -250))]},
    4: {"route": [(-130, 160), (160, 160), (160, -160), (480, -160), (480, -540)],
        "features": [("mcars", (-100, 160)), ("stop", (-30, 160)), ("toll", (160, 60)), ("arrow", (160, -40)),
                     ("cammcube", (190, -160)), ("train", (216, -160)), ("arrow", (360, -160)),
                     ("stop", (480, -300)), ("rock", (480, -420))]},
    5: {"route": [(-130, -160), (480, -160), (480, 80)],
        "features": [("stop", (-60, -160)), ("toll", (80, -160)), ("train", (216, -160)), ("cityhide", (330, -160)),
                     ("rock", (480, -100)), ("stop", (480, -30))]},
    6: {"route": [(160, 130), (160, -160), (480, -160), (480, 110)],
        "features": [("stop", (160, 60)), ("toll", (160, -60)), ("train", (216, -160)), ("cityhide", (330, -160)),
                     ("stop", (480, 0))]},
    7: {"route": [(480, -600), (480, -160), (40, -160)],
        "features": [("stop", (480, -470)), ("toll", (480, -330)), ("arrow", (480, -240)), ("train", (304, -160)),
                     ("passing", (215, -160)), ("stop", (100, -160))]},
    8: {"route": [(480, 130), (480, -160), (160, -160), (160, -400)],
        "features": [("stop", (480, 50)), ("toll", (480, -60)), ("train", (304, -160)), ("stop", (160, -260))]},
    9: {"route": [(-290, -480), (0, -480), (0, -320), (130, -320)],
        "features": [("stop", (-220, -480)), ("toll", (-100, -480)), ("pbus", (0, -440)), ("stop", (0, -385))]},
    10: {"route": [(480, -620), (480, -160), (0, -160), (0, -50)],
         "features": [("rock", (480, -560)), ("stop", (480, -470)), ("rock", (480, -380)), ("passing", (480, -300)),
                      ("cityshow", (200, -160)), ("stop", (100, -160))]},
}

# Where level 3's relocation points (sp1..sp6) put a lost bus back on that level's route, facing along
# it; one point per road end, in the order of ROAD_ENDS.
LEVEL3_RECOVERY = [((-320, -60), (0, -1)), ((-320, -130), (0, -1)), ((-230, -160), (1, 0)),
                   ((-160, -200), (0, -1)), ((-160, -290), (0, -1)), ((-120, -320), (1, 0))]

# Where the stop marker `stooop` stands: before the second stop shared by pick levels 1 and 4.
STOP_MARKER = (489, -262)

# ---- parking levels ----

PARKING_ORIGIN = (-750, -150)

# path: corridor centre line from the start to the bay's entry (the bay continues straight on);
# width: the corridor between the cone lines; neighbours: parked buses beside the bay (-1 left, 1 right);
# attendant: where the "plz" attendant waves, in lot coordinates.
PARKING_LEVELS = {
    1: {"path": [(0, 55), (0, -14)], "width": 10.0, "neighbours": [-1, 1], "attendant": (-9, 30)},
    2: {"path": [(0, 58), (0, -16)], "width": 8.5, "neighbours": [-1, 1], "attendant": (8, 20)},
    3: {"path": [(-12, 60), (-12, 35), (10, 5), (10, -16)], "width": 10.0, "neighbours": [1], "attendant": (-22, 10)},
    4: {"path": [(-45, 60), (-45, -12), (12, -12)], "width": 11.0, "neighbours": [-1, 1], "attendant": (-30, 20)},
    5: {"path": [(45, 60), (45, -12), (-12, -12)], "width": 11.0, "neighbours": [-1, 1], "attendant": (30, 20)},
    6: {"path": [(-30, 62), (-30, 28), (12, 28), (12, -16)], "width": 10.5, "neighbours": [-1, 1], "attendant": (-8, 45)},
    7: {"path": [(-42, 62), (-42, -38), (4, -38), (4, 2)], "width": 11.0, "neighbours": [-1, 1], "attendant": (-20, 0)},
    8: {"path": [(0, 64), (0, 44), (-16, 20), (-16, 0), (6, -24), (6, -36)], "width": 10.0, "neighbours": [-1, 1],
        "attendant": (16, 40)},
    9: {"path": [(-50, 64), (-50, 6), (2, 6), (2, -38), (34, -38)], "width": 10.5, "neighbours": [-1, 1],
        "attendant": (-30, 30)},
    10: {"path": [(44, 64), (44, -24), (-6, -24)], "width": 9.0, "neighbours": [-1, 1], "attendant": (20, 10)},
}

# Corners of pick routes and parking corridors are driven as arcs of this radius.
CORRIDOR_TURN_RADIUS = 14.0
