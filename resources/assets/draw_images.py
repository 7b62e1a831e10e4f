#!/usr/bin/env python3
"""Draws the program's images: the panel's header (header.bmp, 422 x 41, and header_125,
_150 and _200.bmp, the same drawing at the display scales of 125, 150 and 200 per cent)
and the program icon (velmar.ico, 32 x 32 and 16 x 16, and 20, 24 and 48 pixels for the
small and large icons at higher DPIs). Plain Python, no packages, no fonts from the
system: every glyph and shape is defined here, so the output is the same byte for byte on
any machine. Run it from anywhere; it writes next to itself.

    python3 draw_images.py            # header.bmp and velmar.ico
    python3 draw_images.py --preview DIR   # also PNG previews, scaled up, into DIR
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The panel's own palette, so the header sits on the dialog without a seam.
GREY = (192, 192, 192)
WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
BLACK = (0, 0, 0)
NAVY = (0, 0, 128)
BLUE = (64, 64, 192)


def device(v, dpi, origin=0):
    """Where unit v of a drawing placed at unit origin starts at dpi, counted from the
    drawing's own corner: the panel's painter puts unit u at round(u * dpi / 96), and a
    drawing made for a scale meets the panel's pixels only when it follows the same grid."""
    at = lambda u: ((u + origin) * dpi + 48) // 96
    return at(v) - at(0)


class Canvas:
    """Drawn in 96-DPI units; at another dpi every unit pixel becomes the block of whole
    device pixels it covers there, so lines stay crisp and the picture fits the panel's
    grid exactly."""

    def __init__(self, width, height, fill, dpi=96, origin=0):
        self.unit_width = width
        self.unit_height = height
        self.dpi = dpi
        self.origin = origin
        self.width = device(width, dpi, origin)
        self.height = device(height, dpi, origin)
        self.rows = [[fill] * self.width for _ in range(self.height)]
        self.xs = [device(u, dpi, origin) for u in range(width + 1)]
        self.ys = [device(u, dpi, origin) for u in range(height + 1)]

    def put(self, x, y, colour):
        if 0 <= x < self.unit_width and 0 <= y < self.unit_height:
            for dy in range(self.ys[y], self.ys[y + 1]):
                row = self.rows[dy]
                for dx in range(self.xs[x], self.xs[x + 1]):
                    row[dx] = colour

    def get(self, x, y):
        """A device pixel."""
        return self.rows[y][x]

    def to_units(self, d, axis):
        """The unit coordinate of a device coordinate (a pixel's edge at a whole number)."""
        base = (self.origin * self.dpi + 48) // 96
        return (d + base) * 96.0 / self.dpi - self.origin

    def fill_where(self, x0, y0, x1, y1, test, colour):
        """Inks the device pixels of the unit area [x0, x1) x [y0, y1) whose centre passes
        test(x, y) in unit coordinates: shapes drawn afresh at the device's resolution."""
        for dy in range(self.ys[max(y0, 0)], self.ys[min(y1, self.unit_height)]):
            uy = self.to_units(dy + 0.5, 1)
            row = self.rows[dy]
            for dx in range(self.xs[max(x0, 0)], self.xs[min(x1, self.unit_width)]):
                if test(self.to_units(dx + 0.5, 0), uy):
                    row[dx] = colour

    def sample_where(self, x0, y0, x1, y1, inside, colour):
        """As fill_where, but a pixel is inked when at least half of its 4 x 4 sample
        points lie inside: the rule the shapes below follow at 96 DPI."""
        for dy in range(self.ys[max(y0, 0)], self.ys[min(y1, self.unit_height)]):
            row = self.rows[dy]
            for dx in range(self.xs[max(x0, 0)], self.xs[min(x1, self.unit_width)]):
                hits = 0
                for sy in SAMPLES:
                    uy = self.to_units(dy + sy, 1)
                    for sx in SAMPLES:
                        if inside(self.to_units(dx + sx, 0), uy):
                            hits += 1
                if hits >= 8:
                    row[dx] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fills x0 <= x < x1, y0 <= y < y1."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def hline(self, x0, x1, y, colour):
        self.rect(x0, y, x1 + 1, y + 1, colour)

    def vline(self, x, y0, y1, colour):
        self.rect(x, y0, x + 1, y1 + 1, colour)

    def bevel(self, x0, y0, x1, y1, light, dark):
        """A one-pixel frame on the edges of x0..x1, y0..y1 (inclusive)."""
        self.hline(x0, x1 - 1, y0, light)
        self.vline(x0, y0, y1 - 1, light)
        self.hline(x0, x1, y1, dark)
        self.vline(x1, y0, y1, dark)

    def pixels(self, mask, x, y, colour):
        for (px, py) in mask:
            self.put(x + px, y + py, colour)


