"""A real terminal's screenshot read as graf's 80x30 cells and compared with the headless
program's snapshot of the same screen, for tests/terminal/real_terminals.sh.

    screen_cells.py cells SHOT.rgb WIDTH HEIGHT WINDOW_W WINDOW_H EXPECTED.rgb WHAT
    screen_cells.py pixels SHOT.rgb WIDTH HEIGHT WINDOW_W WINDOW_H EXPECTED.rgb COLUMNS ROWS
    screen_cells.py ink SHOT.rgb WIDTH HEIGHT WINDOW_W WINDOW_H ROW,COLUMN,0|1 ...

The .rgb files are raw 8-bit RGB (ImageMagick's `rgb:`), the screenshot WIDTH x HEIGHT
with the terminal's window at its top left corner, WINDOW_W x WINDOW_H pixels; the
snapshot is 640x480. The terminal's cells are found from its window: COLUMNS x ROWS cells
(80x30 for `cells`) and a border of the same width on each side.

`cells` (drawn with --terminal-blocks=cells): WHAT is `bars`, `text` or `text:ROW,...`.
For `bars`, each cell's middle shows the colour of the frame's four pixels around the
cell's middle when they are one colour (the bar's rectangle), else black; for `text`, a
cell of the rows named (1-based; all by default) holds ink (a pixel far from its
background) where the frame's cell is not all black, and only there.
`ink`: each cell named (1-based) holds ink (1) or none (0).
`pixels` (--terminal=pixels): the frame's pixels, every fourth in each direction, appear
at scale 1 where graf places them (centred above the last row, to the cell).

Exits 0 when the screen matches, 1 with the first differences otherwise.
"""

import sys

# The palette's colours that the worked example shows, and their 16-colour forms in the
# terminals' default tables.
NAMED = {
    "black": [(0, 0, 0)],
    "green": [(0, 170, 0), (0, 175, 0), (0, 205, 0)],
    "cyan": [(0, 170, 170), (0, 175, 175), (0, 205, 205)],
    "red": [(170, 0, 0), (175, 0, 0), (205, 0, 0)],
}


def load(path, width, height):
    data = open(path, "rb").read()
    if len(data) != width * height * 3:
        sys.exit(f"{path}: {len(data)} bytes, not {width}x{height} RGB")
    return data


def pixel(data, width, x, y):
    i = (y * width + x) * 3
    return tuple(data[i : i + 3])


def name_of(rgb):
    best, best_d = None, None
    for name, forms in NAMED.items():
        for form in forms:
            d = sum((a - b) ** 2 for a, b in zip(rgb, form))
            if best_d is None or d < best_d:
                best, best_d = name, d
    return best


def grid(window_w, window_h, columns, rows):
    cell_w, cell_h = window_w // columns, window_h // rows
    return cell_w, cell_h, (window_w - cell_w * columns) // 2, (window_h - cell_h * rows) // 2


def has_ink(shot, width, x0, y0, cell_w, cell_h):
    back = pixel(shot, width, x0, y0)
    return any(
        sum(abs(a - b) for a, b in zip(pixel(shot, width, x0 + dx, y0 + dy), back)) > 120
        for dx in range(cell_w)
        for dy in range(cell_h)
    )


def compare_ink(shot, width, window_w, window_h, specs):
    cell_w, cell_h, pad_x, pad_y = grid(window_w, window_h, 80, 30)
    wrong = []
    for spec in specs:
        row, column, want = map(int, spec.split(","))
        x0, y0 = pad_x + (column - 1) * cell_w, pad_y + (row - 1) * cell_h
        if has_ink(shot, width, x0, y0, cell_w, cell_h) != bool(want):
            wrong.append(f"cell {row},{column}: {'no ' if want else ''}ink expected")
    return wrong


def compare_cells(shot, width, window_w, window_h, frame, what):
    cell_w, cell_h, pad_x, pad_y = grid(window_w, window_h, 80, 30)
    rows = range(30)
    if what.startswith("text:"):
        rows = [int(r) - 1 for r in what[5:].split(",")]
    wrong = []
    for row in rows:
        for column in range(80):
            x0, y0 = pad_x + column * cell_w, pad_y + row * cell_h
            if what == "bars":
                if row in (0, 27):
                    continue  # the texts' rows
                around = {
                    pixel(frame, 640, column * 8 + dx, row * 16 + dy)
                    for dx in (3, 4)
                    for dy in (7, 8)
                }
                want = name_of(around.pop()) if len(around) == 1 else "black"
                got = name_of(pixel(shot, width, x0 + cell_w // 2, y0 + cell_h // 2))
            else:
                want = any(
                    pixel(frame, 640, column * 8 + dx, row * 16 + dy) != (0, 0, 0)
                    for dx in range(8)
                    for dy in range(16)
                )
                got = has_ink(shot, width, x0, y0, cell_w, cell_h)
            if got != want:
                wrong.append(f"cell {row + 1},{column + 1}: {got} where the frame has {want}")
    return wrong


def compare_pixels(shot, width, window_w, window_h, frame, columns, rows):
    cell_w, cell_h, pad_x, pad_y = grid(window_w, window_h, columns, rows)
    left = (columns * cell_w - 640) // 2 // cell_w
    top = ((rows - 1) * cell_h - 480) // 2 // cell_h
    wrong = []
    for y in range(0, 480, 4):
        for x in range(0, 640, 4):
            want = pixel(frame, 640, x, y)
            got = pixel(shot, width, pad_x + left * cell_w + x, pad_y + top * cell_h + y)
            # Sixel colours are given in percent: 170 shows as 171.
            if any(abs(a - b) > 3 for a, b in zip(got, want)):
                wrong.append(f"frame pixel {x},{y}: {got} where the frame has {want}")
    return wrong


def main():
    mode, shot_path = sys.argv[1], sys.argv[2]
    width, height, window_w, window_h = map(int, sys.argv[3:7])
    shot = load(shot_path, width, height)
    if mode == "ink":
        wrong = compare_ink(shot, width, window_w, window_h, sys.argv[7:])
        if wrong:
            print("; ".join(wrong))
            sys.exit(1)
        return
    frame = load(sys.argv[7], 640, 480)
    if mode == "cells":
        wrong = compare_cells(shot, width, window_w, window_h, frame, sys.argv[8])
    else:
        wrong = compare_pixels(
            shot, width, window_w, window_h, frame, int(sys.argv[8]), int(sys.argv[9])
        )
    if wrong:
        print(f"{len(wrong)} differences; the first: " + "; ".join(wrong[:4]))
        sys.exit(1)


main()
