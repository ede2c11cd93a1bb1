#!/usr/bin/env python3
"""Writes assets/click.wav, the short click of the navigation buttons.

A 45 ms mono burst at 44.1 kHz: a 1.8 kHz tone and a softer 3.6 kHz overtone under a
fast exponential decay, with a 1 ms fade-in so that the start does not pop. The build
does not run this; run it by hand and commit the result when the click should change:

    python3 tools/make_click.py [OUTPUT.wav]
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
LENGTH_S = 0.045
PEAK = 0.55  # of full scale, so the click never clips on a loud tablet speaker


def samples():
    count = int(RATE * LENGTH_S)
    fade_in = int(RATE * 0.001)
    for i in range(count):
        t = i / RATE
        envelope = math.exp(-t / 0.008)
        if i < fade_in:
            envelope *= i / fade_in
        tone = 0.8 * math.sin(2 * math.pi * 1800 * t) + 0.2 * math.sin(2 * math.pi * 3600 * t)
        yield int(max(-1.0, min(1.0, PEAK * envelope * tone)) * 32767)


def main():
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "click.wav"
    with wave.open(str(out), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", s) for s in samples()))
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
