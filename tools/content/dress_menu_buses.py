#!/usr/bin/env python3
"""Dresses the showroom's and the garage's buses with the models the play scenes drive, and their room
with its model.

    python3 tools/content/dress_menu_buses.py

The menu scenes (content/scenes/mainmanu.json, garage.json) are written by hand; this rewrites only the
objects "Bus", "Bus2" and "GarageBus" in them, in place, so that the bus a player looks at in the showroom
is the model, in the skin, that the route scene and the second scene then drive. Each object keeps its
name, place, active flag and its components other than its own mesh; its children become the model's
parts. The room's floor takes the showroom model in place of its textured plane, and its walls lose
their textured boxes (the model has them). Everything else in the files stays as it is. Run it again
after changing the models' layout.
"""

import json
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
FLOOR = 0.12  # the top of the showroom's turntable

# object name: (model, body material, wheel places (x, z))
BUSES = {
    "mainmanu.json": {"Bus": ("model_bus_city", "menu_bus_body"), "Bus2": ("model_bus_coach", "menu_coach_body")},
    "garage.json": {"GarageBus": ("model_bus_city", "menu_garage_body")},
}
WHEELS = [("WheelFrontLeft", -1.05, -3.0), ("WheelFrontRight", 1.05, -3.0), ("WheelRearLeft", -1.05, 3.0),
          ("WheelRearRight", 1.05, 3.0)]


def model(name, material):
    return {"type": "MeshRenderer", "model": name, "material": material}


def dressed(obj, model_name, material):
    ground = FLOOR - obj["position"][1]
    out = {k: v for k, v in obj.items() if k not in ("components", "children")}
    comps = [c for c in obj.get("components", []) if c.get("type") != "MeshRenderer"]
    if comps:
        out["components"] = comps
    children = [{"name": "Shell", "position": [0, ground, 0], "components": [model(model_name, material)]},
                {"name": "Door", "position": [1.3, ground + 1.65, -4.3],
                 "components": [model("model_bus_door", "menu_glass")]}]
    for name, x, z in WHEELS:
        children.append({"name": name, "position": [x, ground + 0.5, z],
                         "components": [model("model_bus_wheel", "menu_tyre")]})
    out["children"] = children
    return out


def object_span(text, name):
    """Where the object record named `name` starts and ends in the file's text."""
    key = f'"name": "{name}"'
    at = text.find(key)
    while at >= 0:
        start = text.rfind("{", 0, at)
        # The record's own name comes first in it: nothing but white space between its brace and its name.
        if text[start + 1:at].strip() == "":
            depth, i = 0, start
            while True:
                if text[i] == "{":
                    depth += 1
                elif text[i] == "}":
                    depth -= 1
                    if depth == 0:
                        return start, i + 1
                i += 1
        at = text.find(key, at + 1)
    raise SystemExit(f"no object named {name}")


def indent_of(text, start):
    line = text.rfind("\n", 0, start) + 1
    return start - line


def replace_object(text, name, within, change):
    """Rewrites the object record named `name` inside the record `within` with `change(record)`."""
    outer_start, outer_end = object_span(text, within)
    start, end = object_span(text[outer_start:outer_end], name)
    start, end = start + outer_start, end + outer_start
    record = change(json.loads(text[start:end]))
    pad = " " * indent_of(text, start)
    return text[:start] + json.dumps(record, indent=2).replace("\n", "\n" + pad) + text[end:]


def room_part(record, model_name=None):
    out = dict(record)
    comps = [c for c in record.get("components", []) if c.get("type") != "MeshRenderer"]
    if model_name:
        comps.append(model(model_name, "menu_floor"))
    if comps:
        out["components"] = comps
    else:
        out.pop("components", None)
    return out


def main():
    for scene, buses in BUSES.items():
        path = REPO / "content" / "scenes" / scene
        text = path.read_text()
        text = replace_object(text, "Floor", "Showroom", lambda r: room_part(r, "model_menu_showroom"))
        for wall in ("BackWall", "SideWall"):
            text = replace_object(text, wall, "Showroom", room_part)
        for name, (model_name, material) in buses.items():
            start, end = object_span(text, name)
            obj = json.loads(text[start:end])
            pad = " " * indent_of(text, start)
            record = json.dumps(dressed(obj, model_name, material), indent=2).replace("\n", "\n" + pad)
            text = text[:start] + record + text[end:]
        json.loads(text)
        path.write_text(text)
        print(f"{scene}: {', '.join(buses)}")


if __name__ == "__main__":
    main()
