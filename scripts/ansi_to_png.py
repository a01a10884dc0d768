#!/usr/bin/python3
"""Renders a tmux pane captured with `capture-pane -p -e` (text with SGR
colour sequences, and SO/SI around the DEC line-drawing characters) to a PNG
image, cell by cell, in a monospace font.

    ansi_to_png.py [--fill COLOUR] CAPTURE.txt OUTPUT.png [COLS ROWS]

The capture leaves out the cells a program cleared (erased to the end of a
line or of the screen) instead of writing: the rest of such a line and rows
that hold nothing else.  They are drawn in COLOUR, the xterm colour number the
program cleared them to (diredit's desktop is 6), or without --fill in the
terminal's default background.  A capture made on a terminal description
without back-colour erase (bce), as scripts/screenshots.sh makes them, holds
every cell the program drew: curses writes coloured blanks there instead.
"""
import argparse
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
SIZE = 18

# xterm's 16 colours.
BASE = [
    (0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0),
    (0, 0, 238), (205, 0, 205), (0, 205, 205), (229, 229, 229),
    (127, 127, 127), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# The DEC special graphics set, as SO selects it.
LINE_SET = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├",
    "u": "┤", "v": "┴", "w": "┬", "x": "│", "a": "▒", "0": "█", "`": "◆",
    "~": "·", ",": "<", "+": ">", ".": "v", "-": "^", "h": "#", "f": "°",
}


