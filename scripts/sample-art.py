#!/usr/bin/env python3
"""Writes the sample game's plain art: one sheet of symbol tiles (game/resources/Art) and the
board panels (game/luacode/Assets/Art), PNG files with their .sprites.json. Python's standard library only."""
import json
import math
import os
import struct
import zlib

GAME = os.path.join(os.path.dirname(__file__), "..", "game")
OUT = os.path.join(GAME, "resources", "Art")  # beside the symbol templates
PANELS = os.path.join(GAME, "luacode", "Assets", "Art")  # beside the level


def write_png(path, w, h, pixel):
    rows = []
    for row in range(h):  # image rows run top down
        y = h - 1 - row
        line = bytearray([0])
        for x in range(w):
            line += bytes(pixel(x, y))
        rows.append(bytes(line))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", raw))
        f.write(chunk(b"IEND", b""))


TILE = 100
# name: (tile colour, mark colour, mark)
SYMBOLS = {
    "Seven": ((120, 10, 20), (255, 60, 50), "seven"),
    "Bar": ((40, 40, 60), (240, 200, 60), "bar"),
    "Bell": ((30, 60, 110), (255, 210, 40), "bell"),
    "Plum": ((50, 20, 70), (170, 70, 200), "circle"),
    "Lemon": ((30, 80, 40), (250, 240, 80), "ellipse"),
    "Cherry": ((80, 30, 40), (230, 30, 60), "cherry"),
}


def mark(kind, x, y):
    cx, cy = x - 50, y - 50
    if kind == "circle":
        return cx * cx + cy * cy < 32 * 32
    if kind == "ellipse":
        return (cx / 38) ** 2 + (cy / 26) ** 2 < 1
    if kind == "bell":
        body = cx * cx + (cy - 5) ** 2 < 30 * 30 and cy > -15
        rim = -22 < cy <= -15 and abs(cx) < 36
        return body or rim or (cx * cx + (cy + 30) ** 2 < 7 * 7)
    if kind == "bar":
        return abs(cy) < 16 and abs(cx) < 40 or (abs(cy) < 20 and abs(cx) < 36)
    if kind == "cherry":
        return ((cx + 16) ** 2 + (cy + 14) ** 2 < 17 * 17 or (cx - 16) ** 2 + (cy + 10) ** 2 < 17 * 17
                or (abs(cx - 2 + cy * 0.35) < 3 and -2 < cy < 36))
    if kind == "seven":
        top = 22 < cy < 36 and -30 < cx < 30
        stem = abs(cx - (cy * 0.55) + 2) < 8 and -38 < cy <= 22
        return top or stem
    return False


def tile(name, x, y):
    bg, fg, kind = SYMBOLS[name]
    # A rounded tile with a light rim, the mark in the middle.
    ex, ey = min(x, TILE - 1 - x), min(y, TILE - 1 - y)
    corner = 12
    if ex < corner and ey < corner and (corner - ex) ** 2 + (corner - ey) ** 2 > corner * corner:
        return (0, 0, 0, 0)
    if ex < 4 or ey < 4:
        return (230, 220, 190, 255)
    if mark(kind, x, y):
        shade = 1.0 - 0.25 * (y / TILE)
        return tuple(int(c * shade) for c in fg) + (255,)
    g = 0.75 + 0.25 * (y / TILE)
    return tuple(int(c * g) for c in bg) + (255,)


def main():
    os.makedirs(OUT, exist_ok=True)
    names = list(SYMBOLS)
    w = TILE * len(names)
    write_png(os.path.join(OUT, "symbols.png"), w, TILE,
              lambda x, y: tile(names[x // TILE], x % TILE, y))
    sheet = {"pixelsPerUnit": 1,
             "sprites": [{"name": n, "rect": [i * TILE, 0, TILE, TILE]} for i, n in enumerate(names)]}
    with open(os.path.join(OUT, "symbols.sprites.json"), "w") as f:
        json.dump(sheet, f, indent=1)
        f.write("\n")

    # Panels: the backdrop, a reel window, and a pay-line bar (white, tinted by renderers).
    os.makedirs(PANELS, exist_ok=True)
    def backdrop(x, y):
        t = y / 64
        return (int(20 + 30 * t), int(10 + 15 * t), int(40 + 50 * t), 255)

    write_png(os.path.join(PANELS, "backdrop.png"), 64, 64, backdrop)

    def reel(x, y):
        edge = min(x, 63 - x)
        shade = 0.55 + 0.45 * math.sin(math.pi * x / 63)
        if edge < 2:
            return (200, 160, 60, 255)
        return (int(235 * shade), int(228 * shade), int(210 * shade), 255)

    write_png(os.path.join(PANELS, "reel.png"), 64, 64, reel)
    write_png(os.path.join(PANELS, "white.png"), 8, 8, lambda x, y: (255, 255, 255, 255))
    for name in ("backdrop", "reel", "white"):
        with open(os.path.join(PANELS, name + ".sprites.json"), "w") as f:
            size = 8 if name == "white" else 64
            json.dump({"pixelsPerUnit": 1, "sprites": [{"name": name, "rect": [0, 0, size, size]}]}, f)
            f.write("\n")


if __name__ == "__main__":
    main()
