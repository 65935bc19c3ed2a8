"""The route scene's reusable pieces, written to content/prefabs/route_*.json.

Every prefab faces its local forward axis (-Z) along the direction of travel and sits with its origin on
the road's centre line at ground height, so a level designer places one by its road position and heading.
A prefab's trigger is a child of its own, so that hiding the trigger (what the bus does with most
triggers) leaves the rest of the piece standing.
"""

from components import animator, box_collider, cylinder_collider, mesh, model_mesh, rigidbody
from scene_tree import Node

ROAD_WIDTH = 12.0
ZONE_DEPTH = 3.0
ZONE_HEIGHT = 5.0


def zone_collider(width=ROAD_WIDTH, depth=ZONE_DEPTH):
    return box_collider((width, ZONE_HEIGHT, depth), trigger=True, center=(0, ZONE_HEIGHT / 2, 0))


def zone():
    # A trigger across the whole road; its tag (turnleft, pbus, cube3...) is given where it is placed.
    return Node("Zone", comps=[zone_collider()])


def bus_stop():
    root = Node("BusStop")
    trigger = root.add(Node("Trigger", tag="start_parking", comps=[zone_collider()]))
    root.add(Node("Marking", pos=(3, 0.03, 0), comps=[mesh("plane", (3.4, 0.02, 16), "route_bay_fill")]))
    shelter = root.add(Node("Shelter", pos=(9.8, 0, 0), comps=[box_collider((2.4, 2.8, 5.2), center=(0, 1.4, 0))]))
    shelter.add(Node("Roof", pos=(0, 2.75, 0), comps=[mesh("box", (2.6, 0.15, 5.6), "route_shelter")]))
    shelter.add(Node("Back", pos=(1.1, 1.35, 0), comps=[mesh("box", (0.12, 2.6, 5.2), "route_glass")]))
    shelter.add(Node("Bench", pos=(0.6, 0.45, 0), comps=[mesh("box", (0.6, 0.1, 3.6), "route_sign")]))
    sign = root.add(Node("Sign", pos=(7.6, 0, -4.2), comps=[cylinder_collider(0.12, 3.2, center=(0, 1.6, 0))]))
    sign.add(Node("Pole", pos=(0, 1.6, 0), comps=[mesh("cylinder", (0.16, 3.2, 0.16), "route_pole")]))
    sign.add(Node("Plate", pos=(0, 3.1, 0), comps=[mesh("box", (0.9, 0.9, 0.08), "route_sign"), {"type": "CameraFacing"}]))
    # The waiting passengers belong to the stop's zone: when the bus has taken the stop (the zone hides
    # itself as the bus stops, behind the advert cover) they are no longer at the shelter; the bus's own
    # boarding passengers then walk from the kerb into the door.
    people = trigger.add(Node("Passengers", pos=(8.6, 0, 0)))
    for i, (z, material) in enumerate([(-1.6, "route_passenger_a"), (0.2, "route_passenger_b"),
                                        (1.7, "route_passenger_c")]):
        person = people.add(Node(f"Person{i + 1}", pos=(0, 0, z)))
        person.add(Node("Body", pos=(0, 0.8, 0), comps=[mesh("cylinder", (0.5, 1.6, 0.5), material)]))
        person.add(Node("Head", pos=(0, 1.8, 0), comps=[mesh("sphere", (0.4, 0.4, 0.4), "route_skin_tone")]))
    return root


