#!/usr/bin/python3
"""Packs the table of optima (docs/optima.csv) for the web page: the page needs each code's value,
its open facilities and whether the value is proven, and the packed table is a seventh of the text.

Layout, little-endian, gzipped as a whole: "UFLO", the first code (int32) and the number of codes
(uint32); then one row of 18 bytes per code, in order: the value (uint32), the open facilities as
a mask of facilities 1..100 (13 bytes, facility i at bit i - 1) and 1 for a proven optimum, 0 for
a best value.

Usage: pack_optima.py CSV OUT"""

import csv
import gzip
import struct
import sys


def pack(rows):
    codes = [int(row["code"]) for row in rows]
    if codes != list(range(codes[0], codes[0] + len(codes))):
        raise ValueError("the table's codes are not consecutive")
    out = bytearray(b"UFLO" + struct.pack("<iI", codes[0], len(codes)))
    for row in rows:
        mask = 0
        for facility in row["facilities"].split():
            if not 1 <= int(facility) <= 100:
                raise ValueError(f"code {row['code']}: facility {facility} is not in 1..100")
            mask |= 1 << (int(facility) - 1)
        out += struct.pack("<I", int(row["value"])) + mask.to_bytes(13, "little")
        out.append(1 if row["status"] == "optimal" else 0)
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.splitlines()[-1])
    with open(sys.argv[1], newline="") as f:
        rows = list(csv.DictReader(f))
    with open(sys.argv[2], "wb") as f:
        # mtime 0: the same table gives the same bytes.
        f.write(gzip.compress(pack(rows), compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
