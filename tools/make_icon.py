#!/usr/bin/env python3
"""Draws the game's desktop icon: the showroom's yellow city bus, side on, on the menu panel's colour.

Every colour comes from the game's own content (content/assets/menus.json and core.json), so the icon
follows the bus when its livery changes. Writes packaging/icons/busline.svg (the scalable icon) and
packaging/icons/<size>/busline.png for the sizes desktops ask for; run it again after a colour change and
commit the files:

    tools/make_icon.py [--content DIR] [--out DIR]

The PNGs are drawn here, without any image library: each shape is a signed distance function and a
pixel's cover is its distance to the shape's edge, which gives smooth edges at every size.
"""

import argparse
import json
import math
import struct
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
CANVAS = 64.0  # the drawing's own units: a 64 x 64 square


def palette(content: Path) -> dict:
    """The colours of the showroom bus and the menu, by the names the game's assets give them."""
    assets = {}
    for name in ("core.json", "menus.json"):
        for entry in json.loads((content / "assets" / name).read_text()).get("assets", []):
            assets[entry["name"]] = entry
    skin = assets["menu_bus_skin1"]
    return {
        "panel": assets["menu_panel"]["color"][:3],
        "body": skin["color"][:3],
        "stripe": skin["patternColor"][:3],
        "glass": assets["menu_glass"]["color"][:3],
        "tyre": assets["menu_tyre"]["color"][:3],
        "hub": assets["default"]["color"][:3],
    }


class RoundRect:
    def __init__(self, x0, y0, x1, y1, r, clip=None):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.r, self.clip = r, clip
        self.box = (x0, y0, x1, y1)

    def distance(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.r
        qy = abs(y - self.cy) - self.hy + self.r
        d = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - self.r
        return max(d, self.clip.distance(x, y)) if self.clip else d

    def svg(self, fill):
        x0, y0, x1, y1 = self.box
        rect = f'<rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" rx="{self.r:g}" fill="{fill}"'
        return rect + (' clip-path="url(#body)"/>' if self.clip else "/>")


class Circle:
    def __init__(self, x, y, r):
        self.x, self.y, self.r = x, y, r
        self.box = (x - r, y - r, x + r, y + r)

    def distance(self, x, y):
        return math.hypot(x - self.x, y - self.y) - self.r

    def svg(self, fill):
        return f'<circle cx="{self.x:g}" cy="{self.y:g}" r="{self.r:g}" fill="{fill}"/>'


def drawing(colours: dict):
    """The icon as shapes painted in order: (shape, colour)."""
    body = RoundRect(5, 17, 59, 47, 5)
    shapes = [
        (RoundRect(1, 1, 63, 63, 12), colours["panel"]),
        (body, colours["body"]),
        # The livery's dark bands, cut to the body's outline.
        (RoundRect(0, 17, 64, 20, 0, clip=body), colours["stripe"]),
        (RoundRect(0, 36, 64, 39, 0, clip=body), colours["stripe"]),
        (RoundRect(0, 42, 64, 44, 0, clip=body), colours["stripe"]),
        # The window band and the door at the front (right).
        (RoundRect(9, 22, 45, 33, 2), colours["glass"]),
        (RoundRect(48, 22, 55, 41, 1.5), colours["glass"]),
    ]
    for x in (17, 47):
        shapes.append((Circle(x, 47, 7), colours["tyre"]))
        shapes.append((Circle(x, 47, 3), colours["hub"]))
    return shapes


def hex_colour(rgb):
    return "#" + "".join(f"{round(c * 255):02x}" for c in rgb)


def svg(shapes, body) -> str:
    x0, y0, x1, y1 = body.box
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
        f'<defs><clipPath id="body"><rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" '
        f'rx="{body.r:g}"/></clipPath></defs>',
    ]
    lines += [shape.svg(hex_colour(colour)) for shape, colour in shapes]
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def render(shapes, size: int) -> bytes:
    """RGBA pixels, row by row: each shape covers a pixel by how far inside its edge the centre lies."""
    scale = size / CANVAS
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    for shape, colour in shapes:
        bx0, by0, bx1, by1 = shape.box
        for py in range(max(0, int(by0 * scale) - 1), min(size, int(by1 * scale) + 2)):
            for px in range(max(0, int(bx0 * scale) - 1), min(size, int(bx1 * scale) + 2)):
                d = shape.distance((px + 0.5) / scale, (py + 0.5) / scale) * scale
                cover = min(1.0, max(0.0, 0.5 - d))
                if cover <= 0:
                    continue
                p = pixels[py * size + px]
                # "over" in premultiplied colour
                for i in range(3):
                    p[i] = colour[i] * cover + p[i] * (1 - cover)
                p[3] = cover + p[3] * (1 - cover)
    out = bytearray()
    for y in range(size):
        out.append(0)  # PNG filter: none
        for p in pixels[y * size : (y + 1) * size]:
            a = p[3]
            rgb = [c / a if a > 0 else 0.0 for c in p[:3]]
            out += bytes(round(min(1.0, v) * 255) for v in (*rgb, a))
    return bytes(out)


def png(size: int, rows: bytes) -> bytes:
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", type=Path, default=REPO / "content", help="the game's content folder")
    parser.add_argument("--out", type=Path, default=REPO / "packaging" / "icons", help="where the icons go")
    args = parser.parse_args()

    shapes = drawing(palette(args.content))
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "busline.svg").write_text(svg(shapes, shapes[1][0]))
    for size in SIZES:
        (args.out / str(size)).mkdir(exist_ok=True)
        (args.out / str(size) / "busline.png").write_bytes(png(size, render(shapes, size)))
    print(f"wrote {args.out}/busline.svg and {len(SIZES)} PNG sizes")


if __name__ == "__main__":
    main()
