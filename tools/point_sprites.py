#!/usr/bin/env python3
"""Draws the two sprites of the coordination test's points into assets/exercises/:
punto.png (a target in the house magenta) and punto_pulsado.png (a green disc with a
check mark). Only the standard library is used; the outputs are committed."""

import math
import os
import struct
import zlib

SIZE = 192
SAMPLES = 4  # per axis, for smooth edges
PRIMARY = (237, 25, 109)
SUCCESS = (32, 142, 96)
WHITE = (255, 255, 255)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def target(x, y):
    r = math.hypot(x, y)
    if r > 0.48:
        return None
    if r > 0.36 or r < 0.15:
        return PRIMARY
    return WHITE


def pressed(x, y):
    r = math.hypot(x, y)
    if r > 0.48:
        return None
    check = min(segment_distance(x, y, -0.2, 0.0, -0.06, -0.15), segment_distance(x, y, -0.06, -0.15, 0.22, 0.16))
    return WHITE if check < 0.055 else SUCCESS


def render(shade):
    rows = []
    for j in range(SIZE):
        row = bytearray([0])
        for i in range(SIZE):
            acc = [0, 0, 0]
            covered = 0
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / SIZE - 0.5
                    y = 0.5 - (j + (sj + 0.5) / SAMPLES) / SIZE
                    colour = shade(x, y)
                    if colour is not None:
                        covered += 1
                        for k in range(3):
                            acc[k] += colour[k]
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered])
            else:
                row += bytes([0, 0, 0])
            row += bytes([255 * covered // (SAMPLES * SAMPLES)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "exercises")
    os.makedirs(out, exist_ok=True)
    for name, shade in (("punto.png", target), ("punto_pulsado.png", pressed)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(render(shade)))


if __name__ == "__main__":
    main()
