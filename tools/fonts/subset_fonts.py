#!/usr/bin/python3
"""Writes the game's fonts into assets/fonts/, each cut down to the characters the game shows.

The fonts and their sources are listed in assets/fonts/fonts.json. The characters in use are every
character of every file under assets/locale/ (the text table, whatever its format), of
assets/fonts/samples.txt, and of tools/fonts/extra_chars.txt. Each font keeps the characters in use
that fall in its `ranges` and that its source covers; the shaper's substitutions (Arabic joining
forms, ligatures, Vietnamese stacked marks) come along through the layout tables' closure.

Developers run it after changing texts; its output is committed and the build never runs it.
Needs Debian's python3-fonttools, fonts-noto-core and fonts-noto-cjk.

    tools/fonts/subset_fonts.py            # rewrite every font
    tools/fonts/subset_fonts.py --check    # only report characters no font of their script covers
"""

import argparse
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONTS_DIR = os.path.join(ROOT, "assets", "fonts")
LOCALE_DIR = os.path.join(ROOT, "assets", "locale")
EXTRA = os.path.join(ROOT, "tools", "fonts", "extra_chars.txt")
SAMPLES = os.path.join(FONTS_DIR, "samples.txt")


def parse_range(text):
    lo, _, hi = text.partition("-")
    return int(lo, 16), int(hi or lo, 16)


def read_extra(path):
    chars = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            if line.startswith("U+"):
                lo, hi = parse_range(line[2:].strip())
                chars.update(range(lo, hi + 1))
            else:
                chars.update(ord(c) for c in line)
    return chars


def read_text_files(folder):
    """Every character of every file below `folder`; files that are not UTF-8 text are skipped."""
    chars, files = set(), 0
    if not os.path.isdir(folder):
        return chars, files
    for base, _, names in os.walk(folder):
        for name in sorted(names):
            try:
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    chars.update(ord(c) for c in f.read())
                files += 1
            except (UnicodeDecodeError, OSError):
                print(f"skipped {os.path.join(base, name)}: not UTF-8 text", file=sys.stderr)
    return chars, files


def open_source(entry):
    source = entry["source"]
    if source.endswith(".ttc"):
        return TTCollection(source).fonts[entry.get("index", 0)]
    return TTFont(source)


def wanted_for(entry, in_use, cmap):
    ranges = [parse_range(r) for r in entry["ranges"]]
    return sorted(c for c in in_use if c in cmap and any(lo <= c <= hi for lo, hi in ranges))


def subset_font(entry, codepoints, out_path):
    options = subset.Options()
    options.layout_features = ["*"]     # keep every shaping feature of the kept glyphs
    options.name_IDs = ["*"]            # keep the copyright and licence records
    options.name_languages = ["*"]
    options.hinting = False             # FreeType's light hinting works without the instructions
    options.notdef_outline = False      # a missing glyph draws nothing
    options.glyph_names = False
    options.drop_tables += ["DSIG"]
    source = open_source(entry)
    source.recalcTimestamp = False      # the same inputs give the same bytes
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(source)
    source.save(out_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="report uncovered characters, write nothing")
    args = parser.parse_args()

    with open(os.path.join(FONTS_DIR, "fonts.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    locale_chars, locale_files = read_text_files(LOCALE_DIR)
    sample_chars = set()
    with open(SAMPLES, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                sample_chars.update(ord(c) for c in line.rstrip("\n").partition("\t")[2])
    in_use = locale_chars | sample_chars | read_extra(EXTRA)
    in_use = {c for c in in_use if c >= 0x20 and c != 0x7F}
    print(f"{len(in_use)} characters in use ({locale_files} text files in assets/locale)")

    covered = set()
    for name, entry in manifest["fonts"].items():
        cmap = open_source(entry).getBestCmap()
        codepoints = wanted_for(entry, in_use, cmap)
        covered.update(codepoints)
        out_path = os.path.join(FONTS_DIR, entry["file"])
        if not args.check:
            subset_font(entry, codepoints, out_path)
            print(f"{name:18} {len(codepoints):5} characters  {os.path.getsize(out_path) // 1024:5} KiB  {entry['file']}")

    # Characters of the table itself that no font keeps would show as nothing in the game.
    missing = sorted(c for c in locale_chars | sample_chars if c >= 0x20 and c not in covered and not chr(c).isspace())
    if missing:
        print("no font covers: " + " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
