#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# check.py -- reads screenshots of the running game and compares them with the committed pictures
#
# Every expected pixel comes from data/images, placed where the game's sprite atlas keeps it. The
# screen shows 16-bit colours (5 red, 6 green, 5 blue bits) widened back to 8 bits, and JPEG glyphs
# decode slightly differently from one decoder to the next, so a screen pixel matches a picture
# pixel when each channel lies within TOLERANCE of the picture's value reduced to those bits.
#
# Usage: check.py COMMAND SCREENSHOT.ppm [ARGS...]; exit status 0 when the screen shows what the
# command expects, 1 when it does not (with a report on stdout), 2 on a usage error.

import json
import os
import pickle
import subprocess
import sys

TOLERANCE = 8
SCREEN_W, SCREEN_H = 640, 480

# Where the game's atlas takes each picture from: file, atlas x, y, picture x, y, width, height.
ATLAS_LOADS = [
    ("alltiles.bmp", 0, 0, 0, 0, 400, 200),
    ("gameover.bmp", 0, 200, 0, 0, 237, 40),
    ("pelloranDX.bmp", 240, 200, 0, 0, 223, 40),
    ("abc.jpg", 0, 240, 11, 0, 600, 40),
    ("123.jpg", 0, 280, 0, 0, 244, 40),
    ("123b.jpg", 0, 320, 0, 0, 244, 40),
]
ATLAS_W, ATLAS_H = 1000, 360

CURSOR = (40, 0)
BALL_ROW_Y, MARKER_ROW_Y, FLICKER_ROW_Y = 40, 80, 120
GAME_OVER_BANNER = (0, 200, 237, 40, 202, 250)  # atlas x, y, w, h, resting x, y on the screen
TITLE_BANNER = (240, 200, 223, 40, 209, 190)
LETTER_STRIP_Y, SCORE_DIGITS_Y, HISCORE_DIGITS_Y = 240, 280, 320

# Highlight box fill of a cell whose ball matches its colour: palette entries 9..15.
HIGHLIGHT = {1: (0, 0, 255), 2: (0, 255, 0), 3: (0, 255, 255), 4: (255, 0, 0),
             5: (255, 0, 255), 6: (255, 255, 0), 7: (255, 255, 255)}

# Part of a cell's 40 x 40 sprite square that nothing drawn later can cover: the next cell's
# highlight box starts 35 pixels right of (and below) this cell's sprite corner.
WINDOW = 35
# Glyph pixels dimmer than this are anti-aliased edges, where decoders disagree most.
INK = 64
# Share of compared pixels that must match.
SPRITE_MIN = 0.95
GLYPH_MIN = 0.85
CELL_MIN = 0.90


def fail(message):
    print(message)
    sys.exit(1)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError(f"{path}: not an 8-bit binary PPM")
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + 3 * w * h]
    if len(pixels) != 3 * w * h:
        raise ValueError(f"{path}: truncated")
    return w, h, pixels


