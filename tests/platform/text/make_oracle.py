#!/usr/bin/env python3
"""Writes what Python's cp932 codec does, as the reference for the codec tests.

Lines "D <bytes> <unicode>" give the strict decoding of every single byte and of every lead byte
followed by every byte; lines "E <unicode> <code>" the encoding of every BMP character outside the
surrogates. "-" stands for an error. All numbers are hexadecimal.
Run: make_oracle.py OUTPUT
"""
import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))


def decode(bs):
    try:
        s = bs.decode("cp932")
    except UnicodeDecodeError:
        return "-"
    assert len(s) == 1, bs
    return "%04X" % ord(s)


def main():
    lines = []
    for b in range(256):
        lines.append("D %02X %s" % (b, decode(bytes([b]))))
    for lead in LEADS:
        for trail in range(256):
            lines.append("D %02X%02X %s" % (lead, trail, decode(bytes([lead, trail]))))
    for u in range(0x10000):
        if 0xD800 <= u < 0xE000:
            continue
        try:
            code = "%X" % int.from_bytes(chr(u).encode("cp932"), "big")
        except UnicodeEncodeError:
            code = "-"
        lines.append("E %04X %s" % (u, code))
    with open(sys.argv[1], "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