def toll_gate():
    # The barrier pivots at the right-hand post; its arm lies across the road along the pivot's -X.
    root = Node("TollGate")
    root.add(Node("Trigger", pos=(0, 0, 7), tag="toolcube", comps=[zone_collider()]))
    booth = root.add(Node("Booth", pos=(9.2, 0, -1), comps=[box_collider((3.2, 3.2, 4.2), center=(0, 1.6, 0))]))
    booth.add(Node("Walls", pos=(0, 1.6, 0), comps=[mesh("box", (3.2, 3.2, 4.2), "route_booth")]))
    booth.add(Node("Window", pos=(-1.62, 1.9, 0), comps=[mesh("box", (0.05, 1.0, 2.4), "route_glass")]))
    booth.add(Node("Fan", pos=(0, 3.4, 0), comps=[mesh("box", (1.6, 0.08, 0.25), "route_pole"),
                                                   {"type": "roratee", "rotateY": True, "rotateSpeed": 6}]))
    canopy = root.add(Node("Canopy", pos=(0, 6.5, -1)))
    canopy.add(Node("Roof", comps=[mesh("box", (22, 0.6, 9), "route_canopy")]))
    for side, x in (("PillarLeft", -10.5), ("PillarRight", 10.5)):
        root.add(Node(side, pos=(x, 0, -1), comps=[box_collider((0.8, 6.5, 0.8), center=(0, 3.25, 0))],
                      children=[Node("Mesh", pos=(0, 3.25, 0), comps=[mesh("box", (0.8, 6.5, 0.8), "route_pole")])]))
    root.add(Node("Post", pos=(6.6, 0, 0), children=[
        Node("Mesh", pos=(0, 0.6, 0), comps=[mesh("box", (0.4, 1.2, 0.4), "route_booth")])]))
    barrier = root.add(Node("Barrier", pos=(6.4, 1.1, 0),
                            comps=[animator("swing", (0, 0, -1), 80, 1.5, enabled=False)]))
    barrier.add(Node("Arm", pos=(-6.2, 0, 0), comps=[mesh("box", (12.4, 0.22, 0.22), "route_barrier")]))
    return root


def terminal():
    root = Node("Terminal")
    root.add(Node("Trigger", tag="arrive", comps=[zone_collider(depth=4)]))
    root.add(Node("Marking", pos=(3, 0.03, 0), comps=[mesh("plane", (3.4, 0.02, 18), "route_bay_fill")]))
    hall = root.add(Node("Hall", pos=(16, 0, -4), comps=[box_collider((12, 6, 24), center=(0, 3, 0))]))
    hall.add(Node("Walls", pos=(0, 3, 0), comps=[mesh("box", (12, 6, 24), "route_terminal")]))
    hall.add(Node("Roof", pos=(0, 6.3, 0), comps=[mesh("box", (13, 0.6, 25), "route_canopy")]))
    sign = root.add(Node("Sign", pos=(8.5, 0, 6), comps=[cylinder_collider(0.15, 4.5, center=(0, 2.25, 0))]))
    sign.add(Node("Pole", pos=(0, 2.25, 0), comps=[mesh("cylinder", (0.2, 4.5, 0.2), "route_pole")]))
    sign.add(Node("Board", pos=(0, 4.4, 0), comps=[mesh("box", (2.4, 1.2, 0.1), "route_sign"), {"type": "CameraFacing"}]))
    return root


def arrow():
    # A floating green chevron over the road pointing along local -Z, with a trigger that hides it. The
    # trigger is square, so that an arrow turned toward the next street still spans the road it is on.
    root = Node("Arrow", tag="arrow", comps=[zone_collider(depth=ROAD_WIDTH)])
    chevron = root.add(Node("Chevron", pos=(0, 4.2, 0), comps=[animator("bob", (0, 1, 0), 0.3, 1.6, loop=True)]))
    chevron.add(Node("Left", pos=(-0.7, 0, -0.7), rot=(0, -45, 0), comps=[mesh("box", (0.5, 0.5, 2.0), "route_arrow")]))
    chevron.add(Node("Right", pos=(0.7, 0, -0.7), rot=(0, 45, 0), comps=[mesh("box", (0.5, 0.5, 2.0), "route_arrow")]))
    return root


