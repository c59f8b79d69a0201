#!/usr/bin/python3
"""Writes the game's fonts into assets/fonts/, each cut down to the characters the game shows.

The fonts and their sources are listed in assets/fonts/fonts.json. The characters in use come from
every file under assets/locale/ (the text table), assets/fonts/samples.txt and
tools/fonts/extra_chars.txt. In a JSON text file, a text under a language code ("JP": "...") or at a
language's position in an eleven-text list counts for that language only; any other text counts for
every language. A font keeps the characters of the languages that use it (directly or as a
fallback) that fall in its `ranges` and that its source covers; the shaper's substitutions (Arabic
joining forms, ligatures, Vietnamese stacked marks) come along through the layout tables' closure.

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


def collect_json(node, codes, per_language, shared):
    """Sorts the texts of a JSON document by language (see the module comment)."""
    if isinstance(node, dict):
        for key, value in node.items():
            if key in codes and isinstance(value, str):
                per_language[key].update(ord(c) for c in value)
            else:
                collect_json(value, codes, per_language, shared)
    elif isinstance(node, list):
        if len(node) == len(codes) and all(isinstance(v, str) for v in node):
            for code, value in zip(codes, node):
                per_language[code].update(ord(c) for c in value)
        else:
            for value in node:
                collect_json(value, codes, per_language, shared)
    elif isinstance(node, str):
        shared.update(ord(c) for c in node)


def read_locale(folder, codes):
    """Characters of the text table: per language code, and those shared by every language."""
    per_language = {code: set() for code in codes}
    shared, files = set(), 0
    if not os.path.isdir(folder):
        return per_language, shared, files
    for base, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(base, name)
            try:
                with open(path, encoding="utf-8") as f:
                    text = f.read()
            except (UnicodeDecodeError, OSError):
                print(f"skipped {path}: not UTF-8 text", file=sys.stderr)
                continue
            files += 1
            try:
                collect_json(json.loads(text), codes, per_language, shared)
            except ValueError:
                shared.update(ord(c) for c in text)  # not JSON (or half written): every character counts
    return per_language, shared, files


def read_samples(path, codes):
    per_language = {code: set() for code in codes}
    with open(path, encoding="utf-8") as f:
        for line in f:
            code, _, text = line.rstrip("\n").partition("\t")
            if not line.startswith("#") and code in per_language:
                per_language[code].update(ord(c) for c in text)
    return per_language


def font_chain(fonts, name, seen=None):
    """A font and its fallbacks, depth first."""
    seen = seen if seen is not None else []
    if name in fonts and name not in seen:
        seen.append(name)
        for fallback in fonts[name].get("fallbacks", []):
            font_chain(fonts, fallback, seen)
    return seen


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
    fonts = manifest["fonts"]
    codes = [lang["code"] for lang in manifest["languages"]]
    table, shared, locale_files = read_locale(LOCALE_DIR, codes)
    samples = read_samples(SAMPLES, codes)
    shared |= read_extra(EXTRA)
    used = {code: table[code] | samples[code] for code in codes}

    # What each font must hold: the shared characters and those of every language it serves.
    wanted = {name: set(shared) for name in fonts}
    for lang in manifest["languages"]:
        for slot in ("a", "b"):
            for name in font_chain(fonts, lang[slot]):
                wanted[name] |= used[lang["code"]]
    print(f"{len(set().union(*used.values()) | shared)} characters in use ({locale_files} text files in assets/locale)")

    kept = {}
    for name, entry in fonts.items():
        cmap = open_source(entry).getBestCmap()
        codepoints = wanted_for(entry, {c for c in wanted[name] if c >= 0x20 and c != 0x7F}, cmap)
        kept[name] = set(codepoints)
        out_path = os.path.join(FONTS_DIR, entry["file"])
        if not args.check:
            subset_font(entry, codepoints, out_path)
            print(f"{name:18} {len(codepoints):5} characters  {os.path.getsize(out_path) // 1024:5} KiB  {entry['file']}")

    # A character of a language's texts that neither of its font chains keeps would show as nothing.
    status = 0
    for lang in manifest["languages"]:
        for slot in ("a", "b"):
            chain = font_chain(fonts, lang[slot])
            missing = sorted(c for c in used[lang["code"]]
                             if c >= 0x20 and not chr(c).isspace() and not any(c in kept[n] for n in chain))
            if missing:
                status = 1
                print(f"{lang['code']} font {slot.upper()} ({lang[slot]}) lacks: "
                      + " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
