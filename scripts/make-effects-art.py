#!/usr/bin/env python3
"""Draws the art of the sample game's win effects into game/luacode/Assets/Art with the shapes of
make-art.py: the coin flip sheet (the coin turning about its vertical axis, four pictures), the
soft mask (opaque in the middle, fading to the edges) and the panel it fades. The PNGs are
committed so that a build needs no Python."""
import importlib.util, json, math, os

HERE = os.path.dirname(__file__)
spec = importlib.util.spec_from_file_location("make_art", os.path.join(HERE, "make-art.py"))
art = importlib.util.module_from_spec(spec)
spec.loader.exec_module(art)

COIN = 64
TURNS = [1.0, 0.7, 0.3, 0.7]  # the coin's width, as a share of its height, picture by picture


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def main():
    width = COIN * len(TURNS)
    pixels = [0] * (width * COIN * 4)
    sprites = []
    for i, w in enumerate(TURNS):
        layers = [(ellipse(32, 32, 30 * w, 30), (240, 180, 20), 0.4),
                  (ellipse(32, 32, 22 * w, 22), (255, 220, 70), 0.3),
                  (art.box(32, 32, max(1, 4 * w), 12, min(2, 4 * w)), (220, 150, 10), 0.1)]
        art.draw(COIN, COIN, layers, offset_x=i * COIN, pixels=pixels, full_width=width)
        sprites.append({"name": "Flip%d" % i, "rect": [i * COIN, 0, COIN, COIN]})
    art.png(os.path.join(art.OUT, "coinflip.png"), width, COIN, pixels)
    with open(os.path.join(art.OUT, "coinflip.sprites.json"), "w") as f:
        json.dump({"sprites": sprites}, f, indent=1)
        f.write("\n")
    # The soft mask: alpha 1 inside, falling off over the outer quarter on every side.
    size = 64
    mask = []
    for y in range(size):
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y) / (size / 4)
            mask += [255, 255, 255, int(min(1.0, edge) * 255)]
    art.png(os.path.join(art.OUT, "softmask.png"), size, size, mask)
    art.png(os.path.join(art.OUT, "panel.png"), 64, 32,
            art.draw(64, 32, [(art.box(32, 16, 32, 16, 6), (40, 30, 90), 0.5)]))


if __name__ == "__main__":
    main()
