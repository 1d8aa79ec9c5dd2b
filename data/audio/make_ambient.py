#!/usr/bin/env python3
"""Synthesises the two looping ambient tracks of the program.

Soft pad chords with a slow swell; every partial completes a whole number of
cycles in the loop, so the tracks repeat without a click.
Run: python3 data/audio/make_ambient.py
"""
import math
import os
import struct
import wave

RATE = 22050
SECONDS = 12


def track(name, chord, swell):
    n = RATE * SECONDS
    frames = bytearray()
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, f in enumerate(chord):
            # Round to whole cycles per loop.
            f = round(f * SECONDS) / SECONDS
            amp = 0.5 + 0.5 * math.sin(2 * math.pi * (t / SECONDS) * swell + k * 1.7)
            v += amp * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * 2 * f * t))
        v = v / (len(chord) * 1.3) * 0.35
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print("wrote", path)


track("menu_ambient.wav", [110.0, 164.81, 220.0, 277.18], 1)
track("space_ambient.wav", [73.42, 110.0, 146.83, 185.0, 220.0], 2)
