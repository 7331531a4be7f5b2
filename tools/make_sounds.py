#!/usr/bin/env python3
"""Synthesises the game's sound effects, its engine loop and its two music loops into
assets/sounds/ from the parameters in tools/sounds.toml.

Pure Python with plain arithmetic (no library sine or exponential), so the same parameters give
the same bytes on every machine:
    python3 tools/make_sounds.py            writes assets/sounds/*.wav
    python3 tools/make_sounds.py --check    says which committed file differs from what it makes
"""
import argparse
import os
import random
import struct
import sys
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
PARAMETERS = os.path.join(HERE, "sounds.toml")
OUT = os.path.join(HERE, "..", "assets", "sounds")
TAU = 6.283185307179586
NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def exp(x):
    """e**x by halving until small, a short series, then squaring back: only + - * /."""
    halvings = 0
    while abs(x) > 0.5:
        x /= 2
        halvings += 1
    term, total = 1.0, 1.0
    for n in range(1, 14):
        term *= x / n
        total += term
    for _ in range(halvings):
        total *= total
    return total


def ln(x):
    """Natural logarithm by Newton's method on exp."""
    y = 0.0
    while x > 2.0:
        x /= 2.718281828459045
        y += 1
    while x < 0.5:
        x *= 2.718281828459045
        y -= 1
    z = x - 1
    for _ in range(30):
        z -= 1 - x / exp(z)
    return y + z


def sine(phase):
    """sin(TAU * phase) for any phase in cycles, from a polynomial on a quarter wave."""
    p = phase - int(phase) if phase >= 0 else phase - int(phase) + 1
    sign = 1.0
    if p >= 0.5:
        p -= 0.5
        sign = -1.0
    if p > 0.25:
        p = 0.5 - p
    x = p * TAU
    x2 = x * x
    # Taylor terms to x**11: below 1e-9 on a quarter wave, far under one step of 16 bits.
    return sign * x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))))


