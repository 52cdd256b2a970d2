#!/usr/bin/env python3
"""Writes the pictures that ship beside the program, and the program's icon.

    python3 assets/make_pictures.py          (from the repository's top folder)

pomo.bmp        the twelve 16 x 16 pictures of the menu editor and popups, in one row, white
                transparent (24 bits a pixel, bottom-up)
skins/*.gif|bmp the background pictures of the demo skins
../resources/pomo.ico   the program's icon, 16 x 16 and 32 x 32
../resources/steps.bmp the eight 16 x 16 pictures of the batch editor's steps, in one row, white
                transparent (8 bits a pixel, bottom-up)

Only the standard library is used. Every picture is drawn from character art below: one
character a pixel, '.' for the background.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = {
    '.': (255, 255, 255),  # transparent in the strip
    'k': (32, 40, 48),     # outline
    'd': (90, 100, 112),
    's': (168, 176, 184),
    'w': (248, 248, 248),  # "white" inside a picture: never the transparent colour
    'y': (246, 201, 69),
    'o': (201, 143, 28),
    'b': (47, 111, 208),
    'l': (156, 200, 244),
    'g': (63, 163, 77),
    'G': (158, 216, 143),
    'r': (217, 68, 58),
    'R': (246, 170, 160),
    'c': (255, 244, 176),
    'n': (122, 74, 42),
}

# The strip, by picture number.
STRIP = [
    # 0: an entry without a picture of its own: a page with the shortcut arrow
    [
        "................",
        "..kkkkkkkkk.....",
        "..kwwwwwwwkk....",
        "..kwwwwwwwkwk...",
        "..kwwwwwwwkkkk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..",
        "..kkkkkkwwwwwk..",
        "..kbbbbkwwwwwk..",
        "..kbwbbkwwwwwk..",
        "..kbbwbkwwwwwk..",
        "..kbwbwkwwwwwk..",
        "..kkkkkkkkkkkk..",
        "................",
        "................",
    ],
    # 1: a folder
    [
        "................",
        "................",
        "................",
        ".ooooo..........",
        "oyyyyyo.........",
        "oyyyyyyoooooooo.",
        "oyyyyyyyyyyyyyo.",
        "owwwwwwwwwwwwwwo",
        "oyyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyyo",
        "oooooooooooooooo",
        "................",
        "................",
    ],
    # 2: the parent folder: a folder with an arrow up
    [
        "................",
        "................",
        "................",
        ".ooooo..........",
        "oyyyyyo.........",
        "oyyyyyyoooooooo.",
        "oyyyyyykyyyyyyo.",
        "owwwwwkkkwwwwwwo",
        "oyyyykkkkkyyyyyo",
        "oyyyyyykyyyyyyyo",
        "oyyyyyykyyyyyyyo",
        "oyyyyyykkkkkyyyo",
        "oyyyyyyyyyyyyyyo",
        "oooooooooooooooo",
        "................",
        "................",
    ],
    # 3: a menu root: the phone with its menu on the screen
    [
        "....kkkkkkkk....",
        "...kddddddddk...",
        "...kdwwwwwwdk...",
        "...kdwbbbbwdk...",
        "...kdwwwwwwdk...",
        "...kdwbbbbwdk...",
        "...kdwwwwwwdk...",
        "...kdwbbbbwdk...",
        "...kdwwwwwwdk...",
        "...kddddddddk...",
        "...kdrdddgddk...",
        "...kddddddddk...",
        "...kdsdsdsddk...",
        "...kdsdsdsddk...",
        "....kkkkkkkk....",
        "................",
    ],
    # 4: a separator
    [
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        ".ssssssssssssss.",
        ".dddddddddddddd.",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    # 5: power off
    [
        "................",
        ".......kk.......",
        "...rr..kk..rr...",
        "..rr...kk...rr..",
        ".rr....kk....rr.",
        ".rr....kk....rr.",
        "rr.....kk.....rr",
        "rr............rr",
        "rr............rr",
        "rr............rr",
        ".rr..........rr.",
        ".rr..........rr.",
        "..rr........rr..",
        "...rrr....rrr...",
        ".....rrrrrr.....",
        "................",
    ],
    # 6: restart: a turning arrow
    [
        "................",
        ".....gggggg.g...",
        "...ggg....gggg..",
        "..gg.......ggg..",
        ".gg.......gggg..",
        ".gg.............",
        "gg..............",
        "gg..............",
        "gg............gg",
        "gg............gg",
        ".gg..........gg.",
        ".gg..........gg.",
        "..gg........gg..",
        "...ggg....ggg...",
        ".....gggggg.....",
        "................",
    ],
    # 7: no fixed use: a star
    [
        "................",
        ".......kk.......",
        ".......yy.......",
        "......kyyk......",
        "......kyyk......",
        "kkkkkkyyyykkkkkk",
        ".kyyyyyyyyyyyyk.",
        "..kyyyyyyyyyyk..",
        "...kyyyyyyyyk...",
        "....kyyyyyyk....",
        "....kyyyyyyk....",
        "...kyyykkyyyk...",
        "...kyyk..kyyk...",
        "..kyk......kyk..",
        "..kk........kk..",
        "................",
    ],
    # 8: the backlight: a lit bulb
    [
        ".......o........",
        "..o....o....o...",
        "...o.......o....",
        "......kkkk......",
        ".....kcccck.....",
        "oo..kccyycck..oo",
        "....kcyyyyck....",
        "....kcyyyyck....",
        "....kccyycck....",
        ".....kccccK.....",
        "......kcck......",
        "......ssss......",
        "......dddd......",
        "......ssss......",
        ".......dd.......",
        "................",
    ],
    # 9: copy: two pages
    [
        "................",
        ".kkkkkkkk.......",
        ".kwwwwwwk.......",
        ".kwddddwk.......",
        ".kwwwwwkkkkkkkk.",
        ".kwddddkwwwwwwk.",
        ".kwwwwwkwddddwk.",
        ".kwddddkwwwwwwk.",
        ".kwwwwwkwddddwk.",
        ".kkkkkkkwwwwwwk.",
        ".......kwddddwk.",
        ".......kwwwwwwk.",
        ".......kwddddwk.",
        ".......kwwwwwwk.",
        ".......kkkkkkkk.",
        "................",
    ],
    # 10: paste, Shift and batch files: a clipboard
    [
        ".....kkkkkk.....",
        "..kkkksssskkkk..",
        "..knnksddsknnk..",
        "..knnkkkkkknnk..",
        "..knwwwwwwwwnk..",
        "..knwddddddwnk..",
        "..knwwwwwwwwnk..",
        "..knwddddddwnk..",
        "..knwwwwwwwwnk..",
        "..knwddddwwwnk..",
        "..knwwwwwwwwnk..",
        "..knwddddddwnk..",
        "..knwwwwwwwwnk..",
        "..knnnnnnnnnnk..",
        "..kkkkkkkkkkkk..",
        "................",
    ],
    # 11: a script: a list of steps with the run mark
    [
        "................",
        ".kkkkkkkkkkkkk..",
        ".kwwwwwwwwwwwk..",
        ".kwgwwddddddwk..",
        ".kwggwwwwwwwwk..",
        ".kwgggwdddddwk..",
        ".kwggwwwwwwwwk..",
        ".kwgwwddddddwk..",
        ".kwwwwwwwwwwwk..",
        ".kwsswddddwwwk..",
        ".kwwwwwwwwwwwk..",
        ".kwsswdddddwwk..",
        ".kwwwwwwwwwwwk..",
        ".kkkkkkkkkkkkk..",
        "................",
        "................",
    ],
]

PALETTE['K'] = PALETTE['k']

# The batch editor's step pictures, by picture number: run, wait, key, key down, key up, copy,
# delete, beep. The key pictures share one key cap; the arrows say what happens to it.
STEP_STRIP = [
    # 0: run a program: its window with the start mark
    [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbbbbbbbbbbbk.",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwgwwwwwwwk.",
        ".kwwwwggwwwwwwk.",
        ".kwwwwgggwwwwwk.",
        ".kwwwwggggwwwwk.",
        ".kwwwwgggwwwwwk.",
        ".kwwwwggwwwwwwk.",
        ".kwwwwgwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
    ],
    # 1: wait: a clock
    [
        "................",
        ".....kkkkkk.....",
        "...kkwwddwwkk...",
        "..kwwwwkwwwwwk..",
        ".kwwwwwkwwwwwwk.",
        ".kwwwwwkwwwwwwk.",
        "kwwwwwwkwwwwwwwk",
        "kdwwwwwkwwwwwwdk",
        "kdwwwwwkkkkkwwdk",
        "kwwwwwwwwwwwwwwk",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        "..kwwwwwwwwwwk..",
        "...kkwwddwwkk...",
        ".....kkkkkk.....",
        "................",
    ],
    # 2: a key pressed and let go: down and up beside each other over the key cap
    [
        "...bb......gg...",
        "...bb.....gggg..",
        "...bb....gggggg.",
        ".bbbbbb....gg...",
        "..bbbb.....gg...",
        "...bb......gg...",
        "................",
        "................",
        "..kkkkkkkkkkkk..",
        ".kwwwwwwwwwwwwk.",
        ".kwssssssssssdk.",
        ".kwssssssssssdk.",
        ".kwdddddddddddk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    # 3: a key held down: the arrow presses on the cap
    [
        "......bbbb......",
        "......bbbb......",
        "..bbbbbbbbbbbb..",
        "...bbbbbbbbbb...",
        "....bbbbbbbb....",
        ".....bbbbbb.....",
        "......bbbb......",
        ".......bb.......",
        "..kkkkkkkkkkkk..",
        ".kwwwwwwwwwwwwk.",
        ".kwssssssssssdk.",
        ".kwssssssssssdk.",
        ".kwdddddddddddk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    # 4: a key let go: the arrow leaves the cap
    [
        ".......gg.......",
        "......gggg......",
        ".....gggggg.....",
        "....gggggggg....",
        "...gggggggggg...",
        "..gggggggggggg..",
        "......gggg......",
        "......gggg......",
        "..kkkkkkkkkkkk..",
        ".kwwwwwwwwwwwwk.",
        ".kwssssssssssdk.",
        ".kwssssssssssdk.",
        ".kwdddddddddddk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    # 5: copy a file: a page, its copy and the arrow between them
    [
        "................",
        ".kkkkkkkk.......",
        ".kwwwwwwk.......",
        ".kwddddwk.......",
        ".kwwwwwkkkkkkkk.",
        ".kwddddkwwwwwwk.",
        ".kwwwwwkwddddwk.",
        ".kwddddkwwwwwwk.",
        ".kwwwwwkwddddwk.",
        ".kkkkkkkwwwwwwk.",
        "...g...kwddddwk.",
        "...gg..kwwwwwwk.",
        "gggggg.kwddddwk.",
        "gggggg.kwwwwwwk.",
        "...gg..kkkkkkkk.",
        "...g............",
    ],
    # 6: delete a file: the page struck out
    [
        "................",
        "..kkkkkkkkk.....",
        "..kwwwwwwwkk....",
        "..kwddddwwkwk...",
        "..kwwwwwwwkkkk..",
        "..kwddddddwwwk..",
        "..kwwwwwwwwwwk..",
        "..kwdddrrdwwwrr.",
        "..kwwwwwrrwwrr..",
        "..kwdddddrrrrk..",
        "..kwwwwwwwrrwk..",
        "..kwddddwwrrwk..",
        "..kwwwwwwrrrrk..",
        "..kkkkkkrrkkrr..",
        ".......rr....rr.",
        "................",
    ],
    # 7: beep: a loudspeaker and its sound
    [
        "........k.......",
        ".......kk.......",
        "......kdk...b...",
        ".....kddk....b..",
        "kkkkkdddk.b...b.",
        "kssssdddk..b..b.",
        "kssssdddk..b...b",
        "kssssdddk..b...b",
        "kssssdddk..b...b",
        "kssssdddk..b...b",
        "kssssdddk..b..b.",
        "kkkkkdddk.b...b.",
        ".....kddk....b..",
        "......kdk...b...",
        ".......kk.......",
        "........k.......",
    ],
]


def check(art, width, height):
    assert len(art) == height, len(art)
    for row in art:
        assert len(row) == width, row
        for c in row:
            assert c in PALETTE, c


def bmp24(width, height, pixel):
    """A bottom-up 24-bit .bmp; pixel(x, y) gives (r, g, b), y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (stride - len(row))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(data), 0, 0, 14 + len(header))
    return file_header + header + data


