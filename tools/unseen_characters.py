#!/usr/bin/env python3
"""The table of src/core/project/unseen_characters.cpp from Python's Unicode database.

Prints the ranges of the characters of category Cf, Zl or Zp, or Zs other than U+0020, adjacent
ranges merged; with --check FILE, compares them with the table that FILE holds and fails on any
difference. A Python whose Unicode version differs from the one the table names is not compared
(exit code 77, the test runner's skip).
"""
import re
import sys
import unicodedata


def ranges():
    category = unicodedata.category
    wanted = {"Cf", "Zl", "Zp", "Zs"}
    codes = [code for code in range(0x110000) if category(chr(code)) in wanted and code != 0x20]
    found = []
    for code in codes:
        if found and found[-1][1] == code - 1:
            found[-1] = (found[-1][0], code)
        else:
            found.append((code, code))
    return found


def main(argv):
    expected = ranges()
    if len(argv) == 3 and argv[1] == "--check":
        text = open(argv[2], encoding="utf-8").read()
        version = re.search(r"Unicode (\d+\.\d+)", text)
        if version is None:
            print("unseen characters: the table names no Unicode version")
            return 1
        if not unicodedata.unidata_version.startswith(version.group(1) + "."):
            print("unseen characters: skipped, Python has Unicode %s, the table %s"
                  % (unicodedata.unidata_version, version.group(1)))
            return 77
        held = [(int(a, 16), int(b, 16)) for a, b in re.findall(r"\{0x([0-9A-F]+), 0x([0-9A-F]+)\}", text)]
        if held != expected:
            print("unseen characters: the table differs from Unicode %s" % unicodedata.unidata_version)
            for a, b in sorted(set(held) ^ set(expected)):
                print("  %s %04X..%04X" % ("held only" if (a, b) in held else "missing", a, b))
            return 1
        print("unseen characters: table checked against Unicode %s" % unicodedata.unidata_version)
        return 0
    print("// Unicode %s" % unicodedata.unidata_version)
    for a, b in expected:
        print("    {0x%04X, 0x%04X}," % (a, b))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
