#!/usr/bin/env python3
"""Writes icono.ico: diredit's 32 x 32, 16-colour icon (a radio mast sending
over an index card), as a Windows 3.0 icon file."""
import struct
import sys

# The 16 colours of the standard VGA palette, as (blue, green, red).
PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128),
    (128, 0, 0), (128, 0, 128), (128, 128, 0), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Picture letters: '.' transparent, digits/letters index the palette.
COLOURS = {'k': 0, 'r': 1, 'g': 2, 'y': 3, 'b': 4, 'm': 5, 'c': 6, 's': 7,
           'd': 8, 'R': 12, 'Y': 14, 'B': 9, 'C': 11, 'w': 15}

PICTURE = [
    "................................",
    "...R.......................R....",
    "..R...R.........k.......R...R...",
    ".R...R...R......k.....R...R...R.",
    ".R..R...R......kRk.....R...R..R.",
    ".R..R...R......kRk.....R...R..R.",
    ".R...R...R.....k.k....R...R...R.",
    "..R...R.......k...k.....R...R...",
    "...R..........kk.kk..........R..",
    ".............k.k.k.k............",
    ".............kk...kk............",
    "............k.k...k.k...........",
    "............kk.....kk...........",
    "...........k.k.....k.k..........",
    "...........kk.......kk..........",
    "..........k..k.....k..k.........",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwk..",
    "..kwBBBBBBBBBBBBBBBBBBBBBBBBwkd.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwkd.",
    "..kwdddddddddddddwwwwwwwwwwwwkd.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwkd.",
    "..kwddddddddddddddddddddwwwwwkd.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwkd.",
    "..kwdddddddddddddddddwwwwwwwwkd.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwkd.",
    "..kwddddddddddddddwwwwwwwwwwwkd.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwkd.",
    "..kwddddddddddddddddddddddwwwkd.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwkd.",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkd.",
    "...dddddddddddddddddddddddddddd.",
]


def main(path):
    assert len(PICTURE) == 32 and all(len(row) == 32 for row in PICTURE)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(PICTURE):  # bitmaps are stored bottom-up
        nibbles = [COLOURS.get(ch, 0) for ch in row]
        for i in range(0, 32, 2):
            xor.append((nibbles[i] << 4) | nibbles[i + 1])
        bits = 0
        for ch in row:
            bits = (bits << 1) | (1 if ch == '.' else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (b, g, r) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(icondir + entry + image)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "icono.ico")