def strip():
    for art in STRIP:
        check(art, 16, 16)
    return bmp24(16 * len(STRIP), 16, lambda x, y: PALETTE[STRIP[x // 16][y][x % 16]])


def bmp8(width, height, colours, index):
    """A bottom-up 8-bit .bmp with a palette; colours is a list of (r, g, b), index(x, y) an
    entry, y from the top."""
    stride = (width + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytes(index(x, y) for x in range(width))
        rows.append(row + b'\0' * (stride - len(row)))
    data = b''.join(rows)
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in colours)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(data), 2835, 2835, len(colours),
                         len(colours))
    offset = 14 + len(header) + len(table)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    return file_header + header + table + data


def step_strip():
    """The step pictures in one row, 8 bits a pixel (the resource the batch editor loads)."""
    for art in STEP_STRIP:
        check(art, 16, 16)
    letters = sorted(set(c for art in STEP_STRIP for row in art for c in row))
    colours = [PALETTE[c] for c in letters]
    return bmp8(16 * len(STEP_STRIP), 16, colours,
                lambda x, y: letters.index(STEP_STRIP[x // 16][y][x % 16]))


def lzw_gif_data(indexes, min_code_size=8):
    """The image data of a GIF with a fixed code width: a clear code before the table would grow
    past it, so each code is one index (valid LZW, easy to write)."""
    clear = 1 << min_code_size
    end = clear + 1
    width = min_code_size + 1
    codes = []
    run = (1 << width) - clear - 2  # codes before the decoder would widen them
    for i, index in enumerate(indexes):
        if i % run == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    out = bytearray()
    bits = 0
    count = 0
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def gif(width, height, palette, index):
    """An 8-bit GIF89a; palette is a list of up to 256 (r, g, b), index(x, y) an entry."""
    table = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    out = bytearray(b'GIF89a')
    out += struct.pack('<HHBBB', width, height, 0xF7, 0, 0)
    for r, g, b in table:
        out += bytes((r, g, b))
    out += struct.pack('<BHHHHB', 0x2C, 0, 0, width, height, 0)
    out += lzw_gif_data([index(x, y) for y in range(height) for x in range(width)])
    out += b';'
    return bytes(out)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# The skins' text is near white on the ocean pictures: every colour in them keeps a contrast of
# at least 4.5 : 1 to it (relative luminance at most about 0.16), so entries read wherever the
# pictures land behind them.
def ocean_main():
    """The first-level picture of the ocean skin: a deep-blue gradient with a dark wave line, as
    a GIF of 64 shades."""
    width, height = 120, 160
    top, bottom = (18, 60, 120), (24, 96, 158)
    palette = [mix(top, bottom, i / 63) for i in range(64)] + [(12, 40, 88)]

    def index(x, y):
        wave = 130 + int(6 * ((x % 40) - 20) ** 2 / 400)
        if abs(y - wave) < 2:
            return 64
        return min(63, y * 64 // height)

    return gif(width, height, palette, index)


def ocean_sub():
    """The sub-menu picture of the ocean skin: a calmer blue with a dark sandy bottom, as a .bmp."""
    width, height = 120, 160
    top, bottom, sand = (34, 96, 150), (22, 66, 112), (96, 80, 52)

    def pixel(x, y):
        if y > 140 + (x // 12) % 3:
            return sand
        return mix(top, bottom, y / height)

    return bmp24(width, height, pixel)


def ico(images):
    """An .ico with 32-bit images; images is a list of (size, pixel(x, y) -> (r, g, b) or None)."""
    entries = []
    datas = []
    for size, pixel in images:
        rows = bytearray()
        mask_rows = bytearray()
        mask_stride = ((size + 31) // 32) * 4
        for y in range(size - 1, -1, -1):
            mask = bytearray(mask_stride)
            for x in range(size):
                p = pixel(x, y)
                if p is None:
                    rows += bytes((0, 0, 0, 0))
                    mask[x // 8] |= 0x80 >> (x % 8)
                else:
                    rows += bytes((p[2], p[1], p[0], 255))
            mask_rows += mask
        header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(rows) + len(mask_rows), 0, 0, 0, 0)
        datas.append(header + bytes(rows) + bytes(mask_rows))
        entries.append(size)
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(entries, datas):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in datas:
        out += data
    return bytes(out)


# The program's icon: a phone whose screen shows a menu popping up from the soft key.
ICON16 = [
    "....kkkkkkkk....",
    "...kbbbbbbbbk...",
    "...kbllllllbk...",
    "...kblwwwwlbk...",
    "...kblwrrwlbk...",
    "...kblwwwwlbk...",
    "...kblwrrwlbk...",
    "...kbllllllbk...",
    "...kbbbbbbbbk...",
    "...kbrbbbbgbk...",
    "...kbbbbbbbbk...",
    "...kbsbsbsbbk...",
    "...kbbbbbbbbk...",
    "...kbsbsbsbbk...",
    "....kkkkkkkk....",
    "................",
]


def program_icon():
    check(ICON16, 16, 16)

    def at(size):
        def pixel(x, y):
            c = ICON16[y * 16 // size][x * 16 // size]
            return None if c == '.' else PALETTE[c]
        return pixel

    return ico([(16, at(16)), (32, at(32))])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    write(os.path.join(HERE, 'pomo.bmp'), strip())
    write(os.path.join(HERE, 'skins', 'ocean.gif'), ocean_main())
    write(os.path.join(HERE, 'skins', 'ocean2.bmp'), ocean_sub())
    write(os.path.join(HERE, '..', 'resources', 'pomo.ico'), program_icon())
    write(os.path.join(HERE, '..', 'resources', 'steps.bmp'), step_strip())
    return 0


if __name__ == '__main__':
    sys.exit(main())
