#!/usr/bin/env python3
"""Paints the menu's buses (content/assets/menus.json) with the palette of content/buses.json.

    tools/content/paint_menu_buses.py      rewrites menu_bus_skin1..4 and menu_coach_livery in place

The menu's assets are written by hand; this keeps the showroom's buses the colours the play scenes give
them (their generators read the same palette). Only the colour, pattern and pattern colour of those five
textures change; everything else in the file stays as it is.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bus_palette  # noqa: E402

MENU_ASSETS = os.path.join(bus_palette.ROOT, "content", "assets", "menus.json")


def fmt(values):
    return "[" + ", ".join(f"{v:g}" for v in values) + "]"


# Changes the three fields inside the text of one texture's record, so the hand-written layout of the rest
# of the file (and of the record) stays as it is.
def paint(text, name, look):
    match = re.search(r'\{[^{}]*"name": "' + re.escape(name) + r'"[^{}]*\}', text)
    if not match:
        raise SystemExit(f"{MENU_ASSETS}: no texture named {name}")
    color, pattern, pattern_color, _ = look
    record = match.group(0)
    record = re.sub(r'"color": \[[^\]]*\]', f'"color": {fmt(color)}', record)
    record = re.sub(r'"pattern": "[^"]*"', f'"pattern": "{pattern}"', record)
    record = re.sub(r'"patternColor": \[[^\]]*\]', f'"patternColor": {fmt(pattern_color)}', record)
    return text[:match.start()] + record + text[match.end():]


def main():
    with open(MENU_ASSETS) as f:
        text = f.read()
    looks = bus_palette.skins("menu_bus_skin", None)
    looks["menu_coach_livery"] = bus_palette.livery(None)
    for name, look in looks.items():
        text = paint(text, name, look)
    json.loads(text)  # still a valid file
    with open(MENU_ASSETS, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
