#!/usr/bin/env python3
"""Synthesises the route scene's sounds into content/sounds/route_*.wav (8-bit mono, 11025 Hz).

Plain tones, chimes and filtered noise: small files that the window build can play until recorded sounds
replace them. The clip lengths match the AudioClip assets in route_assets.py; loops are built from whole
cycles so they repeat without a click. Every run writes the same bytes.
"""

import argparse
import math
import random
import struct
import sys
import wave
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import route_assets  # noqa: E402

RATE = 11025
REPO = Path(__file__).resolve().parents[2]


def tone(f, t):
    return math.sin(2 * math.pi * f * t)


def envelope(t, length, attack=0.01, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


class Noise:
    """Low-passed white noise, seeded so that the files do not change between runs."""

    def __init__(self, seed, smooth):
        self.rng = random.Random(seed)
        self.smooth = smooth
        self.v = 0.0

    def __call__(self):
        self.v += (self.rng.uniform(-1, 1) - self.v) * self.smooth
        return self.v


def chime(notes, note_length):
    def f(t, length):
        i = min(int(t / note_length), len(notes) - 1)
        local = t - i * note_length
        decay = math.exp(-local * 4)
        return 0.6 * decay * (tone(notes[i], t) + 0.3 * tone(notes[i] * 2, t)) * envelope(t, length)
    return f


def engine_loop():
    noise = Noise(1, 0.08)

    def f(t, length):
        base = 55.0
        return 0.35 * tone(base, t) + 0.25 * tone(base * 2, t) + 0.15 * tone(base * 3, t) + 0.2 * noise()
    return f


def crank():
    noise = Noise(2, 0.1)

    def f(t, length):
        rpm = 20 + 35 * min(1.0, t / (length * 0.7))
        chug = 0.5 + 0.5 * tone(8 + 6 * t, t)
        return (0.4 * tone(rpm, t) + 0.3 * noise()) * chug * envelope(t, length, 0.05, 0.3)
    return f


def beep(freq, on, period):
    def f(t, length):
        return 0.5 * tone(freq, t) if (t % period) < on else 0.0
    return f


def hiss(seed, smooth, decay, thunk=False):
    noise = Noise(seed, smooth)

    def f(t, length):
        v = 0.6 * noise() * math.exp(-t * decay) * envelope(t, length, 0.02, 0.1)
        if thunk and t > length - 0.3:
            local = t - (length - 0.3)
            v += 0.6 * tone(70, t) * math.exp(-local * 12)
        return v
    return f


def click(freq, count, spacing):
    def f(t, length):
        k = int(t / spacing)
        local = t - k * spacing
        if k >= count:
            return 0.0
        return 0.7 * tone(freq, t) * math.exp(-local * 60)
    return f


def horn():
    def f(t, length):
        return 0.3 * (math.copysign(1, tone(350, t)) + math.copysign(1, tone(440, t))) * 0.6
    return f


def siren():
    def f(t, length):
        # The pitch sweeps 450..950 Hz once a second, so the two-second loop repeats without a click.
        return 0.45 * math.sin(2 * math.pi * (700 * t - 250 / (2 * math.pi) * math.cos(2 * math.pi * t)))
    return f


def whirr():
    noise = Noise(3, 0.3)

    def f(t, length):
        return (0.35 * tone(180 + 40 * t, t) + 0.15 * noise()) * envelope(t, length, 0.1, 0.3)
    return f


VOICES = {
    "route_engine.wav": engine_loop(),
    "route_busstart.wav": crank(),
    "route_turnleft.wav": chime([523, 392], 0.5),
    "route_turnright.wav": chime([392, 523], 0.5),
    "route_beep.wav": beep(1000, 0.3, 0.6),
    "route_click.wav": click(1800, 1, 0.1),
    "route_announcement.wav": chime([523, 659, 784, 1046], 0.7),
    "route_horn.wav": horn(),
    "route_please.wav": chime([659, 523], 0.7),
    "route_chair.wav": click(900, 2, 0.2),
    "route_brake.wav": hiss(4, 0.6, 2.0),
    "route_door.wav": hiss(5, 0.5, 1.2, thunk=True),
    "route_gear.wav": click(140, 1, 0.4),
    "route_arrive.wav": chime([523, 659, 784, 1046], 0.6),
    "route_indicator.wav": click(2400, 2, 0.4),
    "route_drive_safe.wav": chime([784, 659, 523], 0.6),
    "route_please_door.wav": chime([523, 659, 523], 0.6),
    "route_alarm.wav": siren(),
    "route_reverse.wav": beep(1200, 0.25, 0.5),
    "route_parkingend.wav": chime([392, 523, 659, 784], 0.6),
    "route_seatbelt.wav": chime([880], 1.0),
    "route_toll_gate.wav": whirr(),
    "route_rumble.wav": hiss(6, 0.15, 0.5),
    "route_crossing_bell.wav": click(1500, 2, 0.5),
}


def render(voice, length):
    frames = bytearray()
    for i in range(int(RATE * length)):
        t = i / RATE
        v = max(-1.0, min(1.0, voice(t, length)))
        frames += struct.pack("B", int(round(128 + v * 120)))
    return bytes(frames)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", type=Path, default=REPO / "content")
    args = parser.parse_args()
    out = args.content / "sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, (file, length) in route_assets.SOUNDS.items():
        voice = VOICES[file]
        with wave.open(str(out / file), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(RATE)
            w.writeframes(render(voice, length))
    missing = set(VOICES) - {f for f, _ in route_assets.SOUNDS.values()}
    if missing:
        raise SystemExit("voices without a clip: " + ", ".join(sorted(missing)))
    print(f"{len(route_assets.SOUNDS)} sounds in {out}")


if __name__ == "__main__":
    main()
