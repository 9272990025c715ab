"""How much digital silence (runs of exact zero samples) recordings hold.

    digital_silence.py RUN_SAMPLES < FILES > facts.tsv

FILES names one 16-bit mono WAV file a line, its samples right after a
44-byte header (as the bench writes them). Prints for each
"FILE<TAB>SAMPLES<TAB>LONGEST<TAB>IN_RUNS": its samples, its longest run of
zero samples and how many samples lie in runs of at least RUN_SAMPLES.
Standard library only; run with Debian's python3.
"""

import re
import sys

ZERO_BYTES = re.compile(rb"\x00+")


def facts(data, run_samples):
    longest = 0
    in_runs = 0
    for m in ZERO_BYTES.finditer(data):
        # A run of zero bytes holds the zero samples that start at an even
        # offset and end inside it.
        start = m.start() + (m.start() & 1)
        samples = (m.end() - start) // 2
        longest = max(longest, samples)
        if samples >= run_samples:
            in_runs += samples
    return len(data) // 2, longest, in_runs


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: digital_silence.py RUN_SAMPLES < FILES\n")
        return 3
    run_samples = int(argv[1])
    for line in sys.stdin:
        name = line.rstrip("\n")
        with open(name, "rb") as f:
            data = f.read()
        if data[36:40] != b"data":
            sys.stderr.write("digital_silence.py: %s has no 44-byte WAV header\n" % name)
            return 1
        print("%s\t%d\t%d\t%d" % ((name,) + facts(data[44:], run_samples)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
