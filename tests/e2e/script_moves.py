# SPDX-License-Identifier: MIT
# script_moves.py -- moves for the end-to-end tests' replay scripts: a ball with a free cell
# beside it, and the mouse lines that click it and then that cell
def free_neighbour(balls, k):
    """A free cell beside cell k, or None."""
    c, r = k % 9, k // 9
    for n, ok in ((k - 1, c > 0), (k + 1, c < 8), (k - 9, r > 0), (k + 9, r < 8)):
        if ok and balls[n] == 0:
            return n
    return None


def first_free_move(balls):
    """The first ball (by cell) with a free cell beside it, and that cell."""
    return next((k, free_neighbour(balls, k)) for k in range(81)
                if 1 <= balls[k] <= 7 and free_neighbour(balls, k) is not None)


def click_cells(cells, x, y, after=()):
    """Mouse lines that move the cursor from (x, y) to the middle of each cell in turn and click
    it, each click followed by the lines `after`; and where the cursor ends."""
    lines = []
    for k in cells:
        tx, ty = 160 + 40 * (k % 9), 80 + 40 * (k // 9)
        lines += [f"mouse {(tx - x) // 2} {(ty - y) // 2} 0 0", "mouse 0 0 1 0", *after]
        x, y = tx, ty
    return lines, x, y
