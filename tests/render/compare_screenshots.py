#!/usr/bin/env python3
"""Compares two screenshots of the same frame: same size, and at most SHARE
of the pixels differ, none by more than DELTA in any channel.
Usage: compare_screenshots.py A.png B.png SHARE DELTA"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screenshot import read_png  # noqa: E402


def main():
    a_path, b_path, share, delta = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
    wa, ha, ca, rows_a = read_png(a_path)
    wb, hb, cb, rows_b = read_png(b_path)
    if (wa, ha) != (wb, hb):
        sys.exit(f"{a_path} is {wa} x {ha} but {b_path} is {wb} x {hb}")
    differing, largest = 0, 0
    for a, b in zip(rows_a, rows_b):
        if a == b:
            continue
        for x in range(wa):
            d = max(abs(a[x * ca + k] - b[x * cb + k]) for k in range(3))
            if d:
                differing += 1
                largest = max(largest, d)
    part = differing / (wa * ha)
    print(f"{differing} pixels differ ({part:.3%}), by at most {largest}")
    if part > share or largest > delta:
        sys.exit(f"{b_path} differs from {a_path} beyond {share:.3%} of the pixels or {delta} levels")


if __name__ == "__main__":
    main()