def traffic_car(spline=False):
    # Traffic is a kinematic body whose own collider is a trigger tagged "backcube", so the car behind
    # stops for it; the sensor in front stops this car for anything tagged "backcube" (cars, the bus).
    mover = ({"type": "SplineMover", "waypoints": [], "speed": 6, "loop": True, "orientToPath": True}
             if spline else
             {"type": "NavigationMover", "waypoints": [], "speed": 6, "turnSpeed": 140, "arriveDistance": 1.5,
              "loop": True})
    root = Node("Car", tag="backcube", comps=[rigidbody(1200, kinematic=True, useGravity=False),
                                              box_collider((2.0, 1.6, 4.4), trigger=True, center=(0, 0.8, 0)), mover])
    root.add(Node("Shadow", pos=(0, 0.06, 0), comps=[mesh("plane", (2.5, 0.02, 5.0), "route_shadow")]))
    # The body is a model (a car, a van or a lorry, chosen where the car is placed) in its material's colour.
    root.add(Node("Body", comps=[model_mesh("model_traffic_car", "route_car_red")]))
    stopper = {"type": "splinstop" if spline else "traficstop",
               "stp": {"object": root, "component": "SplineMover" if spline else "NavigationMover"}}
    root.add(Node("Sensor", pos=(0, 0.9, -3.9), comps=[box_collider((1.4, 1.4, 3.0), trigger=True), stopper]))
    return root


def bike():
    root = Node("Bike", tag="backcube", comps=[
        rigidbody(200, kinematic=True, useGravity=False), box_collider((0.8, 1.6, 2.0), trigger=True, center=(0, 0.8, 0)),
        {"type": "NavigationMover", "waypoints": [], "speed": 8, "turnSpeed": 180, "arriveDistance": 1.5, "loop": True}])
    root.add(Node("Frame", pos=(0, 0.55, 0), comps=[mesh("box", (0.35, 0.5, 1.8), "route_bike")]))
    root.add(Node("Rider", pos=(0, 1.25, 0.2), comps=[mesh("cylinder", (0.5, 0.9, 0.5), "route_rider")]))
    root.add(Node("Helmet", pos=(0, 1.85, 0.1), comps=[mesh("sphere", (0.38, 0.38, 0.38), "route_car_white")]))
    for name, z in (("WheelF", -0.75), ("WheelR", 0.75)):
        root.add(Node(name, pos=(0, 0.33, z), rot=(0, 0, 90), comps=[mesh("cylinder", (0.66, 0.12, 0.66), "route_tyre")]))
    root.add(Node("Sensor", pos=(0, 0.9, -2.4), comps=[
        box_collider((0.8, 1.4, 2.6), trigger=True),
        {"type": "traficstop", "stp": {"object": root, "component": "NavigationMover"}}]))
    return root


def cone():
    root = Node("Cone", tag="parkingfail", comps=[cylinder_collider(0.35, 1.0, center=(0, 0.5, 0))])
    root.add(Node("Mesh", pos=(0, 0.5, 0), comps=[mesh("cylinder", (0.7, 1.0, 0.7), "route_cone")]))
    return root


def jersey():
    root = Node("Barrier", tag="parkingfail", comps=[box_collider((0.6, 0.9, 3.0), center=(0, 0.45, 0))])
    root.add(Node("Mesh", pos=(0, 0.45, 0), comps=[mesh("box", (0.6, 0.9, 3.0), "route_jersey")]))
    return root


def parked_bus():
    root = Node("ParkedBus", tag="parkingfail", comps=[box_collider((2.6, 3.2, 11.2), center=(0, 1.6, 0))])
    root.add(Node("Body", pos=(0, 1.8, 0), comps=[mesh("box", (2.6, 2.8, 11.2), "route_parked_bus")]))
    root.add(Node("Windows", pos=(0, 2.4, 0), comps=[mesh("box", (2.62, 0.9, 9.5), "route_glass")]))
    for name, x, z in (("WheelFL", -1.1, -3.2), ("WheelFR", 1.1, -3.2), ("WheelRL", -1.1, 3.2), ("WheelRR", 1.1, 3.2)):
        root.add(Node(name, pos=(x, 0.5, z), rot=(0, 0, 90), comps=[mesh("cylinder", (1.0, 0.4, 1.0), "route_tyre")]))
    return root


