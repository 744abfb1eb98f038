#!/usr/bin/env python3
"""Compares the images of a window's _NET_WM_ICON with PNG files, pixel by pixel.

   icons_match.py XPROP_OUTPUT PNG...

XPROP_OUTPUT holds `xprop -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON`: width, height and
ARGB pixels, image after image. Each PNG must show the picture of the image of its size: the same
pixels transparent, and the others of the same colour up to the window icon's 256-colour palette
(a 6 x 6 x 6 cube, so at most 26 off in a channel). Prints what differs and exits 1, else 0."""

import struct
import sys
import zlib


def png_pixels(path):
    """ARGB values of an 8-bit RGBA PNG, row by row; all five filter types."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError(f"{path}: not 8-bit RGBA without interlace")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 4 * width
    rows, previous = [], bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            upleft = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else upleft
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            r, g, b, a = line[4 * x:4 * x + 4]
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return width, height, pixels


def window_icons(text):
    numbers = [int(n) for n in text.split("=", 1)[1].replace(",", " ").split()]
    icons, pos = {}, 0
    while pos + 2 <= len(numbers):
        w, h = numbers[pos], numbers[pos + 1]
        icons[(w, h)] = numbers[pos + 2:pos + 2 + w * h]
        pos += 2 + w * h
    return icons


def same_pixel(a, b):
    if a >> 24 == 0 or b >> 24 == 0:
        return a >> 24 == b >> 24
    return all(abs((a >> s & 0xFF) - (b >> s & 0xFF)) <= 26 for s in (24, 16, 8, 0))


def main():
    icons = window_icons(open(sys.argv[1]).read())
    failed = False
    for path in sys.argv[2:]:
        w, h, pixels = png_pixels(path)
        shown = icons.get((w, h))
        if shown is None:
            print(f"the window has no {w} x {h} icon; it has {sorted(icons)}")
            failed = True
        elif not all(same_pixel(a, b) for a, b in zip(shown, pixels)):
            bad = sum(not same_pixel(a, b) for a, b in zip(shown, pixels))
            print(f"{path}: {bad} of {w * h} pixels differ from the window's icon")
            failed = True
    sys.exit(1 if failed else 0)


main()