# ---------------------------------------------------------------------------------------
# Shapes as sets of pixels. A pixel is inked when at least half of its 4 x 4 sample points
# lie inside the shape, which keeps edges crisp (no blending) and the result exact.

SAMPLES = [(i + 0.5) / 4 for i in range(4)]


def shape(width, height, inside):
    ink = set()
    for py in range(height):
        for px in range(width):
            hits = 0
            for sy in SAMPLES:
                for sx in SAMPLES:
                    if inside(px + sx, py + sy):
                        hits += 1
            if hits >= 8:
                ink.add((px, py))
    return ink


def in_box(x, y, x0, y0, x1, y1):
    return x0 <= x < x1 and y0 <= y < y1


def in_ellipse(x, y, cx, cy, rx, ry):
    if rx <= 0 or ry <= 0:
        return False
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def in_ring(x, y, cx, cy, rx, ry, tx, ty):
    return in_ellipse(x, y, cx, cy, rx, ry) and not in_ellipse(x, y, cx, cy, rx - tx, ry - ty)


def in_polygon(x, y, points):
    inside = False
    n = len(points)
    for i in range(n):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % n]
        if (y0 > y) != (y1 > y):
            cross = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
            if x < cross:
                inside = not inside
    return inside


# The large face: cap and ascender height 20, x-height 14, stems 3.6 wide.
CAP = 20.0
XTOP = 6.0
STEM = 3.6
HAIR = 2.8  # horizontal strokes are a little thinner than stems, as in most bold faces


def big_V(x, y):
    return in_polygon(x, y, [(0, 0), (4.6, 0), (8.6, 15.2), (12.6, 0), (17.2, 0),
                             (10.9, CAP), (6.3, CAP)])


def big_e(x, y):
    cx, cy, rx, ry = 7.0, XTOP + 7.0, 7.0, 7.0
    bar = in_box(x, y, 0.4, cy - 1.2, 2 * rx - 0.4, cy + 1.4)
    ring = in_ring(x, y, cx, cy, rx, ry, STEM, HAIR)
    # The mouth: the ring opens on the right below the bar.
    mouth = x > cx + 1.0 and cy + 1.4 <= y < cy + 4.4
    return bar or (ring and not mouth)


def big_l(x, y):
    return in_box(x, y, 0, 0, STEM, CAP)


def big_m(x, y):
    top = XTOP
    arch_ry = 5.6
    cy = top + arch_ry
    if in_box(x, y, 0, top, STEM, CAP):
        return True
    for left in (0.0, 9.0):
        rx = (9.0 + STEM) / 2
        cx = left + rx
        if y <= cy and in_ring(x, y, cx, cy, rx, arch_ry, STEM, HAIR):
            return True
        if in_box(x, y, left + 9.0, cy, left + 9.0 + STEM, CAP):
            return True
    return False


def big_a(x, y):
    cx, cy, rx, ry = 6.6, XTOP + 7.0, 6.6, 7.0
    bowl = in_ring(x, y, cx, cy, rx, ry, STEM, HAIR) and x < 2 * rx - 1.0
    stem = in_box(x, y, 2 * rx - STEM, XTOP, 2 * rx, CAP)
    return bowl or stem


def big_r(x, y):
    if in_box(x, y, 0, XTOP, STEM, CAP):
        return True
    cx, cy, rx, ry = 7.4, XTOP + 6.4, 7.4, 6.4
    return y < cy - 1.0 and x < 10.6 and in_ring(x, y, cx, cy, rx, ry, STEM, HAIR)