def colour_of(n):
    if n < 16:
        return BASE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[(n // 6) % 6], steps[n % 6])
    grey = 8 + (n - 232) * 10
    return (grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None
        self.bg = None
        self.bold = False
        self.reverse = False
        self.underline = False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 4:
                self.underline = True
            elif c == 7:
                self.reverse = True
            elif c == 22:
                self.bold = False
            elif c == 24:
                self.underline = False
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = c - 30
            elif c == 39:
                self.fg = None
            elif 40 <= c <= 47:
                self.bg = c - 40
            elif c == 49:
                self.bg = None
            elif 90 <= c <= 97:
                self.fg = c - 90 + 8
            elif 100 <= c <= 107:
                self.bg = c - 100 + 8
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if c == 38:
                    self.fg = codes[i + 2]
                else:
                    self.bg = codes[i + 2]
                i += 2
            i += 1

    def colours(self):
        fg = colour_of(self.fg) if self.fg is not None else BASE[7]
        bg = colour_of(self.bg) if self.bg is not None else BASE[0]
        if self.bold and self.fg is not None and self.fg < 8:
            fg = BASE[self.fg + 8] if self.fg != 0 else fg
        return (bg, fg) if self.reverse else (fg, bg)


def cells(text, cols, rows, fill=BASE[0]):
    """The pane as rows of (character, fg, bg, bold, underline); the cells the
    capture leaves out take the background `fill`."""
    grid = [[(" ", BASE[7], fill, False, False)] * cols for _ in range(rows)]
    pen = Pen()
    for row, line in enumerate(text.split("\n")[:rows]):
        col = 0
        shifted = False
        for token in re.findall(r"\x1b\[[0-9;]*m|\x1b\([0B]|\x0e|\x0f|[^\x1b\x0e\x0f]", line):
            if token.startswith("\x1b["):
                pen.apply(token[2:-1])
            elif token == "\x0e" or token == "\x1b(0":
                shifted = True
            elif token == "\x0f" or token == "\x1b(B":
                shifted = False
            elif col < cols:
                ch = LINE_SET.get(token, token) if shifted else token
                fg, bg = pen.colours()
                grid[row][col] = (ch, fg, bg, pen.bold, pen.underline)
                col += 1
        # The pen goes on into the next line: tmux writes only what changes.
    return grid


# Box-drawing characters as the directions their lines leave the cell's
# centre in, and 1 or 2 lines: drawn as lines, so that they join across cells
# whatever the font.
BOX = {
    "┌": ("dr", 1), "┐": ("dl", 1), "└": ("ur", 1), "┘": ("ul", 1), "─": ("lr", 1),
    "│": ("ud", 1), "┼": ("udlr", 1), "├": ("udr", 1), "┤": ("udl", 1), "┬": ("dlr", 1),
    "┴": ("ulr", 1), "╔": ("dr", 2), "╗": ("dl", 2), "╚": ("ur", 2), "╝": ("ul", 2),
    "═": ("lr", 2), "║": ("ud", 2),
}


def draw_box(draw, x, y, w, h, ways, lines, fg):
    cx, cy = x + w // 2, y + h // 2
    right, bottom = x + w - 1, y + h - 1
    if lines == 1:
        if "u" in ways:
            draw.line([cx, y, cx, cy], fill=fg)
        if "d" in ways:
            draw.line([cx, cy, cx, bottom], fill=fg)
        if "l" in ways:
            draw.line([x, cy, cx, cy], fill=fg)
        if "r" in ways:
            draw.line([cx, cy, right, cy], fill=fg)
        return
    gap = 2
    if ways == "lr":
        for dy in (-gap, gap):
            draw.line([x, cy + dy, right, cy + dy], fill=fg)
        return
    if ways == "ud":
        for dx in (-gap, gap):
            draw.line([cx + dx, y, cx + dx, bottom], fill=fg)
        return
    # A corner: an outer and an inner line, each bending once.
    sv = 1 if "d" in ways else -1
    sh = 1 if "r" in ways else -1
    edge_y = bottom if sv > 0 else y
    edge_x = right if sh > 0 else x
    for k in (-gap, gap):
        bx, by = cx + k * sh, cy + k * sv
        draw.line([bx, edge_y, bx, by], fill=fg)
        draw.line([bx, by, edge_x, by], fill=fg)


def render(grid, path):
    font = ImageFont.truetype(FONT, SIZE)
    bold = ImageFont.truetype(FONT_BOLD, SIZE)
    width = int(round(font.getlength("M")))
    height = SIZE + 4
    rows = len(grid)
    cols = len(grid[0])
    image = Image.new("RGB", (cols * width, rows * height), BASE[0])
    draw = ImageDraw.Draw(image)
    for r, line in enumerate(grid):
        for c, (ch, fg, bg, is_bold, underline) in enumerate(line):
            x, y = c * width, r * height
            draw.rectangle([x, y, x + width - 1, y + height - 1], fill=bg)
            if ch in BOX:
                draw_box(draw, x, y, width, height, *BOX[ch], fg)
            elif ch == "█":
                draw.rectangle([x, y, x + width - 1, y + height - 1], fill=fg)
            elif ch == "▀":
                draw.rectangle([x, y, x + width - 1, y + height // 2 - 1], fill=fg)
            elif ch in "░▒":
                for dy in range(0, height, 2):
                    for dx in range((dy // 2) % 2, width, 2):
                        draw.point((x + dx, y + dy), fill=fg)
            elif ch == "▲":
                draw.polygon([(x + width // 2, y + 4), (x + 1, y + height - 5),
                              (x + width - 2, y + height - 5)], fill=fg)
            elif ch == "▼":
                draw.polygon([(x + 1, y + 5), (x + width - 2, y + 5),
                              (x + width // 2, y + height - 4)], fill=fg)
            elif ch != " ":
                draw.text((x, y + 1), ch, font=bold if is_bold else font, fill=fg)
            if underline:
                draw.line([x, y + height - 3, x + width - 1, y + height - 3], fill=fg)
    image.save(path)


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--fill", type=int, choices=range(256), metavar="COLOUR")
    parser.add_argument("capture")
    parser.add_argument("output")
    parser.add_argument("size", nargs="*", type=int)
    args = parser.parse_args()
    if len(args.size) not in (0, 2):
        parser.error("give both COLS and ROWS, or neither")
    cols, rows = args.size or (80, 25)
    fill = colour_of(args.fill) if args.fill is not None else BASE[0]
    with open(args.capture, encoding="utf-8", errors="replace") as capture:
        text = capture.read()
    render(cells(text, cols, rows, fill), args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
