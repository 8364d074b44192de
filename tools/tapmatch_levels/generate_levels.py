#!/usr/bin/env python3
"""Writes the tile-matching catalogue and its 520 level files (run once; the output is committed).

    python3 tools/tapmatch_levels/generate_levels.py

Every layout is mirror-symmetric about the board's vertical axis. Even layers sit on the 9-column
grid of whole tiles, odd layers on the 8-column grid shifted by one fine cell right and up, so each
layer half-covers the one below; an upper tile is only placed where it covers something below.

The ramp: the level's place L in play order (1..520) sets the tile count, from about 24 tiles at
the start to about 170 at the end, growing a little faster early on (a square-root-like curve) and
with a small dip at the start of every chapter so each chapter opens gently. The layer count grows
by one every three chapters (2 layers in chapters 1-3 up to 6 in chapter 13), and the number of
icons grows from 6 to the chapter's tile set size (12, 16, then 20 icons).
"""
import json
import os
import random

CHAPTERS = 13
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "Games", "Separate", "64_TAPMATCH", "Resources",
                   "64_TAPMATCH", "Levels")
UPDATED_AT = "2026-12-27 00:00:00Z"


def levels_count(chapter):
    return min(100, 5 * chapter + 5)


def set_size(chapter):
    return 12 if chapter <= 2 else 16 if chapter <= 5 else 20


def grid_of(layer):
    # (columns, rows, token prefix, fine offset)
    return (9, 11, "", 0) if layer % 2 == 0 else (8, 10, "11", 1)


def fine_cells(layer, i, j):
    _, _, _, off = grid_of(layer)
    x, y = 2 * i + off, 2 * j + off
    return {(x + a, y + b) for a in (0, 1) for b in (0, 1)}


def make_layout(rng, total, layers):
    """Per layer a set of (i, j) whole-tile places (j = whole-tile row from the bottom)."""
    weights = [1.0 - 0.12 * k for k in range(layers)]
    targets = [max(3, round(total * w / sum(weights))) for w in weights]
    placed = []
    below_cells = []  # fine cells occupied per layer
    for k in range(layers):
        cols, rows, _, _ = grid_of(k)
        shrink = k // 2
        lo_r, hi_r = shrink, rows - 1 - shrink
        pairs = []
        for j in range(lo_r, hi_r + 1):
            for i in range((cols + 1) // 2):
                mirror = cols - 1 - i
                if i < shrink:
                    continue
                group = [(i, j)] if i == mirror else [(i, j), (mirror, j)]
                if k > 0:
                    cover = set().union(*(fine_cells(k, a, b) for a, b in group))
                    if not any(cover & c for c in below_cells[-1:]):
                        continue
                pairs.append(group)
        rng.shuffle(pairs)
        # Prefer compact shapes: places near the centre first, with some randomness.
        cx, cy = (cols - 1) / 2, (rows - 1) / 2
        pairs.sort(key=lambda g: abs(g[0][0] - cx) * 0.8 + abs(g[0][1] - cy) + rng.random() * 2.5)
        chosen = set()
        for g in pairs:
            if len(chosen) >= targets[k]:
                break
            chosen.update(g)
        placed.append(chosen)
        below_cells.append(set().union(*(fine_cells(k, i, j) for i, j in chosen)) if chosen else set())
    # Make the tile count a multiple of three by taking out mirrored pairs or centre tiles from the top.
    def count():
        return sum(len(p) for p in placed)
    k = len(placed) - 1
    while count() % 3 != 0:
        cols = grid_of(k)[0]
        centre = [(i, j) for (i, j) in placed[k] if i == cols - 1 - i]
        pair = [(i, j) for (i, j) in placed[k] if i < cols - 1 - i]
        if count() % 3 == 1 and centre:
            placed[k].discard(max(centre, key=lambda t: t[1]))
        elif pair:
            i, j = max(pair, key=lambda t: (t[1], t[0]))
            placed[k].discard((i, j))
            placed[k].discard((cols - 1 - i, j))
        elif centre:
            placed[k].discard(centre[0])
        else:
            k -= 1
    return [p for p in placed if p]


def rows_of(layer, places, icons=None):
    cols, rows, prefix, _ = grid_of(layer)
    out = []
    for jj in range(11):  # top row first
        j = 10 - jj
        tokens = []
        for i in range(cols):
            if j < rows and (i, j) in places:
                tokens.append(prefix + "t" + (str(icons[(i, j)]) if icons else ""))
            else:
                tokens.append("_")
        out.append(" ".join(tokens))
    return out


def level_one():
    base = {(i, j): 2 + (j - 4) for i in (3, 4, 5) for j in (4, 5, 6)}
    layer0 = {"rows": rows_of(0, set(base), base)}
    # Three icon-1 tiles lying half over the block, each free to take.
    top = ["_"] * 11
    top[10 - 5] = "_ _ _ 01t1 01t1 01t1 _ _ _"
    top = [r if r != "_" else " ".join(["_"] * 9) for r in top]
    return {"iconsCount": 4, "layers": [layer0, {"rows": top}], "initializeStackSize": 5, "updatedAt": UPDATED_AT}


def main():
    os.makedirs(OUT, exist_ok=True)
    catalogue = []
    linear = 0
    total_levels = sum(levels_count(c) for c in range(1, CHAPTERS + 1))
    for chapter in range(1, CHAPTERS + 1):
        folder = "Chapter%02d" % chapter
        os.makedirs(os.path.join(OUT, folder), exist_ok=True)
        n = levels_count(chapter)
        for position in range(1, n + 1):
            linear += 1
            path = "%s/Level%03d.json" % (folder, position)
            if linear == 1:
                data = level_one()
            else:
                rng = random.Random(linear * 7919)
                t = linear / total_levels
                dip = 0.85 + 0.15 * (position - 1) / max(1, n - 1)
                tiles = round((24 + 146 * t ** 0.7) * dip)
                layers = 2 + (chapter - 1) // 3
                icons = min(set_size(chapter), 6 + round(14 * t ** 0.6))
                layout = make_layout(rng, tiles, layers)
                data = {"iconsCount": icons,
                        "layers": [{"rows": rows_of(k, p)} for k, p in enumerate(layout)],
                        "initializeStackSize": 5, "updatedAt": UPDATED_AT}
            with open(os.path.join(OUT, path), "w") as f:
                json.dump(data, f, indent=1)
                f.write("\n")
            catalogue.append({"chapter": folder, "position": position, "path": path})
    with open(os.path.join(OUT, "Levels.json"), "w") as f:
        json.dump({"levels": catalogue}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
