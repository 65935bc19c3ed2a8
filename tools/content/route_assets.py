"""The route scene's shared assets: skins, materials, skies, sprites, sound clips and the vehicle settings.

Written to content/assets/route.json. Asset names are global across the game, so everything here starts
with "route_" except the vehicle settings record, which every scene with a bus shares.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bus_palette  # noqa: E402

VEHICLE_SETTINGS = "vehicle_settings"


def rgba(r, g, b, a=1.0):
    return [r, g, b, a]


# name: (colour, pattern, pattern colour, pattern scale)
TEXTURES = {
    # The four skins of bus model one and the livery of model two, from the buses' palette.
    **bus_palette.skins("route_skin", 1.5),
    "route_bus2_skin": bus_palette.livery(2.0),
    # The four ground textures of the parking lot, taken in turn by the parking levels.
    "route_park_tex1": (rgba(0.32, 0.33, 0.35), "checker", rgba(0.36, 0.37, 0.39), 12.0),
    "route_park_tex2": (rgba(0.45, 0.42, 0.38), "bricks", rgba(0.38, 0.35, 0.31), 16.0),
    "route_park_tex3": (rgba(0.25, 0.27, 0.3), "road", rgba(0.85, 0.85, 0.8), 10.0),
    "route_park_tex4": (rgba(0.5, 0.47, 0.4), "checker", rgba(0.42, 0.4, 0.34), 20.0),
    "route_grass_tex": (rgba(0.3, 0.52, 0.22), "grass", rgba(0.26, 0.46, 0.2), 40.0),
    "route_road_tex": (rgba(0.2, 0.2, 0.22), "road", rgba(0.92, 0.92, 0.85), 1.0),
    "route_field_tex": (rgba(0.62, 0.55, 0.25), "stripes", rgba(0.55, 0.48, 0.2), 20.0),
    "route_windows_a": (rgba(0.72, 0.68, 0.62), "windows", rgba(0.25, 0.35, 0.45), 6.0),
    "route_windows_b": (rgba(0.55, 0.6, 0.68), "windows", rgba(0.2, 0.28, 0.4), 8.0),
    "route_windows_c": (rgba(0.78, 0.55, 0.42), "windows", rgba(0.3, 0.3, 0.35), 5.0),
    "route_stripes_rw": (rgba(0.9, 0.1, 0.1), "stripes", rgba(0.97, 0.97, 0.97), 4.0),
    "route_stripes_oc": (rgba(1.0, 0.45, 0.05), "stripes", rgba(0.97, 0.97, 0.97), 2.0),
    "route_bricks_tex": (rgba(0.6, 0.3, 0.22), "bricks", rgba(0.5, 0.25, 0.18), 6.0),
}

# name: dict of Material fields (texture by name)
MATERIALS = {
    "route_bus_body": {"texture": "route_skin1"},
    "route_bus2_body": {"texture": "route_bus2_skin"},
    "route_glass": {"color": rgba(0.12, 0.18, 0.25, 0.85)},
    # A soft dark patch on the ground under a vehicle: its shadow.
    "route_shadow": {"color": rgba(0.0, 0.0, 0.0, 0.4)},
    "route_windscreen": {"color": rgba(0.55, 0.7, 0.82, 0.22)},
    "route_tyre": {"color": rgba(0.06, 0.06, 0.06)},
    "route_chrome": {"color": rgba(0.75, 0.77, 0.8)},
    "route_dark": {"color": rgba(0.15, 0.15, 0.17)},
    "route_seat": {"color": rgba(0.2, 0.25, 0.55)},
    "route_indicator": {"color": rgba(1.0, 0.6, 0.05), "emission": rgba(1.0, 0.55, 0.0)},
    "route_headlamp": {"color": rgba(1.0, 1.0, 0.9), "emission": rgba(1.0, 1.0, 0.85)},
    "route_door": {"color": rgba(0.3, 0.35, 0.4, 0.9)},
    # The ground and the asphalt are flat colours (their markings are geometry, make_models.streets):
    # a software rasteriser draws flat colour far faster than a picture.
    "route_ground": {"color": rgba(0.3, 0.5, 0.22)},
    "route_road": {"color": rgba(0.24, 0.24, 0.26)},
    "route_sidewalk": {"color": rgba(0.62, 0.62, 0.6)},
    "route_parking_floor": {"texture": "route_park_tex1"},
    "route_plaza": {"color": rgba(0.5, 0.5, 0.52)},
    "route_building_a": {"texture": "route_windows_a"},
    "route_building_b": {"texture": "route_windows_b"},
    "route_building_c": {"texture": "route_windows_c"},
    "route_roof": {"color": rgba(0.35, 0.33, 0.32)},
    "route_house_wall": {"texture": "route_bricks_tex"},
    "route_house_roof": {"color": rgba(0.55, 0.2, 0.15)},
    "route_tree_trunk": {"color": rgba(0.4, 0.27, 0.15)},
    "route_tree_leaves": {"color": rgba(0.18, 0.45, 0.18)},
    "route_field": {"texture": "route_field_tex"},
    "route_hill": {"color": rgba(0.32, 0.48, 0.26)},
    "route_mountain": {"color": rgba(0.45, 0.42, 0.4)},
    "route_snow": {"color": rgba(0.95, 0.96, 0.98)},
    "route_rail": {"color": rgba(0.55, 0.55, 0.58)},
    "route_sleeper": {"color": rgba(0.35, 0.25, 0.18)},
    "route_ballast": {"color": rgba(0.45, 0.43, 0.4)},
    "route_train_body": {"color": rgba(0.2, 0.35, 0.6)},
    "route_train_window": {"color": rgba(0.85, 0.9, 0.95), "emission": rgba(0.3, 0.3, 0.25)},
    "route_barrier": {"texture": "route_stripes_rw"},
    "route_booth": {"color": rgba(0.85, 0.85, 0.8)},
    "route_canopy": {"color": rgba(0.2, 0.45, 0.7)},
    "route_shelter": {"color": rgba(0.25, 0.45, 0.7, 0.9)},
    "route_sign": {"color": rgba(0.1, 0.35, 0.8), "emission": rgba(0.02, 0.06, 0.15)},
    "route_pole": {"color": rgba(0.6, 0.6, 0.62)},
    "route_arrow": {"color": rgba(0.2, 0.95, 0.3, 0.9), "emission": rgba(0.1, 0.6, 0.15)},
    "route_cone": {"texture": "route_stripes_oc"},
    "route_bay_line": {"color": rgba(0.97, 0.97, 0.95)},
    "route_bay_fill": {"color": rgba(0.95, 0.8, 0.2, 0.6)},
    "route_jersey": {"color": rgba(0.85, 0.85, 0.82)},
    "route_parked_bus": {"color": rgba(0.7, 0.72, 0.75)},
    "route_car_red": {"color": rgba(0.8, 0.1, 0.1)},
    "route_car_blue": {"color": rgba(0.15, 0.3, 0.75)},
    "route_car_white": {"color": rgba(0.92, 0.92, 0.92)},
    "route_car_black": {"color": rgba(0.1, 0.1, 0.12)},
    "route_car_yellow": {"color": rgba(0.95, 0.8, 0.1)},
    "route_bike": {"color": rgba(0.2, 0.2, 0.2)},
    "route_rider": {"color": rgba(0.85, 0.3, 0.1)},
    "route_light_red": {"color": rgba(1.0, 0.1, 0.05), "emission": rgba(1.0, 0.05, 0.0)},
    "route_light_green": {"color": rgba(0.1, 1.0, 0.2), "emission": rgba(0.0, 1.0, 0.1)},
    "route_wall": {"color": rgba(0.55, 0.52, 0.48)},
    "route_rock": {"color": rgba(0.5, 0.48, 0.45)},
    "route_passenger_a": {"color": rgba(0.8, 0.3, 0.3)},
    "route_passenger_b": {"color": rgba(0.3, 0.5, 0.8)},
    "route_passenger_c": {"color": rgba(0.3, 0.7, 0.35)},
    "route_skin_tone": {"color": rgba(0.9, 0.72, 0.58)},
    "route_firework": {"color": rgba(1.0, 0.85, 0.3), "emission": rgba(1.0, 0.7, 0.2)},
    "route_sparkle": {"color": rgba(0.5, 0.9, 1.0), "emission": rgba(0.4, 0.8, 1.0)},
    "route_terminal": {"color": rgba(0.85, 0.8, 0.7)},
    "route_fence": {"color": rgba(0.3, 0.3, 0.32)},
    "route_mirror": {"color": rgba(0.6, 0.7, 0.8), "emission": rgba(0.05, 0.07, 0.08)},
    "route_dashboard": {"color": rgba(0.12, 0.12, 0.14)},
    "route_wheel_1": {"color": rgba(0.1, 0.1, 0.1)},
    "route_wheel_2": {"color": rgba(0.45, 0.1, 0.1)},
    "route_wheel_3": {"color": rgba(0.55, 0.45, 0.3)},
    "route_wheel_4": {"color": rgba(0.1, 0.25, 0.5)},
    "route_wheel_5": {"color": rgba(0.7, 0.6, 0.1)},
    # The skies the sky chooser picks from: night, day, the parking ground's overcast, dusk.
    "route_sky_night": {"color": rgba(0.03, 0.05, 0.14)},
    "route_sky_day": {"color": rgba(0.45, 0.68, 0.95)},
    "route_sky_parking": {"color": rgba(0.68, 0.72, 0.78)},
    "route_sky_dusk": {"color": rgba(0.95, 0.55, 0.35)},
}

# name: dict of Sprite fields
SPRITES = {
    "route_ui_button": {"color": rgba(0.1, 0.14, 0.22, 0.85)},
    "route_ui_button_green": {"color": rgba(0.1, 0.48, 0.2, 0.95)},
    "route_ui_button_red": {"color": rgba(0.72, 0.14, 0.1, 0.95)},
    "route_ui_button_yellow": {"color": rgba(0.98, 0.75, 0.1, 0.95)},
    "route_ui_button_blue": {"color": rgba(0.1, 0.33, 0.72, 0.95)},
    "route_ui_round": {"color": rgba(0.1, 0.14, 0.22, 0.85), "shape": "circle"},
    "route_ui_start": {"color": rgba(0.1, 0.48, 0.2, 1), "shape": "circle", "label": "START"},
    "route_ui_stop": {"color": rgba(0.72, 0.14, 0.1, 1), "shape": "circle", "label": "STOP"},
    "route_ui_wheel": {"color": rgba(0.15, 0.15, 0.17, 0.9), "shape": "circle"},
    "route_ui_pedal": {"color": rgba(0.3, 0.3, 0.32, 0.95)},
    "route_ui_arrow": {"color": rgba(1.0, 0.85, 0.1, 1), "shape": "arrow"},
    "route_ui_ring": {"color": rgba(1.0, 0.85, 0.1, 1), "shape": "circle"},
    "route_ui_lamp_green": {"color": rgba(0.1, 0.95, 0.2, 1), "shape": "circle"},
    "route_ui_lamp_orange": {"color": rgba(1.0, 0.6, 0.05, 1), "shape": "arrow"},
    "route_ui_dial": {"color": rgba(0.05, 0.05, 0.08, 0.9), "shape": "circle"},
    "route_ui_needle": {"color": rgba(0.95, 0.15, 0.1, 1)},
    "route_ui_tick": {"color": rgba(0.92, 0.92, 0.95, 1)},
    "route_ui_panel": {"color": rgba(0.04, 0.07, 0.13, 0.92)},
    "route_ui_cover": {"color": rgba(0.0, 0.0, 0.0, 1.0)},
    "route_ui_star": {"color": rgba(1.0, 0.85, 0.1, 1), "shape": "star"},
    "route_ui_coin": {"color": rgba(1.0, 0.8, 0.1, 1), "shape": "coin"},
    "route_ui_heart": {"color": rgba(0.72, 0.12, 0.18, 1), "shape": "circle", "label": "3"},
    "route_ui_belt": {"color": rgba(0.72, 0.22, 0.05, 1), "shape": "circle", "label": "BELT"},
}

# name: (file under content/sounds, seconds); looping clips loop on their source
SOUNDS = {
    "route_snd_engine": ("route_engine.wav", 1.0),
    "route_snd_busstart": ("route_busstart.wav", 1.8),
    "route_snd_turnleft": ("route_turnleft.wav", 1.6),
    "route_snd_turnright": ("route_turnright.wav", 1.6),
    "route_snd_beep": ("route_beep.wav", 0.6),
    "route_snd_click": ("route_click.wav", 0.1),
    "route_snd_announcement": ("route_announcement.wav", 3.0),
    "route_snd_horn": ("route_horn.wav", 1.0),
    "route_snd_please": ("route_please.wav", 1.5),
    "route_snd_chair": ("route_chair.wav", 0.5),
    "route_snd_brake": ("route_brake.wav", 1.2),
    "route_snd_door": ("route_door.wav", 2.0),
    "route_snd_gear": ("route_gear.wav", 0.4),
    "route_snd_arrive": ("route_arrive.wav", 2.5),
    "route_snd_indicator": ("route_indicator.wav", 0.8),
    "route_snd_drive_safe": ("route_drive_safe.wav", 2.0),
    "route_snd_please_door": ("route_please_door.wav", 2.0),
    "route_snd_alarm": ("route_alarm.wav", 2.0),
    "route_snd_reverse": ("route_reverse.wav", 1.0),
    "route_snd_parkingend": ("route_parkingend.wav", 2.5),
    "route_snd_seatbelt": ("route_seatbelt.wav", 1.0),
    "route_snd_toll_gate": ("route_toll_gate.wav", 1.5),
    "route_snd_rumble": ("route_rumble.wav", 0.8),
    "route_snd_crossing_bell": ("route_crossing_bell.wav", 1.0),
}


def asset_list():
    assets = []
    for name, (color, pattern, pcolor, pscale) in TEXTURES.items():
        assets.append({"type": "Texture", "name": name, "color": color, "pattern": pattern,
                       "patternColor": pcolor, "patternScale": pscale})
    for name, fields in MATERIALS.items():
        assets.append({"type": "Material", "name": name, **fields})
    for name, fields in SPRITES.items():
        assets.append({"type": "Sprite", "name": name, **fields})
    for name, (file, length) in SOUNDS.items():
        assets.append({"type": "AudioClip", "name": name, "file": file, "length": length})
    assets.append({"type": "VehicleSettings", "name": VEHICLE_SETTINGS, "controlScheme": "wheel", "speedUnit": "kmh"})
    return {"assets": assets}


def names():
    out = set(TEXTURES) | set(MATERIALS) | set(SPRITES) | set(SOUNDS) | {VEHICLE_SETTINGS}
    return out