BIG_GLYPHS = {
    "V": (17, big_V),
    "e": (14, big_e),
    "l": (4, big_l),
    "m": (22, big_m),
    "a": (14, big_a),
    "r": (11, big_r),
}


def draw_big_text(c, text, left, top, colour, spacing=2):
    """The large face drawn at the canvas's resolution, each glyph sampled afresh."""
    x = left
    for ch in text:
        width, inside = BIG_GLYPHS[ch]
        c.sample_where(x, top, x + width, top + int(CAP),
                       lambda ux, uy, gx=x, f=inside: f(ux - gx, uy - top), colour)
        x += width + spacing
    return x - spacing - left


def big_text(text, spacing=2):
    """The pixels of text in the large face, and its width."""
    ink = set()
    x = 0
    for ch in text:
        width, inside = BIG_GLYPHS[ch]
        for (px, py) in shape(width, int(CAP), inside):
            ink.add((x + px, py))
        x += width + spacing
    return ink, x - spacing


# The small face, drawn by hand: cap height 11, x-height 8, two-pixel strokes.
SMALL_ROWS = 11
SMALL_GLYPHS = {
    "C": [
        "..######.",
        ".########",
        "###....##",
        "##.......",
        "##.......",
        "##.......",
        "##.......",
        "##.......",
        "###....##",
        ".########",
        "..######.",
    ],
    "P": [
        "#######.",
        "########",
        "##....##",
        "##....##",
        "##....##",
        "########",
        "#######.",
        "##......",
        "##......",
        "##......",
        "##......",
    ],
    "o": [
        "..####..",
        ".######.",
        "###..###",
        "##....##",
        "##....##",
        "###..###",
        ".######.",
        "..####..",
    ],
    "n": [
        "##.###..",
        "#######.",
        "###..###",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
        "##....##",
    ],
    "t": [
        ".##...",
        ".##...",
        ".##...",
        "######",
        "######",
        ".##...",
        ".##...",
        ".##...",
        ".##...",
        ".#####",
        "..####",
    ],
    "r": [
        "##.###",
        "######",
        "###...",
        "##....",
        "##....",
        "##....",
        "##....",
        "##....",
    ],
    "l": ["##"] * 11,
    "a": [
        ".######.",
        ".#######",
        "......##",
        "..######",
        ".#######",
        "##....##",
        "########",
        ".#######",
    ],
    "e": [
        "..####..",
        ".######.",
        "##....##",
        "########",
        "########",
        "##......",
        ".#######",
        "..#####.",
    ],
    " ": ["..."],
}


def small_text(text, spacing=1):
    ink = set()
    x = 0
    for ch in text:
        rows = SMALL_GLYPHS[ch]
        top = SMALL_ROWS - len(rows) if ch not in "t" else 0
        for r, row in enumerate(rows):
            for c, cell in enumerate(row):
                if cell == "#":
                    ink.add((x + c, top + r))
        x += len(rows[0]) + spacing
    return ink, x - spacing


# ---------------------------------------------------------------------------------------
# The header.

def speaker(c, x, y):
    """A loudspeaker with three sound waves, 30 x 29, at x, y."""
    # Magnet box and cone, outlined in black, lit from the top left.
    c.rect(x + 1, y + 10, x + 7, y + 19, SHADOW)
    c.bevel(x + 1, y + 10, x + 6, y + 18, WHITE, BLACK)
    cone = [(7, 10), (14, 3), (14, 26), (7, 19)]
    c.fill_where(x, y, x + 16, y + 29, lambda ux, uy: in_polygon(ux - x, uy - y, cone), NAVY)
    # Rim of the cone.
    for py in range(3, 27):
        c.put(x + 14, y + py, BLACK)
    for i in range(8):
        c.put(x + 7 + i, y + 10 - i, WHITE if i < 7 else BLACK)
        c.put(x + 7 + i, y + 18 + i, BLACK)
    # Waves: arcs of rings around the cone's centre, cut to a wedge.
    cx, cy = x + 12.0, y + 14.5

    def on_wave(ux, uy, radius):
        dx, dy = ux - cx, uy - cy
        d = (dx * dx + dy * dy) ** 0.5
        return radius - 1.0 <= d <= radius + 0.6 and abs(dy) <= dx * 1.1

    for radius in (6.5, 10.5, 14.5):
        c.fill_where(x + 16, y, x + 31, y + 29, lambda ux, uy, r=radius: on_wave(ux, uy, r), BLUE)


