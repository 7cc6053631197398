#!/usr/bin/env python3
"""A dump of an X screen (xwd -root) as a PNG, and what is on it.

    screen_png.py DUMP.xwd OUT.png

Writes OUT.png and prints the screen's size, how many colours it holds and the fraction of its
pixels that are bright (each channel at least 192): "1600x1000 colours 31322 bright 0.00312".
Only 24-bit TrueColor dumps are read, in 24-bit or 32-bit pixels.
"""
import collections
import struct
import sys
import zlib


def read_xwd(path):
    """The screen's width, height and its pixels as R, G, B planes (bytes, row by row)."""
    with open(path, "rb") as f:
        data = f.read()
    (header_size, version, _fmt, depth, width, height, _xoff, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb,
     _entries, ncolors) = struct.unpack(">20I", data[:80])
    # Xvfb's 24-bit screen comes as 24 bits to a pixel, packed, in rows as long as 32-bit ones
    step = bits_per_pixel // 8
    if version != 7 or depth != 24 or bits_per_pixel not in (24, 32) or bytes_per_line < step * width:
        sys.exit(f"screen_png: {path}: not a 24-bit dump in 24-bit or 32-bit pixels "
                 f"(version {version}, depth {depth}, {bits_per_pixel} bpp, {bytes_per_line} bytes a row)")
    if (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
        sys.exit(f"screen_png: {path}: unexpected colour masks")
    start = header_size + 12 * ncolors
    pixels = b"".join(data[start + y * bytes_per_line:start + y * bytes_per_line + step * width]
                      for y in range(height))
    if len(pixels) != step * width * height:
        sys.exit(f"screen_png: {path}: cut short")
    # a pixel 0x(00)RRGGBB, least significant byte first or last
    r, g, b = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
    return width, height, pixels[r::step], pixels[g::step], pixels[b::step]


def write_png(path, width, height, red, green, blue):
    rgb = bytearray(3 * width * height)
    rgb[0::3], rgb[1::3], rgb[2::3] = red, green, blue
    raw = b"".join(b"\0" + rgb[3 * width * y:3 * width * (y + 1)] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, red, green, blue = read_xwd(sys.argv[1])
    write_png(sys.argv[2], width, height, red, green, blue)
    counts = collections.Counter(zip(red, green, blue))
    bright = sum(n for p, n in counts.items() if min(p) >= 192)
    print(f"{width}x{height} colours {len(counts)} bright {bright / (width * height):.5f}")


if __name__ == "__main__":
    main()
