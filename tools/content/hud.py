"""HUD pieces both driving scenes share: the speedometer's scale and figures, the route guidance box with
its turn prompt, and the small map. Each builder takes `make(name, comps, children=(), active=True,
turn=0.0)`, the scene generator's own way of making an object (`turn` rotates a UI element on the
screen, counter-clockwise in degrees), and the sprite names of its scene.
"""

import math

from components import image, rect, text

# The needle of the speedometer turns 3 degrees per km/h, or 0.62 degrees per mph (the `spd` script);
# its hand points at ZERO_TURN degrees (counter-clockwise from straight up) at rest.
ZERO_TURN = 130.0
DEGREES_PER_UNIT = {"kmh": 3.0, "mph": 0.62}
# Figures and ticks of each scale: (every figure, every tick, last figure).
SCALE_STEPS = {"kmh": (20, 10, 80), "mph": (100, 50, 400)}

WHITE = (1, 1, 1, 1)
DARK = (0.05, 0.05, 0.08, 1)


def _luminance(c):
    def linear(v):
        v = min(max(v, 0.0), 1.0)
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2])


def contrast(a, b):
    la, lb = _luminance(a), _luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def ink_on(colour):
    """Near-black or white text, whichever stands out more from a colour (the window build's own rule for
    the labels it draws on sprites)."""
    dark = (0.1, 0.1, 0.1, 1)
    return dark if contrast(dark, colour) > contrast(WHITE, colour) else WHITE


def scale_turn(value, unit):
    """Where the needle points at a speed, in degrees counter-clockwise from straight up."""
    return ZERO_TURN - DEGREES_PER_UNIT[unit] * value


def dial_scale(make, unit, radius, tick_sprite, active=True):
    """The ticks and figures of one unit's scale around a dial's centre."""
    figure_every, tick_every, last = SCALE_STEPS[unit]
    children = []
    for value in range(0, last + 1, tick_every):
        turn = scale_turn(value, unit)
        a = math.radians(turn)
        major = value % figure_every == 0
        length = 12 if major else 7
        r = radius - length / 2
        children.append(make(f"Tick{value}", [rect((0.5, 0.5), (-math.sin(a) * r, math.cos(a) * r), (3, length)),
                                              image(tick_sprite)], turn=turn))
        if major:
            fr = radius - 26
            # The needle rests on zero: its figure sits a little below the tick, out of the needle's way.
            fa = math.radians(turn + 16) if value == 0 else a
            children.append(make(f"Figure{value}", [rect((0.5, 0.5), (-math.sin(fa) * fr, math.cos(fa) * fr), (40, 22)),
                                                    text(str(value), 15, WHITE)]))
    return make("KmhScale" if unit == "kmh" else "MphScale", [rect(stretch=True)], children, active=active)


def speed_readout(make, pos=(0, 20), size=(110, 30)):
    """The digital readout under the dial's centre, low enough to keep clear of the zero figure."""
    return make("Readout", [rect((0.5, 0), pos, size), text("0 km/h", 20, WHITE)])


def readout_script(vehicle, settings, readout, scales):
    """The script that writes the readout and shows the scale of the settings' unit."""
    return {"type": "SpeedReadout", "vehicle": vehicle, "settings": settings, "readout": readout,
            "kmhScale": scales[0], "mphScale": scales[1]}


def guide_box(make, anchor, pos, panel_sprite, arrow_sprite):
    """The cue: an arrow that points the way and the next place with its distance."""
    arrow = make("Arrow", [rect((0.5, 0.5), (0, 0), (54, 54)), image(arrow_sprite)], turn=90)
    cue = make("Cue", [rect((0, 0.5), (40, 0), (10, 10))], [arrow])
    label = make("Next", [rect((0.5, 0.5), (34, 0), (250, 56)), text("", 24, WHITE)])
    box = make("GuideBox", [rect(anchor, pos, (340, 68)), image(panel_sprite)], [cue, label])
    return box, cue, label


def prompt_box(make, anchor, pos, sprite):
    label = make("Text", [rect((0.5, 0.5), (0, 0), (370, 46)), text("", 26, DARK)])
    box = make("TurnPrompt", [rect(anchor, pos, (380, 50)), image(sprite)], [label], active=False)
    return box, label


def map_panel(make, anchor, pos, size, streets, street_width, panel_sprite, span=360):
    """The small map: streets of the level's city, the way ahead, the next place and the bus."""
    flat = []
    for (a, b) in streets:
        flat.append([a[0], a[1]])
        flat.append([b[0], b[1]])
    return make("MapPanel", [rect(anchor, pos, size), image(panel_sprite),
                             {"type": "Minimap", "streets": flat, "streetWidth": street_width, "span": span}])


def map_button(make, anchor, pos, sprite, binding):
    return make("MapButton", [rect(anchor, pos, (64, 44)), image(sprite), text("MAP", 18, WHITE),
                              {"type": "Button", "onClick": [binding]}])


def guide_script(levels, bus, cue, label, prompt, prompt_label, panel):
    return {"type": "RouteGuide", "levels": levels, "bus": bus, "cue": cue, "cueText": label, "prompt": prompt,
            "promptText": prompt_label, "map": panel, "mapPanel": panel}