def parking_bay():
    # The bay's trigger sits at its far end: the bus reaches it only with its whole length in the bay.
    root = Node("ParkingBay")
    root.add(Node("Fill", pos=(0, 0.02, 0), comps=[mesh("plane", (4.8, 0.02, 14), "route_bay_fill")]))
    root.add(Node("LineLeft", pos=(-2.45, 0.03, 0), comps=[mesh("plane", (0.16, 0.02, 14), "route_bay_line")]))
    root.add(Node("LineRight", pos=(2.45, 0.03, 0), comps=[mesh("plane", (0.16, 0.02, 14), "route_bay_line")]))
    root.add(Node("LineBack", pos=(0, 0.03, -7), comps=[mesh("plane", (5.06, 0.02, 0.16), "route_bay_line")]))
    root.add(Node("Trigger", pos=(0, 1.5, -5.6), tag="parkingpark", comps=[box_collider((2.0, 3.0, 1.0), trigger=True)]))
    sign = root.add(Node("Sign", pos=(0, 0, -8.6)))
    sign.add(Node("Pole", pos=(0, 1.3, 0), comps=[mesh("cylinder", (0.12, 2.6, 0.12), "route_pole")]))
    sign.add(Node("Board", pos=(0, 2.7, 0), comps=[mesh("box", (1.0, 1.0, 0.08), "route_sign")]))
    return root


def attendant():
    # Touching the attendant plays "please"; it costs no chance.
    root = Node("Attendant", tag="plz", comps=[cylinder_collider(0.45, 1.9, center=(0, 0.95, 0))])
    root.add(Node("Body", pos=(0, 0.8, 0), comps=[mesh("cylinder", (0.55, 1.6, 0.55), "route_cone")]))
    root.add(Node("Head", pos=(0, 1.8, 0), comps=[mesh("sphere", (0.4, 0.4, 0.4), "route_skin_tone")]))
    root.add(Node("Arm", pos=(0.35, 1.4, 0), comps=[mesh("box", (0.12, 0.7, 0.12), "route_cone"),
                                                   animator("swing", (0, 0, 1), 60, 1.2, loop=True, ping_pong=True)]))
    return root


def tree():
    root = Node("Tree", comps=[cylinder_collider(0.4, 4, center=(0, 2, 0))])
    root.add(Node("Trunk", pos=(0, 1.5, 0), comps=[mesh("cylinder", (0.5, 3.0, 0.5), "route_tree_trunk")]))
    root.add(Node("Crown", pos=(0, 4.2, 0), comps=[mesh("sphere", (3.6, 3.6, 3.6), "route_tree_leaves")]))
    return root


def house():
    root = Node("House", comps=[box_collider((9, 5, 8), center=(0, 2.5, 0))])
    root.add(Node("Walls", pos=(0, 2.5, 0), comps=[mesh("box", (9, 5, 8), "route_house_wall")]))
    root.add(Node("Roof", pos=(0, 5.6, 0), comps=[mesh("box", (9.6, 1.2, 8.6), "route_house_roof")]))
    root.add(Node("Door", pos=(0, 1.1, -4.02), comps=[mesh("box", (1.2, 2.2, 0.05), "route_dark")]))
    return root


def parked_car():
    root = Node("ParkedCar", comps=[box_collider((2.0, 1.6, 4.4), center=(0, 0.8, 0))])
    root.add(Node("Body", pos=(0, 0.65, 0), comps=[mesh("box", (2.0, 0.9, 4.4), "route_car_blue")]))
    root.add(Node("Cabin", pos=(0, 1.35, 0.3), comps=[mesh("box", (1.8, 0.6, 2.4), "route_glass")]))
    return root


PREFABS = {
    "route_zone": zone,
    "route_bus_stop": bus_stop,
    "route_toll_gate": toll_gate,
    "route_terminal": terminal,
    "route_arrow": arrow,
    "route_traffic_car": lambda: traffic_car(False),
    "route_spline_car": lambda: traffic_car(True),
    "route_bike": bike,
    "route_cone": cone,
    "route_jersey": jersey,
    "route_parked_bus": parked_bus,
    "route_parking_bay": parking_bay,
    "route_attendant": attendant,
    "route_tree": tree,
    "route_house": house,
    "route_parked_car": parked_car,
}


def instance(prefab, name, pos, yaw=0.0, tag=None, active=True, overrides=()):
    return Node(name, pos=pos, rot=(0, yaw, 0), tag=tag, active=active, prefab=prefab, overrides=overrides)