def fader(c, x, top, bottom, knob):
    """A classic slider: a sunken track and a raised thumb centred at row knob."""
    c.bevel(x - 1, top, x + 2, bottom, SHADOW, WHITE)
    c.vline(x, top + 1, bottom - 1, BLACK)
    c.vline(x + 1, top + 1, bottom - 1, DARK)
    kx0, kx1 = x - 5, x + 6
    ky0, ky1 = knob - 3, knob + 3
    c.rect(kx0, ky0, kx1 + 1, ky1 + 1, GREY)
    c.hline(kx0, kx1 - 1, ky0, WHITE)
    c.vline(kx0, ky0, ky1 - 1, WHITE)
    c.hline(kx0, kx1, ky1, BLACK)
    c.vline(kx1, ky0, ky1, BLACK)
    c.hline(kx0 + 1, kx1 - 1, ky1 - 1, SHADOW)
    c.vline(kx1 - 1, ky0 + 1, ky1 - 1, SHADOW)
    c.hline(kx0 + 2, kx1 - 2, knob, BLACK)


def draw_header(dpi=96):
    # The panel shows the header at (1, 1).
    c = Canvas(422, 41, GREY, dpi, origin=1)
    # A sunken well around the whole header, as the classic look frames a display.
    c.bevel(0, 0, 421, 40, SHADOW, WHITE)
    c.bevel(1, 1, 420, 39, DARK, GREY)

    speaker(c, 9, 6)

    left, top = 50, 10
    draw_big_text(c, "Velmar", left + 1, top + 1, WHITE)
    width = draw_big_text(c, "Velmar", left, top, NAVY)

    small, _ = small_text("Control Panel")
    sx = left + width + 12
    sy = top + int(CAP) - SMALL_ROWS
    c.pixels(small, sx, sy, BLACK)

    # Four channel faders at the right end, one for each channel of the card.
    for i, knob in enumerate((23, 14, 19, 27)):
        fader(c, 352 + i * 16, 7, 33, knob)
    return c


# ---------------------------------------------------------------------------------------
# The icon: the header's speaker and fader on a raised tile. Pixels left as None are
# transparent.

def wave(c, cx, cy, radius, thickness, x0, x1, colour):
    def on(ux, uy):
        dx, dy = ux - cx, uy - cy
        d = (dx * dx + dy * dy) ** 0.5
        return radius - thickness / 2 <= d <= radius + thickness / 2 and abs(dy) <= dx * 1.2

    c.fill_where(x0, 0, x1, c.unit_height, on, colour)


def draw_icon_32(dpi=96):
    c = Canvas(32, 32, None, dpi)
    c.rect(1, 2, 31, 30, GREY)
    c.bevel(1, 2, 30, 29, WHITE, BLACK)
    c.hline(2, 29, 28, SHADOW)
    c.vline(29, 3, 28, SHADOW)

    c.rect(4, 12, 9, 20, SHADOW)
    c.bevel(4, 12, 8, 19, WHITE, BLACK)
    cone = [(8, 12), (14, 6), (14, 25), (8, 19)]
    c.fill_where(0, 0, 32, 32, lambda ux, uy: in_polygon(ux, uy, cone), NAVY)
    c.vline(14, 6, 25, BLACK)
    for radius in (4.5, 8.0):
        wave(c, 12.0, 16.0, radius, 1.8, 15, 23, BLUE)

    c.vline(24, 5, 26, SHADOW)
    c.vline(25, 5, 26, BLACK)
    c.vline(26, 5, 26, WHITE)
    c.rect(21, 17, 29, 22, GREY)
    c.bevel(21, 17, 28, 21, WHITE, BLACK)
    c.hline(22, 27, 19, BLACK)
    return c


