"""The picture script on a real tmux capture of diredit's count box over the
desktop.  The capture leaves out what the program cleared instead of writing:
rows 0 to 8 and the rest of every row right of the box.  Those cells must come
out in the colour given with --fill (the desktop's cyan), neither black nor
the white of the box beside them; cells the capture holds keep their own.

    ansi_to_png_test.py SCRIPT CAPTURE

Exits 77 (skipped) when the script's imaging module or font is missing.
"""
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:
    print("skipped: the Python imaging module (python3-pil) is not installed")
    sys.exit(77)

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
if not os.path.exists(FONT):
    print("skipped: the font " + FONT + " (fonts-dejavu-core) is not installed")
    sys.exit(77)

CYAN = (0, 205, 205)  # xterm's colour 6
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (188, 188, 188)  # colour 250 of the 256-colour ramp


def render(script, capture, fill):
    out = tempfile.NamedTemporaryFile(suffix=".png", delete=False)
    out.close()
    args = [sys.executable, script] + (["--fill", fill] if fill else []) + [capture, out.name]
    subprocess.run(args, check=True)
    image = Image.open(out.name).convert("RGB")
    os.unlink(out.name)
    return image


def background(image, col, row, cols=80, rows=25):
    """The colour at the top-left corner of a cell, clear of its glyph."""
    width, height = image.size[0] // cols, image.size[1] // rows
    return image.getpixel((col * width + 1, row * height + 1))


def main():
    script, capture = sys.argv[1], sys.argv[2]
    failures = []

    def expect(image, col, row, wanted, what):
        got = background(image, col, row)
        if got != wanted:
            failures.append("%s: cell %d,%d is %s, not %s" % (what, col, row, got, wanted))

    filled = render(script, capture, "6")
    for col, row in [(0, 0), (40, 4), (79, 8), (79, 15), (79, 24)]:
        expect(filled, col, row, CYAN, "a row the capture leaves out")
    for col, row in [(63, 9), (70, 12), (79, 13), (62, 15)]:
        expect(filled, col, row, CYAN, "right of the box, left out")
    expect(filled, 5, 10, CYAN, "left of the box, in the capture")
    expect(filled, 20, 10, WHITE, "inside the box")
    expect(filled, 20, 9, GREY, "the box's [-]")

    plain = render(script, capture, None)
    expect(plain, 0, 0, BLACK, "without --fill, a row left out")
    expect(plain, 70, 12, BLACK, "without --fill, right of the box")
    expect(plain, 5, 10, CYAN, "without --fill, left of the box")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