def load_picture(name):
    """The committed picture as (w, h, rgb bytes), converted once per test run."""
    source = os.path.join(os.environ.get("E2E_PICTURES", "data/images"), name)
    cache = os.environ.get("E2E_REF")
    target = os.path.join(cache, name + ".ppm") if cache else None
    if target and os.path.exists(target):
        return read_ppm(target)
    if not os.path.exists(source):
        raise FileNotFoundError(f"missing picture {source}")
    out = subprocess.run(["convert", source, "-alpha", "off", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    if target:
        os.makedirs(cache, exist_ok=True)
        with open(target + ".tmp", "wb") as f:
            f.write(out)
        os.replace(target + ".tmp", target)
        return read_ppm(target)
    tmp = f"/tmp/check-{os.getpid()}.ppm"
    with open(tmp, "wb") as f:
        f.write(out)
    try:
        return read_ppm(tmp)
    finally:
        os.remove(tmp)


def quantise(r, g, b):
    """The 16-bit screen colour of a picture pixel, widened back to 8 bits; None when it is black."""
    r5, g6, b5 = r >> 3, g >> 2, b >> 3
    if r5 == 0 and g6 == 0 and b5 == 0:
        return None
    return (r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2)


class Atlas:
    """The sprite atlas as the game builds it from the pictures: quantised colour or None, per pixel."""

    def __init__(self):
        self.colour = [None] * (ATLAS_W * ATLAS_H)
        self.ink = [0] * (ATLAS_W * ATLAS_H)
        for name, ax, ay, px, py, w, h in ATLAS_LOADS:
            pw, ph, data = load_picture(name)
            for y in range(h):
                if py + y >= ph:
                    break
                for x in range(w):
                    if px + x >= pw:
                        break
                    i = 3 * ((py + y) * pw + px + x)
                    r, g, b = data[i], data[i + 1], data[i + 2]
                    q = quantise(r, g, b)
                    if q is not None:
                        self.colour[(ay + y) * ATLAS_W + ax + x] = q
                        self.ink[(ay + y) * ATLAS_W + ax + x] = max(r, g, b)

    def at(self, x, y):
        if 0 <= x < ATLAS_W and 0 <= y < ATLAS_H:
            return self.colour[y * ATLAS_W + x]
        return None

    def sprite(self, ax, ay, w, h, lo=0, hi=None, ink=0):
        """Comparison entries (lx, ly, rlo, rhi, glo, ghi, blo, bhi) for the opaque pixels of an
        atlas rectangle, keeping local coordinates in lo..hi-1 and, if asked, only bright ink."""
        hi = max(w, h) if hi is None else hi
        out = []
        for ly in range(max(0, lo), min(h, hi)):
            for lx in range(max(0, lo), min(w, hi)):
                c = self.at(ax + lx, ay + ly)
                if c is None or self.ink[(ay + ly) * ATLAS_W + ax + lx] < ink:
                    continue
                out.append(entry(lx, ly, c, c))
        return out

    def enlarged(self, ax, ay, lo=-2, hi=WINDOW):
        """Entries for the selected-ball copy: the 39 x 39 tile at (ax, ay) stretched to 43 x 43,
        local coordinates relative to the normal sprite corner (so -2..40). The scaling filter is
        the game's choice, so a screen pixel may take any value between the source pixels next to
        where it maps to; pixels near the sprite's transparent edge are left out."""
        out = []
        for dy in range(43):
            ys = neighbours(dy)
            for dx in range(43):
                lx, ly = dx - 2, dy - 2
                if not (lo <= lx < hi and lo <= ly < hi):
                    continue
                block = [self.at(ax + sx, ay + sy) for sy in ys for sx in neighbours(dx)]
                if any(c is None for c in block):
                    continue
                lo_c = tuple(min(c[k] for c in block) for k in range(3))
                hi_c = tuple(max(c[k] for c in block) for k in range(3))
                out.append(entry(lx, ly, lo_c, hi_c))
        return out

    def enlarged_mask(self, ax, ay):
        """Local coordinates that the stretched copy may cover (any nearby source pixel opaque)."""
        mask = set()
        for dy in range(43):
            for dx in range(43):
                if any(self.at(ax + sx, ay + sy) is not None
                       for sy in neighbours(dy) for sx in neighbours(dx)):
                    mask.add((dx - 2, dy - 2))
        return mask


def neighbours(d):
    """Source columns (or rows) of the 39 -> 43 stretch that destination d may take its colour
    from: nearest-neighbour either way of rounding, or a blend of the two pixels around it."""
    s = (d + 0.5) * 39 / 43
    candidates = {int(d * 39 / 43), int(s), int(s - 0.5), int(s - 0.5) + 1}
    return range(max(0, min(candidates)), min(38, max(candidates)) + 1)


def entry(lx, ly, lo, hi):
    t = TOLERANCE
    return (lx, ly, lo[0] - t, hi[0] + t, lo[1] - t, hi[1] + t, lo[2] - t, hi[2] + t)


class Shot:
    def __init__(self, path):
        self.w, self.h, self.px = read_ppm(path)
        if (self.w, self.h) != (SCREEN_W, SCREEN_H):
            fail(f"screenshot is {self.w} x {self.h}, not {SCREEN_W} x {SCREEN_H}")

    def score(self, x0, y0, entries):
        """(matching, compared) for entries placed with local (0, 0) at screen (x0, y0)."""
        w, h, p = self.w, self.h, self.px
        hit = n = 0
        for lx, ly, rl, rh, gl, gh, bl, bh in entries:
            x, y = x0 + lx, y0 + ly
            if 0 <= x < w and 0 <= y < h:
                i = 3 * (y * w + x)
                n += 1
                if rl <= p[i] <= rh and gl <= p[i + 1] <= gh and bl <= p[i + 2] <= bh:
                    hit += 1
        return hit, n

    def fraction(self, x0, y0, entries):
        hit, n = self.score(x0, y0, entries)
        return hit / n if n else 0.0


class Library:
    """Every sprite the checks look for, built once per run."""

    def __init__(self):
        a = self.atlas = Atlas()
        self.cursor = a.sprite(CURSOR[0], CURSOR[1], 40, 40)
        if len(self.cursor) < 20:
            fail("the cursor tile of alltiles.bmp has almost no opaque pixels")
        # Ball candidates: BallRow tiles 1..8 (8 the still wildcard) and FlickerRow frames 0..7.
        self.balls = {}
        for k in range(1, 9):
            self.balls[f"b{k}"] = (40 * (k - 1), BALL_ROW_Y)
        for f in range(8):
            self.balls[f"f{f}"] = (40 * f, FLICKER_ROW_Y)
        self.ball_normal = {t: a.sprite(x, y, 40, 40, 0, WINDOW) for t, (x, y) in self.balls.items()}
        self.ball_big = {t: a.enlarged(x, y) for t, (x, y) in self.balls.items()}
        self.ball_mask_normal = {t: {(e[0], e[1]) for e in a.sprite(x, y, 40, 40)}
                                 for t, (x, y) in self.balls.items()}
        self.ball_mask_big = {t: a.enlarged_mask(x, y) for t, (x, y) in self.balls.items()}
        self.markers = {m: a.sprite(40 * (m - 1), MARKER_ROW_Y, 40, 40, 0, WINDOW)
                        for m in range(1, 8)}
        for t, e in list(self.ball_normal.items()) + [(f"marker {m}", e) for m, e in self.markers.items()]:
            if len(e) < 50:
                fail(f"atlas tile {t} has almost no opaque pixels")
        self.letters = {}
        for n in range(26):
            left = round(22.25 * n)  # Python rounds halves to even, as the game does
            self.letters[chr(97 + n)] = a.sprite(left, LETTER_STRIP_Y, 22, 39, ink=INK)
        self.digits = {strip: {str(d): a.sprite(24 * d, strip, 24, 39, ink=INK) for d in range(10)}
                       for strip in (SCORE_DIGITS_Y, HISCORE_DIGITS_Y)}
        self.banners = [(name, a.sprite(ax, ay, w, h, 0, max(w, h)), x, y)
                        for name, (ax, ay, w, h, x, y) in
                        (("game-over banner", GAME_OVER_BANNER), ("title banner", TITLE_BANNER))]


def library():
    """The Library, kept next to the converted pictures so that each test builds it only once."""
    cache = os.environ.get("E2E_REF")
    path = os.path.join(cache, "library.pickle") if cache else None
    if path and os.path.exists(path):
        with open(path, "rb") as f:
            return pickle.load(f)
    lib = Library()
    if path:
        with open(path + f".{os.getpid()}", "wb") as f:
            pickle.dump(lib, f)
        os.replace(path + f".{os.getpid()}", path)
    return lib


def sample(entries, count=90):
    step = max(1, len(entries) // count)
    return entries[::step]


def cell_corner(i):
    return 144 + 40 * (i % 9), 64 + 40 * (i // 9)


def box_entries(k, mask):
    c = quantise(*HIGHLIGHT[k])
    return [entry(lx, ly, c, c) for ly in range(WINDOW) for lx in range(WINDOW) if (lx, ly) not in mask]


def analyse_cell(shot, lib, i):
    """What cell i shows: its colour (from its marker, or from the highlight box around a ball of
    the same colour), its ball tile and whether the ball is drawn enlarged."""
    x, y = cell_corner(i)
    cands = []
    for t in lib.balls:
        cands.append((shot.fraction(x, y, sample(lib.ball_normal[t])), t, False))
        cands.append((shot.fraction(x, y, sample(lib.ball_big[t])), t, True))
    cands.sort(reverse=True)
    ball, big, ball_score = None, False, 0.0
    if cands[0][0] >= 0.7:
        full = []
        for _, t, b in cands[:4]:
            entries = lib.ball_big[t] if b else lib.ball_normal[t]
            full.append((shot.fraction(x, y, entries), t, b))
        full.sort(reverse=True)
        if full[0][0] >= CELL_MIN:
            ball_score, ball, big = full[0]
    mask = set()
    if ball:
        mask = lib.ball_mask_big[ball] if big else lib.ball_mask_normal[ball]
    colour, colour_score, box = None, 0.0, False
    if ball and ball[0] == "b" and int(ball[1]) <= 7:
        k = int(ball[1])
        s = shot.fraction(x, y, box_entries(k, mask))
        if s >= CELL_MIN:
            colour, colour_score, box = k, s, True
    hidden = False
    if not box:
        scores = []
        for m, entries in lib.markers.items():
            visible = [e for e in entries if (e[0], e[1]) not in mask]
            if len(visible) >= 20:
                scores.append((shot.fraction(x, y, visible), m))
        scores.sort(reverse=True)
        if scores and scores[0][0] >= CELL_MIN:
            colour_score, colour = scores[0]
        # A ball may cover its cell's marker so far that too little of it shows to tell.
        hidden = colour is None and ball is not None and len(scores) < 7
    return {"cell": i, "colour": colour, "hidden": hidden, "box": box, "ball": ball, "big": big,
            "ball_score": round(ball_score, 3), "colour_score": round(colour_score, 3)}


def analyse_board(shot, lib):
    return [analyse_cell(shot, lib, i) for i in range(81)]


def board_problems(cells):
    problems = []
    for c in cells:
        if c["colour"] is None and not c["hidden"]:
            problems.append(f"cell {c['cell']}: shows none of the 7 markers (ball {c['ball']})")
        elif c["ball"] and c["ball"][0] == "b" and int(c["ball"][1]) == c["colour"] and not c["box"]:
            problems.append(f"cell {c['cell']}: ball of its own colour {c['colour']} without highlight box")
    return problems


def board_text(cells):
    rows = []
    for r in range(9):
        row = []
        for c in cells[9 * r:9 * r + 9]:
            colour = str(c["colour"]) if c["colour"] else "." if c["hidden"] else "?"
            ball = (c["ball"].upper() if c["big"] else c["ball"]) if c["ball"] else "--"
            row.append(f"{colour}{'#' if c['box'] else ':'}{ball}")
        rows.append(" ".join(row))
    return "\n".join(rows)


def is_wild(tile):
    return tile is not None and (tile[0] == "f" or tile == "b8")


def same_ball(a, b):
    """Two views of one ball: the same colour tile, or a wildcard in any of its frames."""
    return a == b or (is_wild(a) and is_wild(b))


def read_glyphs(shot, x, y, glyphs, advance, count):
    """The glyph at each of count pen positions: (glyph, or None when nothing matches well enough,
    best match, its score, runner-up, its score)."""
    out = []
    for p in range(count):
        scores = sorted(((shot.fraction(x + advance * p, y, e), g) for g, e in glyphs.items()), reverse=True)
        (s1, g1), (s2, g2) = scores[0], scores[1]
        out.append((g1 if s1 >= GLYPH_MIN else None, g1, round(s1, 3), g2, round(s2, 3)))
    return out


def read_number(shot, x, y, glyphs):
    text = ""
    for g, *_ in read_glyphs(shot, x, y, glyphs, 24, min(6, (SCREEN_W - x) // 24)):
        if g is None:
            break
        text += g
    return text


def score_line_problems(shot, lib, score, hiscore):
    problems = []
    for word, x in (("score", 0), ("hiscore", 478)):
        for p, (g, g1, s1, g2, s2) in enumerate(read_glyphs(shot, x, 0, lib.letters, 23, len(word))):
            if g != word[p]:
                problems.append(f'"{word}" letter {p} at ({x + 23 * p}, 0): expected {word[p]}, best match '
                                f"{g1} ({s1}), runner-up {g2} ({s2})")
    for value, x, strip, name in ((score, 0, SCORE_DIGITS_Y, "score"), (hiscore, 500, HISCORE_DIGITS_Y, "best score")):
        if value is None:
            continue
        for p, (g, g1, s1, g2, s2) in enumerate(read_glyphs(shot, x, 40, lib.digits[strip], 24, len(value))):
            if g != value[p]:
                problems.append(f"{name} digit {p} at ({x + 24 * p}, 40): expected {value[p]}, best match "
                                f"{g1} ({s1}), runner-up {g2} ({s2})")
        if len(value) < 5:
            g, g1, s1, _, _ = read_glyphs(shot, x + 24 * len(value), 40, lib.digits[strip], 24, 1)[0]
            if g is not None:
                problems.append(f"{name}: an extra digit {g} ({s1}) after {value}")
    return problems


def load_board(path):
    with open(path) as f:
        return json.load(f)


def reachable(cells, start):
    """Empty cells a ball at start can reach, by steps left, right, up and down through empty cells."""
    seen, todo = set(), [start]
    while todo:
        i = todo.pop()
        for j in neighbours_of(i):
            if j not in seen and cells[j]["ball"] is None:
                seen.add(j)
                todo.append(j)
    return seen


def neighbours_of(i):
    c, r = i % 9, i // 9
    out = []
    if c > 0:
        out.append(i - 1)
    if c < 8:
        out.append(i + 1)
    if r > 0:
        out.append(i - 9)
    if r < 8:
        out.append(i + 9)
    return out


# ---------------------------------------------------------------- commands

def cmd_cursor_at(shot, lib, x, y):
    s = shot.fraction(int(x), int(y), lib.cursor)
    if s < SPRITE_MIN:
        fail(f"cursor not at ({x}, {y}): {s:.3f} of its pixels match" + where_cursor(shot, lib))


def where_cursor(shot, lib):
    found = find_cursor(shot, lib)
    return f"; it is at {found}" if found else "; no cursor found anywhere"


def find_cursor(shot, lib):
    e0 = lib.cursor[0]
    rest = sample(lib.cursor, 60)
    for y in range(0, SCREEN_H - 39):
        for x in range(0, SCREEN_W - 39):
            if shot.score(x, y, (e0,))[0] and shot.fraction(x, y, rest) >= 0.9:
                if shot.fraction(x, y, lib.cursor) >= SPRITE_MIN:
                    return x, y
    return None


def cmd_find_cursor(shot, lib):
    found = find_cursor(shot, lib)
    if not found:
        fail("no cursor on the screen")
    print(*found)


def cmd_board(shot, lib, out=None):
    cells = analyse_board(shot, lib)
    problems = board_problems(cells)
    if out:
        save_board(out, shot, lib, cells)
    print(board_text(cells))
    if problems:
        fail("\n".join(problems))


def save_board(path, shot, lib, cells):
    with open(path, "w") as f:
        json.dump({"cells": cells, "score": read_number(shot, 0, 40, lib.digits[SCORE_DIGITS_Y])}, f)


def cmd_first_frame(shot, lib, out=None):
    problems = score_line_problems(shot, lib, "0", "0")
    cells = analyse_board(shot, lib)
    if out:
        save_board(out, shot, lib, cells)
    problems += board_problems(cells)
    balls = [c for c in cells if c["ball"]]
    if len(balls) != 3:
        problems.append(f"{len(balls)} balls on the board, expected 3: {[(c['cell'], c['ball']) for c in balls]}")
    for c in balls:
        if c["big"]:
            problems.append(f"cell {c['cell']}: ball drawn enlarged, but nothing is selected yet")
    print(board_text(cells))
    if problems:
        fail("\n".join(problems))


def cmd_score_line(shot, lib, score, hiscore):
    problems = score_line_problems(shot, lib, None if score == "-" else score, None if hiscore == "-" else hiscore)
    if problems:
        fail("\n".join(problems))


def cmd_banners(shot, lib):
    problems = []
    for name, entries, x, y in lib.banners:
        s = shot.fraction(x, y, entries)
        if s < SPRITE_MIN:
            problems.append(f"{name} not at rest at ({x}, {y}): {s:.3f} of its pixels match")
    if problems:
        fail("\n".join(problems))


def cmd_selected(shot, lib, cell, out=None):
    """The ball at cell is drawn enlarged, no other is, and the board is otherwise readable."""
    cell = int(cell)
    cells = analyse_board(shot, lib)
    if out:
        save_board(out, shot, lib, cells)
    problems = board_problems(cells)
    c = cells[cell]
    if not c["ball"] or not c["big"]:
        problems.append(f"cell {cell}: expected an enlarged ball, got {c['ball']} (enlarged {c['big']}, "
                        f"{c['ball_score']})")
    problems += [f"cell {o['cell']}: also enlarged" for o in cells if o["big"] and o["cell"] != cell]
    print(board_text(cells))
    if problems:
        fail("\n".join(problems))


def cmd_pick_move(_shot, _lib, board):
    """A ball and a free cell next to it; a coloured ball rather than a wildcard (whose look flickers)."""
    cells = load_board(board)["cells"]
    options = []
    for c in cells:
        if c["ball"]:
            for j in neighbours_of(c["cell"]):
                if cells[j]["ball"] is None:
                    options.append((is_wild(c["ball"]), c["cell"], j))
    if not options:
        fail("no ball with a free neighbour")
    _, a, b = min(options)
    print(a, b)


def cmd_after_move(shot, lib, board, src, dst, out=None):
    """The ball from src now stands on dst, every other ball is where it was, and two new ones have
    appeared (or a group was cleared, which raises the score)."""
    src, dst = int(src), int(dst)
    before = load_board(board)
    old = {c["cell"]: c["ball"] for c in before["cells"] if c["ball"]}
    cells = analyse_board(shot, lib)
    if out:
        save_board(out, shot, lib, cells)
    problems = board_problems(cells)
    now = {c["cell"]: c["ball"] for c in cells if c["ball"]}
    score = read_number(shot, 0, 40, lib.digits[SCORE_DIGITS_Y])
    cleared = score not in ("", "0", before.get("score", "0"))
    moved = old.get(src)
    if not moved:
        fail(f"cell {src} held no ball before the move")
    if not cleared:
        if not same_ball(now.get(dst), moved):
            problems.append(f"cell {dst}: expected the moved ball {moved}, shows {now.get(dst)}")
        for i, t in old.items():
            if i != src and not same_ball(now.get(i), t):
                problems.append(f"cell {i}: held {t} before the move, shows {now.get(i)}")
        if len(now) != len(old) + 2:
            problems.append(f"{len(now)} balls after the move, expected {len(old) + 2} (score {score!r})")
    elif len(now) > len(old) + 2:
        problems.append(f"{len(now)} balls after a move that cleared a group")
    for c in cells:
        if c["big"] and c["cell"] != dst:
            problems.append(f"cell {c['cell']}: still drawn enlarged after the move")
    print(board_text(cells))
    if problems:
        fail("\n".join(problems))


def cmd_unchanged(shot, lib, board, cell="-"):
    """The board shows the same colours and balls as before; with a cell, that ball is still the
    selected one, otherwise nothing is selected."""
    before = load_board(board)["cells"]
    cells = analyse_board(shot, lib)
    problems = board_problems(cells)
    for a, b in zip(before, cells):
        if a["colour"] != b["colour"] or not same_ball(a["ball"], b["ball"]):
            problems.append(f"cell {a['cell']}: was colour {a['colour']} ball {a['ball']}, "
                            f"now colour {b['colour']} ball {b['ball']}")
        want_big = cell != "-" and a["cell"] == int(cell)
        if b["ball"] and b["big"] != want_big:
            problems.append(f"cell {a['cell']}: drawn {'enlarged' if b['big'] else 'normal'}, "
                            f"expected {'enlarged' if want_big else 'normal'}")
    print(board_text(cells))
    if problems:
        fail("\n".join(problems))


def cmd_plan_block(_shot, _lib, board):
    """Steps towards a move that must be refused: a corner cell shut in by balls on both its
    neighbours. Prints "move FROM TO" (a reachable move that fills one neighbour) or
    "refuse FROM CORNER" (the corner is shut in; FROM is a ball that cannot reach it)."""
    cells = load_board(board)["cells"]
    corners = []
    for corner in (0, 8, 72, 80):
        if cells[corner]["ball"] is None:
            ns = neighbours_of(corner)
            filled = sum(1 for n in ns if cells[n]["ball"])
            corners.append((-filled, corner, ns))
    if not corners:
        fail("every corner holds a ball")
    _, corner, ns = min(corners)
    free = [n for n in ns if cells[n]["ball"] is None]
    balls = [c["cell"] for c in cells if c["ball"] and c["cell"] not in ns]
    if not free:
        for b in sorted(balls, key=lambda b: is_wild(cells[b]["ball"])):
            if corner not in reachable(cells, b):
                print("refuse", b, corner)
                return
        fail(f"corner {corner} is shut in, but no ball to select")
    target = free[0]
    for wild in (False, True):
        for b in balls:
            if is_wild(cells[b]["ball"]) == wild and target in reachable(cells, b):
                print("move", b, target)
                return
    fail(f"no ball can reach cell {target}")


def cmd_state_matches(shot, lib, state_file):
    """The screen shows the balls, colours, selection, score and best score of the last state line
    that pelloran-replay printed into state_file."""
    with open(state_file) as f:
        states = [json.loads(line) for line in f if line.startswith('{"iteration"')]
    if not states:
        fail(f"{state_file}: no state line")
    state = states[-1]
    cells = analyse_board(shot, lib)
    problems = board_problems(cells)
    for c in cells:
        i, want, got = c["cell"], state["ball"][c["cell"]], c["ball"]
        if want == 0 and got:
            problems.append(f"cell {i}: shows {got}, the replay has no ball there")
        elif 1 <= want <= 7 and got != f"b{want}":
            problems.append(f"cell {i}: shows {got}, the replay has ball b{want}")
        elif want >= 8 and not is_wild(got):
            problems.append(f"cell {i}: shows {got}, the replay has a wildcard")
        if c["colour"] is not None and c["colour"] != state["colour"][i]:
            problems.append(f"cell {i}: colour {c['colour']}, the replay has {state['colour'][i]}")
        big = state["moving"] == 0 and state["selected"] == -1 and state["selectedIndex"] == i
        if got and c["big"] != big:
            problems.append(f"cell {i}: drawn {'enlarged' if c['big'] else 'normal'}, the replay "
                            f"has it {'selected' if big else 'not selected'}")
    problems += score_line_problems(shot, lib, str(state["score"]), str(state["hiScore"]))
    print(board_text(cells))
    if problems:
        fail("\n".join(problems))


def cmd_black_around(screen, _lib, geometry):
    """Every pixel of the whole screenshot (not cut to the picture) outside the picture's place
    WIDTHxHEIGHT+X+Y is black: nothing of an older frame or of the desktop shows around it."""
    w, h, pixels = read_ppm(screen)
    size, x, y = geometry.split("+")
    pw, ph = (int(v) for v in size.split("x"))
    x, y = int(x), int(y)
    lit = []
    for row in range(h):
        line = pixels[3 * w * row:3 * w * (row + 1)]
        parts = [line] if not y <= row < y + ph else [line[:3 * x], line[3 * (x + pw):]]
        if any(part and max(part) > TOLERANCE for part in parts):
            lit.append(row)
    if lit:
        fail(f"{len(lit)} rows show something outside the picture at {geometry}, "
             f"the first at y = {lit[0]}, the last at y = {lit[-1]}")


def cmd_look_alike(screen_a, _lib, screen_b, geometry, most):
    """Two screenshots of the whole screen show the picture in the rectangle geometry
    (WxH+X+Y), black all around it in both, and inside it the channels of the two differ by at
    most `most` levels on average."""
    wa, ha, a = read_ppm(screen_a)
    wb, hb, b = read_ppm(screen_b)
    if (wa, ha) != (wb, hb):
        fail(f"the screens differ in size: {wa} x {ha} and {wb} x {hb}")
    size, x, y = geometry.split("+")
    w, h = (int(v) for v in size.split("x"))
    x, y = int(x), int(y)
    problems, total = [], 0
    for name, pixels in (("first", a), ("second", b)):
        outside = 0
        for row in range(ha):
            line = pixels[3 * wa * row:3 * wa * (row + 1)]
            if y <= row < y + h:
                outside += sum(1 for v in line[:3 * x] + line[3 * (x + w):] if v)
            else:
                outside += len(line) - line.count(0)
        if outside:
            problems.append(f"the {name} screen has {outside} lit channels outside {geometry}")
        edge = pixels[3 * (wa * y + x):3 * (wa * y + x + w)] + \
            pixels[3 * (wa * (y + h - 1) + x):3 * (wa * (y + h - 1) + x + w)]
        if edge.count(0) == len(edge):
            problems.append(f"the {name} screen's picture does not reach the edges of {geometry}")
    for row in range(y, y + h):
        start = 3 * (wa * row + x)
        total += sum(abs(p - q) for p, q in zip(a[start:start + 3 * w], b[start:start + 3 * w]))
    mean = total / (3 * w * h)
    print(f"mean difference over {geometry}: {mean:.4f} levels of 255")
    if mean > float(most):
        problems.append(f"the pictures differ by {mean:.4f} levels on average, more than {most}")
    if problems:
        fail("\n".join(problems))


def cmd_sharp(screen, _lib, geometry, factor):
    """The picture in its place WIDTHxHEIGHT+X+Y of the whole screenshot is enlarged by the whole
    factor in the screen's own pixels: every factor x factor block of it is one colour, so that
    an edge between two of the picture's pixels lies between two of the screen's. A picture
    enlarged by the desktop from fewer pixels spreads its edges over several."""
    w, h, pixels = read_ppm(screen)
    size, x, y = geometry.split("+")
    pw, ph = (int(v) for v in size.split("x"))
    x, y, k = int(x), int(y), int(factor)
    if x + pw > w or y + ph > h or pw % k or ph % k:
        fail(f"{geometry} does not hold whole {k} x {k} blocks on a {w} x {h} screen")
    mixed, widest = 0, 0
    for by in range(y, y + ph, k):
        rows = [pixels[3 * (w * (by + j) + x):3 * (w * (by + j) + x + pw)] for j in range(k)]
        for bx in range(0, 3 * pw, 3 * k):
            block = [r[bx + 3 * i:bx + 3 * i + 3] for r in rows for i in range(k)]
            spread = max(max(p[c] for p in block) - min(p[c] for p in block) for c in range(3))
            if spread > TOLERANCE:
                mixed += 1
                widest = max(widest, spread)
    blocks = (pw // k) * (ph // k)
    print(f"{mixed} of {blocks} blocks of {k} x {k} pixels are not one colour")
    if mixed:
        fail(f"the picture at {geometry} is not sharp: {mixed} of its {blocks} blocks of {k} x "
             f"{k} pixels mix colours, by up to {widest} levels")


def cmd_find_picture(screen, _lib, reference, factor="1"):
    """Where on the whole screenshot the game's picture stands enlarged by the whole factor
    (1: at its own size), found by the backdrop at the bottom right of `reference` (a 640 x 480
    screenshot of the same game) and checked over the whole picture; prints its place,
    WIDTHxHEIGHT+X+Y."""
    w, h, pixels = read_ppm(screen)
    rw, rh, ref = read_ppm(reference)
    k = int(factor)
    if (rw, rh) != (640, 480):
        fail(f"the reference is {rw} x {rh}, not 640 x 480")
    # Row 470, x 400 to 600: backdrop only, clear of the board, the numbers and the cursor;
    # each pixel k times over.
    key = b"".join(ref[3 * (640 * 470 + x):3 * (640 * 470 + x + 1)] * k for x in range(400, 600))
    found = []
    for row in range(470 * k, h - 10 * k + 1):
        line = pixels[3 * w * row:3 * w * (row + 1)]
        at = line.find(key)
        while at >= 0 and len(found) < 2 * k:
            if at % 3 == 0 and at // 3 >= 400 * k:
                found.append((at // 3 - 400 * k, row - 470 * k))
            at = line.find(key, at + 1)
    # An enlarged row is found k times, on k rows one under the other.
    places = [p for p in found if not any(q[0] == p[0] and 0 < p[1] - q[1] < k for q in found)]
    if len(places) != 1:
        fail(f"the picture enlarged {k} times is found {len(places)} times on the screen, "
             "not once")
    x, y = places[0]
    if x + 640 * k > w:
        fail(f"the picture at {x}, {y} runs off the screen's right edge")
    total = 0
    for row in range(480):
        start = 3 * (w * (y + row * k) + x)
        line = pixels[start:start + 3 * 640 * k]
        sampled = b"".join(line[3 * k * c:3 * k * c + 3] for c in range(640)) if k > 1 else line
        total += sum(abs(p - q) for p, q in zip(sampled, ref[3 * 640 * row:3 * 640 * (row + 1)]))
    mean = total / (3 * 640 * 480)
    if mean > 3:
        fail(f"the picture found at {x}, {y} differs from the reference by {mean:.2f} levels")
    print(f"{640 * k}x{480 * k}+{x}+{y}")


COMMANDS = {
    "look-alike": cmd_look_alike,
    "black-around": cmd_black_around,
    "find-picture": cmd_find_picture,
    "sharp": cmd_sharp,
    "state-matches": cmd_state_matches,
    "cursor-at": cmd_cursor_at,
    "find-cursor": cmd_find_cursor,
    "board": cmd_board,
    "first-frame": cmd_first_frame,
    "score-line": cmd_score_line,
    "banners": cmd_banners,
    "selected": cmd_selected,
    "pick-move": cmd_pick_move,
    "after-move": cmd_after_move,
    "unchanged": cmd_unchanged,
    "plan-block": cmd_plan_block,
}


def main(argv):
    if len(argv) < 3 or argv[1] not in COMMANDS:
        print(f"usage: {argv[0]} {{{'|'.join(COMMANDS)}}} SCREENSHOT.ppm [ARGS...]", file=sys.stderr)
        return 2
    try:
        paths = ("look-alike", "black-around", "find-picture", "sharp")
        shot = Shot(argv[2]) if argv[1] not in ("pick-move", "plan-block") + paths else None
        if argv[1] in paths:
            shot = argv[2]
        COMMANDS[argv[1]](shot, library(), *argv[3:])
    except (OSError, ValueError, subprocess.CalledProcessError) as e:
        fail(f"{argv[1]}: {e}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
