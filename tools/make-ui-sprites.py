#!/usr/bin/env python3
"""Draws the user-interface sprites (content/images/ui/*.png) from signed distance shapes.

White shapes are tinted by the images that use them (panels, buttons, pills, switch parts); the
coin and the icons carry their own colours. Run from the repository root:
    python3 tools/make-ui-sprites.py
Only the standard library is used (PNG written with zlib).
"""
import math
import os
import struct
import zlib

OUT = os.path.join("content", "images", "ui")


def write_png(path, w, h, pixels):
    """pixels: rows of (r, g, b, a) floats in [0, 1], top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in (r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- distances (pixels)

def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - (hw - r), abs(py - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def segment(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - r


def polygon(px, py, points):
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        d = min(d, segment(px, py, ax, ay, bx, by, 0.0))
        if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def over(dst, src):
    """src over dst, straight alpha."""
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1 - sa)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * sa + d * da * (1 - sa)) / a
    return (mix(sr, dr), mix(sg, dg), mix(sb, db), a)


def draw(name, w, h, layers):
    """layers: list of (distance(x, y), colour(x, y) -> rgba) drawn in order."""
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            c = (0.0, 0.0, 0.0, 0.0)
            for dist, colour in layers:
                a = coverage(dist(px, py))
                if a > 0:
                    r, g, b, ca = colour(px, py)
                    c = over(c, (r, g, b, ca * a))
            row.append(c)
        rows.append(row)
    write_png(os.path.join(OUT, name), w, h, rows)
    print("wrote", os.path.join(OUT, name))


def solid(r, g, b, a=1.0):
    return lambda x, y: (r, g, b, a)


WHITE = solid(1, 1, 1)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Panel: a white rounded square, sliced with borders of 56 px (radius 48).
    draw("panel.png", 128, 128, [(lambda x, y: rounded_box(x, y, 64, 64, 64, 64, 48), WHITE)])
    # Soft shadow under panels: sliced with borders of 64 px.
    def shadow(x, y):
        d = rounded_box(x, y, 80, 80, 56, 56, 48)
        return (0, 0, 0, 0.35 * max(0.0, min(1.0, 1 - (d + 24) / 24)) ** 2)
    draw("panel_shadow.png", 160, 160, [(lambda x, y: rounded_box(x, y, 80, 80, 80, 80, 64), shadow)])
    # Button: a rounded face over a darker lip at the bottom, sliced with borders of 48 px.
    draw("button.png", 128, 128, [
        (lambda x, y: rounded_box(x, y, 64, 64, 64, 64, 40), solid(0.62, 0.62, 0.62)),
        (lambda x, y: rounded_box(x, y, 64, 58, 64, 58, 40), WHITE),
    ])
    # Pill: a capsule for chips and switch tracks, sliced with borders of 64 px.
    draw("pill.png", 128, 128, [(lambda x, y: rounded_box(x, y, 64, 64, 64, 64, 64), WHITE)])
    # Round knob of a switch, with a faint rim.
    draw("knob.png", 96, 96, [
        (lambda x, y: circle(x, y, 48, 50, 46), solid(0, 0, 0, 0.25)),
        (lambda x, y: circle(x, y, 48, 47, 44), WHITE),
    ])
    # Switch, off and on: a track with its knob at the left or the right.
    for name, track, knob_x in (("switch_off.png", solid(0.74, 0.76, 0.82), 50),
                                ("switch_on.png", solid(0.30, 0.74, 0.36), 150)):
        draw(name, 200, 100, [
            (lambda x, y: rounded_box(x, y, 100, 50, 100, 50, 50), track),
            (lambda x, y, k=knob_x: circle(x, y, k, 53, 40), solid(0, 0, 0, 0.18)),
            (lambda x, y, k=knob_x: circle(x, y, k, 50, 40), WHITE),
        ])
    # Coin: gold disc, darker rim, embossed inner ring and a highlight.
    draw("coin.png", 128, 128, [
        (lambda x, y: circle(x, y, 64, 64, 62), solid(0.80, 0.52, 0.08)),
        (lambda x, y: circle(x, y, 64, 60, 56), solid(1.00, 0.78, 0.20)),
        (lambda x, y: abs(circle(x, y, 64, 60, 38)) - 5, solid(0.88, 0.60, 0.10)),
        (lambda x, y: rounded_box(x, y, 64, 60, 9, 22, 4), solid(0.88, 0.60, 0.10)),
        (lambda x, y: circle(x, y, 44, 36, 12), solid(1, 1, 1, 0.55)),
    ])
    # Star of the win popup.
    def star(cx, cy, outer, inner):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = outer if i % 2 == 0 else inner
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return pts
    big, small = star(128, 132, 120, 52), star(128, 132, 86, 36)
    draw("star.png", 256, 256, [
        (lambda x, y: polygon(x, y, big) - 4, solid(0.85, 0.50, 0.05)),
        (lambda x, y: polygon(x, y, big), solid(1.00, 0.80, 0.18)),
        (lambda x, y: polygon(x, y, small), solid(1.00, 0.90, 0.45)),
    ])
    # Icons, white (tinted by their images).
    def gear(x, y):
        cx, cy = 64, 64
        a = math.atan2(y - cy, x - cx)
        teeth = 0.5 + 0.5 * math.cos(8 * a)
        r = 42 + 12 * max(0.0, min(1.0, (teeth - 0.35) * 3))
        d = math.hypot(x - cx, y - cy) - r
        return max(d, -(math.hypot(x - cx, y - cy) - 18))
    draw("icon_gear.png", 128, 128, [(gear, WHITE)])
    draw("icon_pause.png", 128, 128, [
        (lambda x, y: min(rounded_box(x, y, 44, 64, 14, 44, 8),
                          rounded_box(x, y, 84, 64, 14, 44, 8)), WHITE)])
    draw("icon_play.png", 128, 128, [
        (lambda x, y: polygon(x, y, [(40, 24), (104, 64), (40, 104)]) - 6, WHITE)])
    draw("icon_check.png", 128, 128, [
        (lambda x, y: min(segment(x, y, 28, 66, 54, 92, 11), segment(x, y, 54, 92, 102, 36, 11)),
         WHITE)])
    draw("icon_restart.png", 128, 128, [
        (lambda x, y: max(abs(circle(x, y, 64, 66, 36)) - 10,
                          -polygon(x, y, [(64, 66), (128, 0), (128, 40)])), WHITE),
        (lambda x, y: polygon(x, y, [(78, 10), (112, 32), (80, 54)]) - 3, WHITE),
    ])
    draw("icon_home.png", 128, 128, [
        (lambda x, y: polygon(x, y, [(64, 16), (114, 62), (14, 62)]) - 3, WHITE),
        (lambda x, y: max(rounded_box(x, y, 64, 84, 36, 30, 6),
                          -rounded_box(x, y, 64, 98, 11, 18, 3)), WHITE),
    ])
    # Hub: quests (a list with ticks), skins (a shirt), daily reward (a gift box).
    def quests(x, y):
        board = max(rounded_box(x, y, 64, 64, 44, 54, 10), -rounded_box(x, y, 64, 64, 34, 44, 5))
        lines = min(rounded_box(x, y, 74, y0, 20, 5, 3) for y0 in (42, 64, 86))
        dots = min(circle(x, y, 44, y0, 7) for y0 in (42, 64, 86))
        return min(board, lines, dots)
    draw("icon_quests.png", 128, 128, [(quests, WHITE)])
    shirt = [(40, 18), (52, 18), (64, 30), (76, 18), (88, 18), (116, 42), (100, 62), (90, 54),
             (90, 110), (38, 110), (38, 54), (28, 62), (12, 42)]
    draw("icon_skins.png", 128, 128, [(lambda x, y: polygon(x, y, shirt) - 3, WHITE)])
    def gift(x, y):
        box = min(rounded_box(x, y, 64, 80, 42, 32, 6), rounded_box(x, y, 64, 44, 50, 10, 5))
        ribbon = min(rounded_box(x, y, 64, 72, 7, 40, 2), circle(x, y, 50, 24, 12), circle(x, y, 78, 24, 12))
        return min(box, ribbon)
    draw("icon_gift.png", 128, 128, [(gift, WHITE)])
    # Tutorial: a tap mark (a ring and a dot) and a finger pointing up.
    draw("icon_tap.png", 128, 128, [
        (lambda x, y: abs(circle(x, y, 64, 64, 50)) - 6, solid(1, 1, 1, 0.7)),
        (lambda x, y: circle(x, y, 64, 64, 26), WHITE),
    ])


if __name__ == "__main__":
    main()
