#!/usr/bin/env python3
"""Checks that a screenshot shows the game: a sane size, many colours, no
single colour covering the picture, and ground green in the middle.
Standard library only (PNG decoded with zlib)."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError("expected 8-bit RGB or RGBA")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main():
    path = sys.argv[1]
    width, height, channels, rows = read_png(path)
    problems = []
    if width < 200 or height < 200:
        problems.append(f"image too small: {width} x {height}")
    colours, counts, green_middle, middle_total = set(), {}, 0, 0
    for y in range(0, height, 2):
        row = rows[y]
        for x in range(0, width, 2):
            r, g, b = row[x * channels], row[x * channels + 1], row[x * channels + 2]
            key = (r >> 3, g >> 3, b >> 3)
            colours.add(key)
            counts[key] = counts.get(key, 0) + 1
            if height * 0.3 <= y <= height * 0.7:
                middle_total += 1
                if g > r + 12 and g > b + 12:
                    green_middle += 1
    total = sum(counts.values())
    if len(colours) < 64:
        problems.append(f"only {len(colours)} distinct colours: a blank or error screen")
    top_share = max(counts.values()) / total
    if top_share > 0.85:
        problems.append(f"one colour covers {top_share:.0%} of the picture")
    if middle_total == 0 or green_middle / middle_total < 0.05:
        problems.append("no ground green in the middle of the picture")
    if problems:
        print(f"{path}: not the game: " + "; ".join(problems))
        return 1
    print(f"{path}: {width} x {height}, {len(colours)} colours, "
          f"{green_middle / middle_total:.0%} green in the middle: looks like the game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