def note_frequency(name):
    """'A4' is 440 Hz; sharps as 'C#5', flats as 'Bb3'."""
    step = NOTE_STEPS[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    step += (int(rest) - 4) * 12
    return 440.0 * exp(step / 12 * 0.6931471805599453)


def oscillator(wave, phase, duty):
    p = phase - int(phase)
    if wave == "sine":
        return sine(phase)
    if wave == "square":
        return 1.0 if p < duty else -1.0
    if wave == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if wave == "saw":
        return 2 * p - 1
    raise ValueError("unknown wave " + wave)


def render_layer(layer, rate, into, offset=0.0, loop_length=None):
    """Adds one voice to into (a list of floats): a wave or noise with a pitch glide, vibrato,
    an envelope of attack, exponential decay and release, and for noise a one-pole low-pass."""
    wave = layer.get("wave", "sine")
    start = offset + layer.get("start", 0.0)
    length = layer["length"]
    volume = layer.get("volume", 0.5)
    attack = max(layer.get("attack", 0.002), 1.0 / rate)
    decay = layer.get("decay", 0.0)
    release = max(layer.get("release", 0.01), 1.0 / rate)
    freq = layer.get("freq", 440.0)
    if isinstance(freq, str):
        freq = note_frequency(freq)
    glide_to = layer.get("to", freq)
    if isinstance(glide_to, str):
        glide_to = note_frequency(glide_to)
    glide = ln(glide_to / freq) if glide_to != freq else 0.0
    vibrato_rate, vibrato_depth = layer.get("vibrato", [0.0, 0.0])
    duty = layer.get("duty", 0.5)
    cutoff = layer.get("cutoff", 0.0)
    noise = random.Random(layer.get("seed", 1))
    smooth = 0.0
    alpha = 0.0
    if cutoff:
        w = TAU * cutoff / rate
        alpha = w / (w + 1)
    decay_step = exp(-1.0 / (decay * rate)) if decay else 1.0
    decay_gain = 1.0
    phase = 0.0
    first = int(start * rate + 0.5)
    count = int(length * rate + 0.5)
    for i in range(count):
        t = i / rate
        if wave == "noise":
            value = noise.random() * 2 - 1
            if cutoff:
                smooth += alpha * (value - smooth)
                value = smooth * 2
        else:
            value = oscillator(wave, phase, duty)
            f = freq * exp(glide * t / length) if glide else freq
            if vibrato_depth:
                f *= 1 + vibrato_depth * sine(vibrato_rate * t)
            phase += f / rate
        envelope = min(1.0, t / attack, (length - t) / release) * decay_gain
        decay_gain *= decay_step
        at = first + i
        if loop_length:
            at %= loop_length
        elif at >= len(into):
            into.extend([0.0] * (at - len(into) + 1))
        into[at] += value * envelope * volume


def render_effect(sound, rate):
    samples = []
    for layer in sound["layers"]:
        notes = layer.get("notes")
        if notes:
            # An arpeggio: the layer again for each note, step seconds apart.
            for index, name in enumerate(notes.split()):
                render_layer(dict(layer, freq=name, to=name), rate, samples, offset=index * layer["step"])
        else:
            render_layer(layer, rate, samples)
    return samples


def render_loop(sound, rate):
    """A loop whose tails wrap round to its start, so it repeats without a seam."""
    length = int(sound["length"] * rate + 0.5)
    samples = [0.0] * length
    for layer in sound["layers"]:
        freq = layer.get("freq")
        if isinstance(freq, (int, float)) and abs(freq * sound["length"] - round(freq * sound["length"])) > 1e-9:
            raise ValueError("a loop's steady tone must fit whole cycles: %s Hz in %s s" % (freq, sound["length"]))
        render_layer(layer, rate, samples, loop_length=length)
    # A loop plays for long: no offset that would push the mix off centre.
    mean = sum(samples) / length
    return [s - mean for s in samples]


def render_music(music, rate, instruments):
    beat = 60.0 / music["bpm"]
    length = int(music["beats"] * beat * rate + 0.5)
    samples = [0.0] * length
    for track in music["tracks"]:
        if "notes" in track:
            at = 0.0
            for token in track["notes"].split():
                name, beats = token.split(":")
                if name != "-":
                    layer = dict(track["voice"], freq=name, to=name, length=float(beats) * beat * track.get("legato", 0.9))
                    render_layer(layer, rate, samples, offset=at * beat, loop_length=length)
                at += float(beats)
            if abs(at - music["beats"]) > 1e-9:
                raise ValueError("a track of %s beats in a loop of %s" % (at, music["beats"]))
        else:
            step = track["step"]
            for index, hit in enumerate(track["pattern"].replace(" ", "")):
                if hit != ".":
                    for layer in instruments[hit]["layers"]:
                        layer = dict(layer, volume=layer.get("volume", 0.5) * track.get("volume", 1.0))
                        render_layer(layer, rate, samples, offset=index * step * beat, loop_length=length)
    return samples


def wav_bytes(samples, rate, gain):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(gain, 0.98 / peak) if gain else 0.98 / peak
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * scale * 32767))))) for s in samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(frames), b"WAVE", b"fmt ", 16, 1, 1, rate,
                         rate * 2, 2, 16, b"data", len(frames))
    return header + frames


def make_all(parameters):
    rate = parameters["sample_rate"]
    files = {}
    for name, sound in parameters["effects"].items():
        files[name + ".wav"] = wav_bytes(render_effect(sound, rate), rate, sound.get("gain"))
    for name, sound in parameters["loops"].items():
        files[name + ".wav"] = wav_bytes(render_loop(sound, rate), rate, sound.get("gain"))
    for name, music in parameters["music"].items():
        files[name + ".wav"] = wav_bytes(render_music(music, rate, parameters["drums"]), rate, music.get("gain"))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--out", default=OUT, help="folder to write or check (default assets/sounds)")
    args = parser.parse_args()
    with open(PARAMETERS, "rb") as f:
        files = make_all(tomllib.load(f))
    if args.check:
        wrong = [name for name, data in sorted(files.items())
                 if not os.path.exists(os.path.join(args.out, name))
                 or open(os.path.join(args.out, name), "rb").read() != data]
        extra = sorted(set(n for n in os.listdir(args.out) if n.endswith(".wav")) - set(files))
        for name in wrong:
            print("differs from its parameters: " + name)
        for name in extra:
            print("made from no parameters: " + name)
        return 1 if wrong or extra else 0
    os.makedirs(args.out, exist_ok=True)
    for name, data in sorted(files.items()):
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    print("%d files, %d bytes in all" % (len(files), sum(len(d) for d in files.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
