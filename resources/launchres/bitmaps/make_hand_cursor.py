#!/usr/bin/env python3
"""Writes hand.cur, the launcher's pointing-hand cursor (32 x 32, one bit per pixel).

'#' is black, 'o' white, anything else transparent; the hot spot is the fingertip.
Run it from this folder."""
import struct

ART = [
    "     ##",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo#",
    "    #oo###",
    "    #oo#oo###",
    "    #oo#oo#oo##",
    " ## #oo#oo#oo#o#",
    "#oo##oooooooo#o#",
    "#ooo#ooooooooooo#",
    " #oooooooooooooo#",
    "  #ooooooooooooo#",
    "  #oooooooooooo#",
    "   #ooooooooooo#",
    "   #oooooooooo#",
    "    #ooooooooo#",
    "    #ooooooooo#",
    "    ###########",
]
HOT_X, HOT_Y = 5, 0
SIZE = 32


def rows(pick):
    """The 32 mask rows bottom-up, 4 bytes each; pick(ch) gives a pixel's bit."""
    out = b""
    for y in reversed(range(SIZE)):
        line = ART[y] if y < len(ART) else ""
        bits = 0
        for x in range(SIZE):
            ch = line[x] if x < len(line) else " "
            bits = (bits << 1) | pick(ch)
        out += struct.pack(">I", bits)
    return out


def main():
    xor = rows(lambda ch: 1 if ch == "o" else 0)
    and_ = rows(lambda ch: 0 if ch in "#o" else 1)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + xor + and_
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOT_X, HOT_Y, len(image), 22)
    with open("hand.cur", "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1) + entry + image)


if __name__ == "__main__":
    main()
