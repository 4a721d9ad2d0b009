#!/usr/bin/env python3
"""Draws the palette bitmaps of the registered components and the OK button's glyph of the PNG
image dialog. Run from anywhere; it rewrites design/res/*.bmp and the glyph data in the PNG
dialog's form file. The output is committed; the build only compiles it into the DLL.

Palette bitmaps: 24 x 24, 4 bits per pixel, uncompressed, the standard 16-colour palette; the
lower-left pixel is the background."""
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "res")

# The standard 16-colour palette in its usual order, as (r, g, b).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, GREY, SILVER, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(16)

# A 3 x 5 font for the few letters the pictures use.
FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "P": ["110", "101", "110", "100", "100"],
    "N": ["101", "111", "111", "111", "101"],
    "G": ["011", "100", "101", "101", "011"],
    "a": ["000", "011", "101", "101", "011"],
    "b": ["100", "110", "101", "101", "110"],
}


class Picture:
    def __init__(self, width=24, height=24, background=SILVER):
        self.w, self.h = width, height
        self.px = [[background] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def hline(self, x0, x1, y, c):
        self.fill(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.fill(x, y0, x, y1, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                  y + row * scale + scale - 1, c)
            x += 4 * scale

    def glow_text(self, x, y, s, c, glow, scale=1):
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
            self.text(x + dx, y + dy, s, glow, scale)
        self.text(x, y, s, c, scale)

    def raised(self, x0, y0, x1, y1, face=SILVER):
        self.fill(x0, y0, x1, y1, face)
        self.hline(x0, x1, y0, WHITE)
        self.vline(x0, y0, y1, WHITE)
        self.hline(x0, x1, y1, GREY)
        self.vline(x1, y0, y1, GREY)

    def landscape(self, x0, y0, x1, y1):
        """A little picture: sky, sun and a green hill."""
        self.fill(x0, y0, x1, y1, AQUA)
        self.frame(x0, y0, x1, y1, NAVY)
        self.fill(x1 - 4, y0 + 2, x1 - 3, y0 + 3, YELLOW)
        for x in range(x0 + 1, x1):
            top = y1 - 1 - max(0, (x1 - x0) // 3 - abs(x - (x0 + (x1 - x0) // 3)))
            self.vline(x, max(top, y0 + 1), y1 - 1, GREEN)

    def window(self, x0, y0, x1, y1, body=WHITE):
        self.fill(x0, y0, x1, y1, body)
        self.frame(x0, y0, x1, y1, BLACK)
        self.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 3, NAVY)

    def arrow_right(self, x, y, c):
        for i in range(4):
            self.vline(x + i, y - 3 + i, y + 3 - i, c)

    def arrow_left(self, x, y, c):
        for i in range(4):
            self.vline(x - i, y - 3 + i, y + 3 - i, c)

    def bmp(self):
        """A bottom-up 4-bit BMP file of the picture."""
        row_bytes = ((self.w * 4 + 31) // 32) * 4
        rows = bytearray()
        for y in reversed(range(self.h)):
            row = bytearray(row_bytes)
            for x in range(self.w):
                row[x // 2] |= self.px[y][x] << (4 if x % 2 == 0 else 0)
            rows += row
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 4, 0, len(rows), 0, 0, 16, 0)
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
        offset = 14 + len(info) + len(palette)
        head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
        return head + info + palette + bytes(rows)


def animation_list(p):
    for i, y in enumerate((3, 9, 15)):
        p.fill(3, y, 6, y + 3, (TEAL, PURPLE, OLIVE)[i])
        p.frame(3, y, 6, y + 3, BLACK)
        p.hline(9, 14, y + 1, BLACK)
    p.arrow_right(17, 11, RED)


def animation_form(p):
    p.window(2, 3, 21, 20)
    for y in range(7, 20):
        for x in range(3, 21):
            if x > y and (x + y) % 2 == 0:
                p.dot(x, y, TEAL)


def splash_form(p):
    p.fill(5, 7, 20, 20, GREY)
    p.fill(3, 4, 18, 17, YELLOW)
    p.frame(3, 4, 18, 17, OLIVE)
    p.line(6, 14, 10, 7, RED)
    p.line(10, 7, 14, 14, RED)
    p.line(6, 10, 14, 10, RED)


def image_list(p):
    p.landscape(8, 2, 21, 12)
    p.landscape(5, 6, 18, 16)
    p.landscape(2, 10, 15, 20)


def image(p):
    p.fill(1, 3, 22, 20, OLIVE)
    p.landscape(3, 5, 20, 18)


def xbutton(p):
    p.raised(2, 5, 21, 18)
    p.landscape(7, 7, 16, 15)


def button_label(p):
    p.fill(2, 6, 21, 17, WHITE)
    p.frame(2, 6, 21, 17, NAVY)
    p.fill(4, 9, 8, 13, RED)
    p.text(11, 9, "ab", BLACK)


def xlabel(p):
    p.glow_text(6, 3, "A", BLACK, YELLOW, scale=3)


def reflect_label(p):
    p.text(6, 1, "A", BLACK, scale=3)
    for row, bits in enumerate(FONT["A"]):
        for col, bit in enumerate(bits):
            if bit == "1":
                y = 16 + (4 - row) * 2
                p.fill(6 + col * 3, y, 8 + col * 3, y + 1, GREY)


def png_image_list(p):
    p.landscape(8, 2, 21, 10)
    p.landscape(5, 5, 18, 13)
    p.fill(1, 15, 22, 22, WHITE)
    p.text(3, 16, "PNG", BLUE)


def png_xbutton(p):
    p.raised(2, 4, 21, 19)
    p.text(6, 7, "P", BLUE, scale=2)
    p.fill(14, 8, 17, 15, LIME)


def png_storage(p):
    p.fill(2, 8, 21, 21, OLIVE)
    p.frame(2, 8, 21, 21, BLACK)
    p.fill(4, 4, 19, 8, YELLOW)
    p.frame(4, 4, 19, 8, BLACK)
    p.text(6, 13, "PNG", WHITE)


def png_view(p):
    p.fill(3, 2, 20, 14, WHITE)
    p.frame(3, 2, 20, 14, NAVY)
    p.text(8, 4, "P", BLUE, scale=2)
    for y in range(16, 22):
        for x in range(4, 20):
            if (x + y) % 2 == 0:
                p.dot(x, y, GREY)


def panel(p):
    p.raised(1, 3, 22, 20)
    for y in range(5, 19, 4):
        for x in range(3, 20, 4):
            p.fill(x, y, x + 1, y + 1, TEAL)


def notebook(p):
    p.fill(6, 2, 20, 16, GREY)
    p.fill(4, 4, 18, 18, SILVER)
    p.frame(4, 4, 18, 18, BLACK)
    p.fill(2, 6, 16, 21, WHITE)
    p.frame(2, 6, 16, 21, BLACK)
    p.line(12, 21, 16, 17, BLACK)
    p.fill(13, 19, 14, 20, SILVER)
    for y in (9, 12, 15):
        p.hline(5, 13, y, NAVY)


def toolbar(p):
    p.fill(0, 6, 23, 17, NAVY)
    for i, c in enumerate((YELLOW, LIME, AQUA)):
        x = 2 + i * 7
        p.fill(x, 8, x + 5, 13, c)
        p.frame(x - 1, 7, x + 6, 14, WHITE if i == 1 else NAVY)
        p.hline(x, x + 5, 16, GREY)


def png_panel(p):
    p.raised(1, 3, 22, 20, face=WHITE)
    p.text(4, 6, "PNG", BLUE, scale=1)
    p.fill(4, 13, 19, 17, LIME)


def page_viewer(p):
    p.fill(6, 3, 18, 20, WHITE)
    p.frame(6, 3, 18, 20, BLACK)
    for y in (7, 10, 13, 16):
        p.hline(8, 16, y, NAVY)
    p.arrow_left(4, 11, RED)
    p.arrow_right(20, 11, RED)


PICTURES = [
    ("TKAANIMATIONLIST", animation_list), ("TKAANIMATIONFORM", animation_form),
    ("TKALAYEREDSPLASHFORM", splash_form), ("TKAIMAGELIST", image_list), ("TKAIMAGE", image),
    ("TKAXBUTTON", xbutton), ("TKABUTTONLABEL", button_label), ("TKAXLABEL", xlabel),
    ("TKAREFLECTLABEL", reflect_label), ("TKAPNGIMAGELIST", png_image_list), ("TKAPNGXBUTTON", png_xbutton),
    ("TKAPNGIMAGESTORAGE", png_storage), ("TKAPNGIMAGEVIEW", png_view), ("TKAPANEL", panel),
    ("TKANOTEBOOK", notebook), ("TKATOOLBAREX", toolbar), ("TKAPNGIMAGEPANEL", png_panel),
    ("TKAPAGEVIEWER", page_viewer),
]


def ok_glyph():
    """The OK button's glyph: a check mark, then its disabled look, side by side (18 x 18 each)."""
    p = Picture(36, 18, background=OLIVE)  # the lower-left pixel: transparent on the button
    for ox, c, shade in ((0, GREEN, LIME), (18, GREY, WHITE)):
        for i in range(4):
            p.line(ox + 3, 8 + i, ox + 7, 12 + i, c)
        for i in range(4):
            p.line(ox + 7, 12 + i, ox + 15, 4 + i, c)
        p.line(ox + 4, 8, ox + 7, 11, shade)
    return p.bmp()


def write_glyph(form_file, bmp):
    """Puts the glyph into the form file as the platform stores a bitmap: its size, then the file."""
    data = struct.pack("<I", len(bmp)) + bmp
    hexed = data.hex().upper()
    lines = ["      " + hexed[i:i + 64] for i in range(0, len(hexed), 64)]
    with open(form_file, encoding="ascii") as f:
        text = f.read()
    text, count = re.subn(r"(Glyph\.Data = \{\n)[ 0-9A-F\n]*\}",
                          lambda m: m.group(1) + "\n".join(lines) + "}", text)
    if count != 1:
        raise SystemExit("no Glyph.Data block in " + form_file)
    with open(form_file, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def main():
    for name, draw in PICTURES:
        p = Picture()
        draw(p)
        with open(os.path.join(RES, name.lower() + ".bmp"), "wb") as f:
            f.write(p.bmp())
    write_glyph(os.path.join(RES, "tkapngeditorform.txt"), ok_glyph())


if __name__ == "__main__":
    main()
