#!/usr/bin/env python3
"""Writes the shipped standard logo data/stlogo.bmp (run once by hand; the .bmp is committed).

The logo page of the logo designer is 210 x 40 mm at 5 pixels per millimetre: 1050 x 200 pixels,
a Windows bitmap with 32 bits per pixel (BI_RGB, bottom-up rows), like the designer writes it.
Design: white background, the word "Kontavo" drawn from simple strokes, a blue bar beneath it
and a thin light-blue line to the right edge. Standard library only.
"""
import math
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 1050, 200
WHITE = (255, 255, 255)
BLUE = (0, 94, 170)
LIGHT_BLUE = (120, 170, 215)
INK = (40, 55, 71)

STROKE = 7.0          # half the stroke width of the letters
BASE, XTOP, ATOP = 140.0, 70.0, 30.0  # baseline, x-height line, ascender line
R = (BASE - XTOP) / 2  # radius of the round letters (centre line)


def seg(ax, ay, bx, by):
    """Distance function of a stroke from (ax, ay) to (bx, by) with round ends."""
    def d(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        t = max(0.0, min(1.0, (vx * wx + vy * wy) / (vx * vx + vy * vy)))
        return math.hypot(wx - t * vx, wy - t * vy) - STROKE
    return d, (min(ax, bx) - STROKE, min(ay, by) - STROKE, max(ax, bx) + STROKE, max(ay, by) + STROKE)


def arc(cx, cy, r, a0=0.0, a1=360.0):
    """Distance function of a circular stroke from angle a0 to a1 (degrees, y up, counter-clockwise)."""
    def inside(angle):
        return (angle - a0) % 360.0 <= (a1 - a0) % 360.0 or a1 - a0 >= 360.0
    ends = [(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a in (a0, a1)]

    def d(x, y):
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
        if inside(angle):
            return abs(math.hypot(x - cx, y - cy) - r) - STROKE
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - STROKE
    return d, (cx - r - STROKE, cy - r - STROKE, cx + r + STROKE, cy + r + STROKE)


def rect(x0, y0, x1, y1):
    def d(x, y):
        return max(x0 - x, x - x1, y0 - y, y - y1)
    return d, (x0, y0, x1, y1)


def word(x):
    """The strokes of "Kontavo" starting at x; returns (shapes, end x)."""
    gap = 18.0
    cy = BASE - R
    shapes = []
    # K
    shapes += [seg(x, ATOP, x, BASE), seg(x + 8, 98, x + 58, ATOP), seg(x + 24, 82, x + 60, BASE)]
    x += 60 + gap + STROKE
    # o
    shapes += [arc(x + R, cy, R)]
    x += 2 * R + gap + STROKE
    # n
    shapes += [seg(x, XTOP, x, BASE), arc(x + R, cy, R, 0, 180), seg(x + 2 * R, cy, x + 2 * R, BASE)]
    x += 2 * R + gap + STROKE
    # t
    shapes += [seg(x + 10, 44, x + 10, BASE - 12), arc(x + 24, BASE - 12, 14, 180, 300),
               seg(x - 6, XTOP + 4, x + 30, XTOP + 4)]
    x += 36 + gap
    # a
    shapes += [arc(x + R, cy, R), seg(x + 2 * R, XTOP, x + 2 * R, BASE)]
    x += 2 * R + gap + STROKE
    # v
    shapes += [seg(x, XTOP, x + 31, BASE), seg(x + 31, BASE, x + 62, XTOP)]
    x += 62 + gap + STROKE
    # o
    shapes += [arc(x + R, cy, R)]
    x += 2 * R + STROKE
    return shapes, x


def render():
    letters, end = word(48)
    layers = [
        (LIGHT_BLUE, [rect(40, 164, 1010, 168)]),
        (BLUE, [rect(40, 160, end + 8, 172)]),
        (INK, letters),
    ]
    pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    for colour, shapes in layers:
        x0 = max(0, int(min(b[0] for _, b in shapes)) - 2)
        y0 = max(0, int(min(b[1] for _, b in shapes)) - 2)
        x1 = min(WIDTH, int(max(b[2] for _, b in shapes)) + 3)
        y1 = min(HEIGHT, int(max(b[3] for _, b in shapes)) + 3)
        for y in range(y0, y1):
            row = pixels[y]
            for x in range(x0, x1):
                px, py = x + 0.5, y + 0.5
                near = [d for d, b in shapes if b[0] - 1 <= px <= b[2] + 1 and b[1] - 1 <= py <= b[3] + 1]
                dist = min(d(px, py) for d in near) if near else 9.0
                cover = max(0.0, min(1.0, 0.5 - dist))
                if cover > 0.0:
                    row[x] = tuple(round(o * (1 - cover) + c * cover) for o, c in zip(row[x], colour))
    return pixels


def bmp32(pixels):
    height, width = len(pixels), len(pixels[0])
    image = bytearray()
    for row in reversed(pixels):  # bottom-up
        for r, g, b in row:
            image += bytes((b, g, r, 255))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 32, 0, len(image), 5000, 5000, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(image), 0, 0, 14 + len(info))
    return header + info + bytes(image)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'data' / 'stlogo.bmp'
    target.write_bytes(bmp32(render()))
    print(f'{target}: {WIDTH} x {HEIGHT}, 32 bpp')


if __name__ == '__main__':
    main()
