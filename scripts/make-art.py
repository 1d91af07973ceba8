#!/usr/bin/env python3
"""Draws the sample game's art into game/luacode/Assets/Art: the symbol sheet with its sprite rectangles,
the reel background, the coin and the pay line pieces; and the celebration's atlas page into
game/luacode/Assets/Spine (a star burst, a coin with a star, a sparkle). Only the standard library: shapes are signed-distance functions
sampled per pixel with a one-pixel soft edge. Run it again after changing a shape; the PNGs are
committed so that a build needs no Python."""
import json, math, os, struct, zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "game", "luacode", "Assets", "Art")
SPINE = os.path.join(os.path.dirname(__file__), "..", "game", "luacode", "Assets", "Spine")
CELL = 128


def png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, round_=0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + round_, abs(y - cy) - hh + round_
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - round_
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0, min(1, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def star(cx, cy, points, outer, inner, turn=0.0):
    """A star of `points` tips: tips at radius `outer`, the notches between them at `inner`; the
    first tip points up, turned by `turn` radians."""
    corners = []
    for i in range(points * 2):
        a = turn + math.pi * i / points
        r = outer if i % 2 == 0 else inner
        corners.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return polygon(corners)


# Each layer: (distance function, colour (r, g, b), shade): shade darkens towards the bottom edge.
SYMBOLS = [
    ("Seven", [(box(64, 64, 54, 54, 18), (255, 214, 64), 0.35),
               (polygon([(30, 26), (98, 26), (98, 42), (62, 106), (42, 106), (76, 42), (30, 42)]), (220, 24, 32), 0.3)]),
    ("Bar", [(box(64, 64, 54, 54, 18), (60, 60, 72), 0.3),
             (box(64, 40, 44, 11, 4), (245, 245, 245), 0.2), (box(64, 64, 44, 11, 4), (245, 245, 245), 0.2),
             (box(64, 88, 44, 11, 4), (245, 245, 245), 0.2)]),
    ("Bell", [(union(polygon([(64, 18), (92, 40), (100, 92), (28, 92), (36, 40)]), circle(64, 30, 16)), (250, 196, 30), 0.4),
              (box(64, 96, 42, 6, 3), (200, 140, 20), 0.2), (circle(64, 106, 9), (180, 120, 20), 0.3)]),
    ("Plum", [(circle(64, 70, 40), (130, 40, 170), 0.45), (circle(52, 56, 10), (190, 120, 230), 0.1),
              (box(70, 26, 16, 6, 5), (60, 170, 60), 0.2)]),
    ("Lemon", [(lambda x, y: math.hypot((x - 64) / 1.3, y - 66) - 34, (250, 232, 60), 0.4),
               (circle(50, 56, 9), (255, 250, 190), 0.1)]),
    ("Cherry", [(polygon([(60, 20), (66, 20), (46, 70), (40, 68)]), (60, 150, 50), 0.1),
                (polygon([(60, 20), (66, 20), (90, 70), (84, 72)]), (60, 150, 50), 0.1),
                (circle(42, 82, 24), (210, 20, 40), 0.45), (circle(86, 84, 24), (210, 20, 40), 0.45),
                (circle(34, 74, 6), (255, 150, 150), 0.0)]),
]


def draw(width, height, layers, offset_x=0, pixels=None, full_width=None):
    full_width = full_width or width
    pixels = pixels if pixels is not None else [0] * (full_width * height * 4)
    for y in range(height):
        for x in range(width):
            r = g = b = a = 0.0
            for d, (cr, cg, cb), shade in layers:
                cover = max(0.0, min(1.0, 0.5 - d(x + 0.5, y + 0.5)))
                if cover <= 0:
                    continue
                k = 1 - shade * (y / height)
                cr, cg, cb = cr * k, cg * k, cb * k
                r, g, b = r * (1 - cover) + cr * cover, g * (1 - cover) + cg * cover, b * (1 - cover) + cb * cover
                a = a + (1 - a) * cover
            # PNG rows run top to bottom; the sheet's rectangles are measured from the bottom,
            # which for one row of cells is the same rectangle.
            i = (y * full_width + x + offset_x) * 4
            pixels[i:i + 4] = [int(min(255, r)), int(min(255, g)), int(min(255, b)), int(a * 255)]
    return pixels


def sheet(path, cells, height, pixels_per_unit=None):
    """Draws cells side by side in one row of a sheet `height` pixels high, each at the top of its
    column, and writes the texture and its sprite sheet (rectangles from the lower-left corner)."""
    width = sum(w for _, w, _, _ in cells)
    pixels = [0] * (width * height * 4)
    sprites, x = [], 0
    for name, w, h, layers in cells:
        draw(w, h, layers, offset_x=x, pixels=pixels, full_width=width)
        sprites.append({"name": name, "rect": [x, height - h, w, h]})
        x += w
    png(path, width, height, pixels)
    doc = {"sprites": sprites}
    if pixels_per_unit:
        doc = {"pixelsPerUnit": pixels_per_unit, "sprites": sprites}
    with open(os.path.splitext(path)[0] + ".sprites.json", "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    width = CELL * len(SYMBOLS)
    pixels = [0] * (width * CELL * 4)
    sprites = []
    for i, (name, layers) in enumerate(SYMBOLS):
        draw(CELL, CELL, layers, offset_x=i * CELL, pixels=pixels, full_width=width)
        sprites.append({"name": name, "rect": [i * CELL, 0, CELL, CELL]})
    png(os.path.join(OUT, "symbols.png"), width, CELL, pixels)
    with open(os.path.join(OUT, "symbols.sprites.json"), "w") as f:
        json.dump({"pixelsPerUnit": 1.28, "sprites": sprites}, f, indent=1)
        f.write("\n")
    png(os.path.join(OUT, "reel.png"), 32, 96,
        draw(32, 96, [(box(16, 48, 16, 48), (250, 246, 236), 0.25)]))
    # The reels' mask: opaque in the middle of the window, fading out over its top and bottom fifth.
    mask = []
    for y in range(128):
        a = min(1.0, min(y, 127 - y) / 25.6)
        mask += [255, 255, 255, int(a * 255)] * 8
    png(os.path.join(OUT, "mask.png"), 8, 128, mask)
    png(os.path.join(OUT, "coin.png"), 64, 64,
        draw(64, 64, [(circle(32, 32, 30), (240, 180, 20), 0.4), (circle(32, 32, 22), (255, 220, 70), 0.3),
                      (box(32, 32, 4, 12, 2), (220, 150, 10), 0.1)]))
    # Pay line pieces, white so that a renderer tints them in the line's colour, one pixel a unit:
    # a bar (stretched along a segment; soft along its long edges only, so stretched bars meet
    # cleanly) and a dot (the joint at a cell's centre).
    sheet(os.path.join(OUT, "payline.png"),
          [("Bar", 32, 16, [(box(16, 8, 20, 6), (255, 255, 255), 0.0)]),
           ("Dot", 32, 32, [(circle(16, 16, 15), (255, 255, 255), 0.0)])], 32, pixels_per_unit=1)
    # The celebration's page: an eight-rayed burst (two stars, one inside the other), a coin with a
    # star on its face and a four-pointed sparkle.
    sheet(os.path.join(SPINE, "celebration.png"),
          [("burst", 128, 128, [(star(64, 64, 8, 63, 30), (255, 150, 20), 0.0),
                                (star(64, 64, 8, 48, 22, math.pi / 8), (255, 214, 60), 0.0),
                                (circle(64, 64, 20), (255, 246, 190), 0.0)]),
           ("coin", 64, 64, [(circle(32, 32, 30), (214, 140, 10), 0.3), (circle(32, 32, 25), (255, 206, 50), 0.3),
                             (star(32, 33, 5, 17, 7), (230, 120, 10), 0.1), (circle(24, 20, 4), (255, 250, 220), 0.0)]),
           ("spark", 32, 32, [(star(16, 16, 4, 15, 3), (255, 250, 200), 0.0), (circle(16, 16, 3), (255, 255, 255), 0.0)])],
          128, pixels_per_unit=64)


if __name__ == "__main__":
    main()
