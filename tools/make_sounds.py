#!/usr/bin/env python3
"""Makes the game's sound clips: one small WAV for every AudioClip asset in <content>/assets/*.json.

The clips are made with sox (engine hum, horn, clicks, hiss, beeps, bells) and espeak-ng (spoken
prompts), chosen by the words in the clip's name and file, and cut or padded to the asset's `length`
so that the game's idea of a clip's length and the sound agree. Mono, 22050 Hz, 16 bit.

    tools/make_sounds.py                         # content/ of this repository
    tools/make_sounds.py --content DIR [--content DIR2 ...]
    tools/make_sounds.py --check                 # only report clips whose WAV is missing

Run it again whenever AudioClip assets are added, and commit the WAVs with them.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

RATE = 22050
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Spoken prompts, by the words of the clip's name (all of them must appear), most particular first.
PHRASES = [
    (("please", "door"), "Please open the door."),
    (("please",), "Please, watch out!"),
    (("turnleft",), "Turn left."),
    (("turn", "left"), "Turn left."),
    (("turnright",), "Turn right."),
    (("turn", "right"), "Turn right."),
    (("seatbelt",), "Seat belt, please."),
    (("seat", "belt"), "Seat belt, please."),
    (("drive", "safe"), "Drive safe."),
    (("anu",), "Next stop. Please hold on."),
    (("annucement",), "Next stop. Please hold on."),
    (("announcement",), "Next stop. Please hold on."),
    (("welcome",), "Welcome aboard."),
    (("thanks",), "Thank you."),
]
# Other clips whose name has one of these words are read out as the rest of their name says.
VOICE_WORDS = {"voice", "say", "speech", "prompt", "congrats", "congratulations", "passenger", "passengers"}
# Words left out of such a spoken text.
FILLER_WORDS = {"sound", "sounds", "sfx", "snd", "clip", "audio", "voice", "wav", "route", "menu", "menus",
                "second", "props", "ads", "game", "core", "prompt", "speech", "say", "the"}


def sox(args, out):
    subprocess.run(["sox", "-R", "-V1", "-n", "-r", str(RATE), "-c", "1", "-b", "16", out] + args, check=True)


def sox_file(src, out, effects):
    subprocess.run(["sox", "-R", "-V1", src, "-r", str(RATE), "-c", "1", "-b", "16", out] + effects, check=True)


# Each recipe writes `length` seconds (roughly; the result is fitted afterwards).
def engine_hum(out, length):
    # A diesel idle: two low saws beating against each other, with a slow throb; loops cleanly because
    # every partial fits a whole number of periods into the clip.
    sox(["synth", f"{length}", "sawtooth", "55", "sawtooth", "82.5", "sine", "27.5", "remix", "1-3", "gain", "-10",
         "tremolo", "8", "40", "lowpass", "600", "gain", "-n", "-6"], out)


def horn(out, length):
    sox(["synth", f"{length}", "square", "392", "square", "494", "remix", "1-2", "gain", "-8", "lowpass", "2200",
         "fade", "q", "0.02", f"{length}", "0.05", "gain", "-n", "-4"], out)


def click(out, length):
    sox(["synth", "0.03", "sine", "1800", "fade", "q", "0.001", "0.03", "0.02", "pad", "0", f"{max(0, length - 0.03)}",
         "gain", "-n", "-3"], out)


def hiss(out, length):
    sox(["synth", f"{length}", "whitenoise", "lowpass", "3000", "highpass", "400", "fade", "q", "0.05", f"{length}",
         f"{min(0.4, length / 2)}", "gain", "-n", "-8"], out)


def squeal(out, length):
    sox(["synth", f"{length}", "sine", "2600", "sine", "2650", "remix", "1-2", "gain", "-8", "tremolo", "18", "60",
         "fade", "q", "0.03", f"{length}", "0.1", "gain", "-n", "-10"], out)


def beeps(out, length, pitch=1000, rate=2.0):
    with tempfile.TemporaryDirectory() as tmp:
        one = os.path.join(tmp, "one.wav")
        sox(["synth", f"{0.5 / rate}", "sine", str(pitch), "pad", "0", f"{0.5 / rate}", "gain", "-n", "-6"], one)
        count = max(1, int(round(length * rate)))
        subprocess.run(["sox", "-V1"] + [one] * count + [out], check=True)


def ticks(out, length):
    beeps(out, length, pitch=2400, rate=2.0)


def chime(out, length):
    sox(["synth", f"{length}", "pluck", "C5", "pluck", "E5", "pluck", "G5", "remix", "1-3", "gain", "-10", "fade", "q", "0.005",
         f"{length}", f"{length * 0.8}", "gain", "-n", "-4"], out)


def bell(out, length):
    beeps(out, length, pitch=820, rate=2.5)


def clunk(out, length):
    sox(["synth", "0.12", "brownnoise", "lowpass", "500", "fade", "q", "0.002", "0.12", "0.08", "pad", "0",
         f"{max(0, length - 0.12)}", "gain", "-n", "-3"], out)


def crank(out, length):
    # The starter turning over, then the engine catching.
    sox(["synth", f"{length}", "sawtooth", "40", "sawtooth", "60", "remix", "1-2", "gain", "-8", "tremolo", "12", "80",
         "lowpass", "700", "fade", "q", "0.05", f"{length}", "0.2", "gain", "-n", "-5"], out)


def train_horn(out, length):
    sox(["synth", f"{length}", "sawtooth", "311", "sawtooth", "370", "sawtooth", "466", "remix", "1-3", "gain", "-10",
         "lowpass", "1500", "fade", "q", "0.1", f"{length}", "0.3", "gain", "-n", "-6"], out)


def crash(out, length):
    sox(["synth", f"{length}", "brownnoise", "lowpass", "1800", "fade", "q", "0.002", f"{length}", f"{length * 0.9}",
         "gain", "-n", "-2"], out)


def music(out, length):
    # A calm menu loop: a few plucked chords.
    sox(["synth", f"{length}", "pluck", "A3", "pluck", "C4", "pluck", "E4", "remix", "1-3", "gain", "-10", "tremolo", "0.5", "30",
         "gain", "-n", "-10"], out)


def spoken(text):
    def make(out, length):
        subprocess.run(["espeak-ng", "-s", "165", "-w", out, text], check=True, stdout=subprocess.DEVNULL)
    return make


# The first rule whose words appear in the clip's name or file decides its sound.
RECIPES = [
    ({"horn", "honk"}, horn),
    ({"train", "rail", "railway"}, train_horn),
    ({"start", "starter", "ignition", "busstart"}, crank),
    ({"engine", "motor", "idle", "rpm"}, engine_hum),
    ({"door", "hiss", "air", "pneumatic"}, hiss),
    ({"brake", "break", "breek", "squeal"}, squeal),
    ({"reverse", "beep", "backward"}, beeps),
    ({"ind", "indicator", "indicators", "blinker", "tick"}, ticks),
    ({"coin", "coins", "cash", "reward", "money", "ding", "buy", "unlock", "claim", "bonus"}, chime),
    ({"bell", "crossing", "gate", "alarm"}, bell),
    ({"gear", "clunk", "chair", "seat"}, clunk),
    ({"crash", "hit", "collision", "bump", "rumble", "thud"}, crash),
    ({"music", "theme", "bgm", "background"}, music),
    ({"click", "button", "tap", "press", "ui"}, click),
]


def words_of(*names):
    out = []
    for name in names:
        stem = os.path.splitext(os.path.basename(name))[0]
        stem = re.sub(r"([a-z])([A-Z])", r"\1 \2", stem)
        out += [w for w in re.split(r"[^A-Za-z]+", stem.lower()) if w]
    return out


def recipe_for(name, file):
    words = words_of(name, file)
    word_set = set(words)
    for phrase, text in PHRASES:
        if all(w in word_set for w in phrase):
            return "voice", spoken(text)
    if word_set & VOICE_WORDS:
        text = " ".join(w for w in words_of(name) if w not in FILLER_WORDS) or name
        return "voice", spoken(text.capitalize() + ".")
    for keys, recipe in RECIPES:
        if word_set & keys:
            return recipe.__name__, recipe
    return "chime", chime


def duration(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def fit(src, out, length):
    """Cuts or pads a clip to `length` seconds; speech that is too long is spoken faster first."""
    have = duration(src)
    effects = []
    if have > length * 1.02 and have <= length * 2.0:
        effects += ["tempo", "-s", f"{have / length:.3f}"]
        have = length
    effects += ["trim", "0", f"{length}"] if have >= length else ["pad", "0", f"{length - have:.4f}"]
    sox_file(src, out, effects)


def clips_in(content):
    clips = []
    folder = os.path.join(content, "assets")
    for entry in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not entry.endswith(".json"):
            continue
        path = os.path.join(folder, entry)
        with open(path, encoding="utf-8") as f:
            try:
                doc = json.load(f)
            except json.JSONDecodeError as e:
                sys.exit(f"make_sounds: {path}: not valid JSON ({e})")
        for i, asset in enumerate(doc.get("assets", [])):
            if asset.get("type") != "AudioClip":
                continue
            name, file = asset.get("name", ""), asset.get("file", "")
            where = f"{path}: assets[{i}] \"{name}\""
            if not file:
                print(f"make_sounds: {where} has no file; skipped", file=sys.stderr)
                continue
            if os.path.isabs(file) or ".." in file.split("/") or not file.lower().endswith(".wav"):
                sys.exit(f"make_sounds: {where}: \"{file}\" is not a WAV file name under sounds/")
            length = float(asset.get("length", 1.0))
            if not 0 < length <= 120:
                sys.exit(f"make_sounds: {where}: length {length} is not between 0 and 120 seconds")
            clips.append((name, file, length))
    return clips


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", action="append", help="content folder (default: content/ of the repository)")
    parser.add_argument("--check", action="store_true", help="only list clips without a WAV; exit 1 if any")
    args = parser.parse_args()
    for tool in ("sox", "soxi", "espeak-ng"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: {tool} is not installed (Debian packages sox and espeak-ng)")
    missing = 0
    for content in args.content or [os.path.join(REPO, "content")]:
        sounds = os.path.join(content, "sounds")
        by_file = {}
        for name, file, length in clips_in(content):
            by_file.setdefault(file, (name, length))
        for file, (name, length) in sorted(by_file.items()):
            out = os.path.join(sounds, file)
            if args.check:
                if not os.path.exists(out):
                    print(f"missing: {out} (clip {name})")
                    missing += 1
                continue
            os.makedirs(os.path.dirname(out), exist_ok=True)
            kind, recipe = recipe_for(name, file)
            with tempfile.TemporaryDirectory() as tmp:
                raw = os.path.join(tmp, "raw.wav")
                recipe(raw, length)
                fit(raw, out, length)
            print(f"{out}: {kind}, {length:g} s")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
