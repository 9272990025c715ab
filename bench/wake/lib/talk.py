"""Everyday talk for the wake benchmark: sentences that hold no magic word.

    talk.py TEMPLATES COUNT [--plain FILE]... [--exclude WORD]...

Prints up to COUNT sentences, one a line, lower case, each once: first the
lines of every --plain file (comments and blank lines skipped), then the
templates of TEMPLATES expanded round by round (round 0 fills every template
once, in order, then round 1, ...). Which entry fills a slot is a fixed hash
of the sentence's number and the slot's place in its template, so the same
inputs give the same sentences in the same order on every machine and every
Python, and the two slots of "{food} and {food}" get different entries.
A sentence holding an --exclude word (a magic word) is left out.
Run by bench/wake/run.sh with Debian's /usr/bin/python3.
"""

import argparse
import re
import sys

SLOT = re.compile(r"\{([a-z_]+)\}")
MAX_ROUNDS = 10000


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                yield line


def read_templates(path):
    slots, templates, current = {}, [], None
    for line in read_lines(path):
        if line.startswith("@slot "):
            current = line.split(None, 1)[1].strip()
            slots[current] = []
        elif line == "@templates":
            current = None
        elif current is not None:
            slots[current].append(line)
        else:
            templates.append(line)
    for template in templates:
        for name in SLOT.findall(template):
            if not slots.get(name):
                raise SystemExit(f"talk.py: {path}: template \"{template}\" uses an empty or unknown slot {{{name}}}")
    if not templates:
        raise SystemExit(f"talk.py: {path}: no templates")
    return slots, templates


def mix(value):
    """A 32-bit integer hash (the finaliser of MurmurHash3): fixed arithmetic,
    unlike the random module, whose choices may change between versions."""
    value &= 0xFFFFFFFF
    value ^= value >> 16
    value = (value * 0x85EBCA6B) & 0xFFFFFFFF
    value ^= value >> 13
    value = (value * 0xC2B2AE35) & 0xFFFFFFFF
    value ^= value >> 16
    return value


def expand(template, number, slots):
    place = 0

    def fill(match):
        nonlocal place
        entries = slots[match.group(1)]
        place += 1
        return entries[mix(number * 7919 + place * 104729) % len(entries)]

    return SLOT.sub(fill, template)


def main(argv):
    parser = argparse.ArgumentParser(description="Everyday talk for the wake benchmark.")
    parser.add_argument("templates")
    parser.add_argument("count", type=int)
    parser.add_argument("--plain", action="append", default=[])
    parser.add_argument("--exclude", action="append", default=[])
    args = parser.parse_args(argv)
    plain, exclude, count = args.plain, {w.lower() for w in args.exclude}, args.count
    slots, templates = read_templates(args.templates)

    def candidates():
        for path in plain:
            yield from read_lines(path)
        for number in range(MAX_ROUNDS * len(templates)):
            yield expand(templates[number % len(templates)], number, slots)

    seen, written = set(), 0
    for sentence in candidates():
        if written >= count:
            break
        sentence = " ".join(sentence.lower().split())
        if sentence in seen or exclude.intersection(sentence.split()):
            continue
        seen.add(sentence)
        print(sentence)
        written += 1
    if written < count:
        print(f"talk.py: only {written} different sentences", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
