"""The buses' looks, read from content/buses.json: the one palette every scene paints its buses with.

    skins(prefix, scale)       {"<prefix>1": texture, ... "<prefix>4": texture}: model one's four skins
    livery(scale)              model two's own livery
    buses()                    the bus table rows: bus number, model (1 or 2), skin (1 to 4, 0 for model two)

A texture is (colour, pattern, pattern colour, pattern scale), the form route_assets.TEXTURES uses. The
pattern scale is the scene's own (it depends on how large its bus models are), so it is given here.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUSES_FILE = os.path.join(ROOT, "content", "buses.json")


def _table():
    with open(BUSES_FILE) as f:
        return json.load(f)


def _texture(entry, scale):
    return (list(entry["color"]), entry["pattern"], list(entry["patternColor"]), scale)


def skins(prefix, scale):
    table = _table()
    by_number = {s["skin"]: s for s in table["skins"]}
    if sorted(by_number) != [1, 2, 3, 4]:
        raise ValueError(f"{BUSES_FILE}: skins must be numbered 1 to 4, not {sorted(by_number)}")
    return {f"{prefix}{n}": _texture(by_number[n], scale) for n in range(1, 5)}


def livery(scale):
    return _texture(_table()["modelTwoLivery"], scale)


def buses():
    return _table()["buses"]