# Too small for shapes to come out right: drawn pixel by pixel. '.' is transparent.
ICON_16 = [
    "................",
    "wwwwwwwwwwwwwwwk",
    "wgggggkgggggskgk",
    "wggggkkgggggskgk",
    "wgggknkgbgggskgk",
    "wkkknnkggbggskgk",
    "wkwsnnkggbggskgk",
    "wkwsnnkggbgwwwdk",
    "wkwsnnkggbgwkkdk",
    "wkkknnkggbgdddkk",
    "wgggknkgbgggskgk",
    "wggggkkgggggskgk",
    "wgggggkgggggskgk",
    "wggggggggggggggk",
    "kkkkkkkkkkkkkkkk",
    "................",
]
ICON_COLOURS = {"k": BLACK, "w": WHITE, "g": GREY, "s": SHADOW, "d": DARK,
                "n": NAVY, "b": BLUE}


def draw_icon_16(dpi=96):
    c = Canvas(16, 16, None, dpi)
    for y, row in enumerate(ICON_16):
        assert len(row) == 16
        for x, cell in enumerate(row):
            if cell != ".":
                c.put(x, y, ICON_COLOURS[cell])
    return c


# ---------------------------------------------------------------------------------------
# File formats.

def bmp_bytes(c):
    """A 24-bit bottom-up BMP, rows padded to four bytes."""
    row_bytes = (c.width * 3 + 3) & ~3
    image = bytearray()
    for y in range(c.height - 1, -1, -1):
        row = bytearray()
        for x in range(c.width):
            r, g, b = c.get(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height, 1, 24, 0, len(image),
                         2835, 2835, 0, 0)
    offset = 14 + len(header)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return file_header + header + bytes(image)


def icon_image(c):
    """One 32-bit icon image: header (height doubled for the mask), BGRA pixels bottom
    up, then the one-bit AND mask (1 = transparent), rows padded to four bytes."""
    size = c.width
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytearray()
    mask = bytearray()
    mask_row_bytes = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        bits = bytearray(mask_row_bytes)
        for x in range(size):
            pixel = c.get(x, y)
            if pixel is None:
                colours += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                r, g, b = pixel
                colours += bytes((b, g, r, 255))
        mask += bits
    return header + bytes(colours) + bytes(mask)


def ico_bytes(images):
    entries = bytearray()
    data = bytearray()
    offset = 6 + 16 * len(images)
    for c in images:
        image = icon_image(c)
        size = c.width
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image),
                               offset + len(data))
        data += image
    return struct.pack("<HHH", 0, 1, len(images)) + bytes(entries) + bytes(data)


def on_backdrop(icon, backdrop):
    c = Canvas(icon.width, icon.height, backdrop)
    for y in range(icon.height):
        for x in range(icon.width):
            if icon.get(x, y) is not None:
                c.put(x, y, icon.get(x, y))
    return c


def png_bytes(c, scale):
    raw = bytearray()
    for y in range(c.height * scale):
        raw.append(0)
        for x in range(c.width * scale):
            raw += bytes(c.get(x // scale, y // scale))
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    ihdr = struct.pack(">IIBBBBB", c.width * scale, c.height * scale, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The scales the program stores drawings for, by the suffix of their files.
SCALES = {"125": 120, "150": 144, "200": 192}


def main(argv):
    header = draw_header()
    # The 16-pixel icon is drawn pixel by pixel for its size; the 20 and 24-pixel ones (the
    # small icon at 125 and 150 per cent) grow from it, the 48-pixel one from the 32.
    icons = [draw_icon_32(), draw_icon_16(), draw_icon_16(120), draw_icon_16(144),
             draw_icon_32(144)]
    with open(os.path.join(HERE, "header.bmp"), "wb") as f:
        f.write(bmp_bytes(header))
    for suffix, dpi in SCALES.items():
        with open(os.path.join(HERE, "header_%s.bmp" % suffix), "wb") as f:
            f.write(bmp_bytes(draw_header(dpi)))
    with open(os.path.join(HERE, "velmar.ico"), "wb") as f:
        f.write(ico_bytes(icons))
    if len(argv) == 3 and argv[1] == "--preview":
        out = argv[2]
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, "header.png"), "wb") as f:
            f.write(png_bytes(header, 3))
        for icon in icons:
            with open(os.path.join(out, "icon%d.png" % icon.width), "wb") as f:
                f.write(png_bytes(on_backdrop(icon, (0, 128, 128)), 8))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
