#!/usr/bin/python3
"""Measures the studio for bench/studio/run.sh and writes the results file.

Lint: the English pack's largest configuration posted to /api/lint, as the
page posts it after each pause in typing, timed from the request to the
whole answer. Compile: the same configuration at fuzzy 7 posted to
/api/compile, against the compiler run directly into a fresh directory,
in turn (studio, compiler, studio, ...), so that a machine whose speed
drifts still gives a sound ratio.
"""
import argparse
import datetime
import http.client
import os
import platform
import statistics
import subprocess
import tempfile
import time

LINT_TARGET_MS = 50
COMPILE_TARGET_RATIO = 2.0


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def cpu():
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return platform.processor()


class Studio:
    def __init__(self, build, pack):
        self.process = subprocess.Popen(
            [f"{build}/studio/voderurodazeze-studio", "--pack", pack, "--compiler",
             f"{build}/driver/voderurodazeze", "--port", "0"], stdout=subprocess.PIPE, text=True)
        address = self.process.stdout.readline().split()[-1]
        self.port = int(address.rstrip("/").rsplit(":", 1)[1])
        self.connection = http.client.HTTPConnection("127.0.0.1", self.port)

    def post(self, path, body):
        started = time.perf_counter()
        self.connection.request("POST", path, body=body)
        response = self.connection.getresponse()
        answer = response.read()
        seconds = time.perf_counter() - started
        if response.status != 200:
            raise RuntimeError(f"{path}: {response.status} {answer[:200]!r}")
        return seconds, answer

    def cpu_seconds(self):
        """The processor time the studio has used so far: on a loaded
        machine the wall-clock times include the wait for a core, this does
        not."""
        with open(f"/proc/{self.process.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self):
        self.process.terminate()
        self.process.wait()


def compiler_seconds(build, pack, config, work):
    with tempfile.TemporaryDirectory(dir=work) as out:
        started = time.perf_counter()
        subprocess.run([f"{build}/driver/voderurodazeze", "-d", pack, "-c", config, "-s", f"{out}/SD", "-z", "7"],
                       check=True, stdout=subprocess.DEVNULL)
        return time.perf_counter() - started


def build_type(build):
    with open(f"{build}/CMakeCache.txt") as f:
        for line in f:
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1].strip()
    return "unknown"


def ms(seconds):
    return f"{seconds * 1000:.1f}"


def main():
    parser = argparse.ArgumentParser()
    for name in ["root", "build", "work", "results"]:
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--rounds", type=int, default=21)
    args = parser.parse_args()
    pack = f"{args.build}/packs/english"
    config_path = f"{args.root}/tools/english-pack/largest.cfg"
    with open(config_path, "rb") as f:
        config = f.read()
    commit = subprocess.run(["git", "-C", args.root, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip()
    started = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    load_start = load()

    studio = Studio(args.build, pack)
    try:
        for _ in range(5):  # the first answers warm the caches
            studio.post("/api/lint?pack=english&fuzzy=7", config)
        cpu_before = studio.cpu_seconds()
        lint = [studio.post("/api/lint?pack=english&fuzzy=7", config)[0] for _ in range(5 * args.rounds)]
        lint_cpu = (studio.cpu_seconds() - cpu_before) / len(lint)
        compile_path = "/api/compile?pack=english&fuzzy=7"
        studio.post(compile_path, config)
        compiler_seconds(args.build, pack, config_path, args.work)
        through_studio, by_itself = [], []
        for _ in range(args.rounds):
            through_studio.append(studio.post(compile_path, config)[0])
            by_itself.append(compiler_seconds(args.build, pack, config_path, args.work))
    finally:
        studio.stop()
    load_end = load()

    ratios = [s / c for s, c in zip(through_studio, by_itself)]
    lint_median = statistics.median(lint)
    ratio_median = statistics.median(ratios)
    lines = [
        "# How fast the studio answers",
        "",
        "Written by `bench/studio/run.sh` (see [README.md](README.md)).",
        "",
        f"- Commit {commit}, {started}; {os.cpu_count()} cores ({cpu()}), load {load_start} at the start of the "
        f"runs, {load_end} at the end.",
        f"- Configuration `tools/english-pack/largest.cfg` ({len(config):,} bytes), English pack "
        f"`{os.path.relpath(pack, args.root)}`, build type {build_type(args.build)}.",
        "",
        "## Lint",
        "",
        f"`POST /api/lint?pack=english&fuzzy=7` with the configuration, {len(lint)} times after 5 to warm up, "
        "each timed from the request to the whole answer on one kept-alive connection; the studio's processor "
        "time (user and system, from `/proc`) is shared out over the answers, as the part of the time that does "
        "not wait for a core.",
        "",
        "| min ms | median ms | max ms | studio's processor ms per answer | target |",
        "|---|---|---|---|---|",
        f"| {ms(min(lint))} | {ms(lint_median)} | {ms(max(lint))} | {ms(lint_cpu)} | median within {LINT_TARGET_MS} ms: "
        f"{'met' if lint_median * 1000 <= LINT_TARGET_MS else 'missed'} |",
        "",
        "## Compile",
        "",
        f"`POST /api/compile?pack=english&fuzzy=7` (the compiler in a temporary directory of the studio's own, "
        "the package read back and checked, the directory removed) against "
        "`voderurodazeze -d PACK -c largest.cfg -s DIR -z 7` run directly into a fresh directory, "
        f"{args.rounds} rounds in turn after one of each to warm up.",
        "",
        "| | min ms | median ms | max ms |",
        "|---|---|---|---|",
        f"| through the studio | {ms(min(through_studio))} | {ms(statistics.median(through_studio))} | "
        f"{ms(max(through_studio))} |",
        f"| the compiler itself | {ms(min(by_itself))} | {ms(statistics.median(by_itself))} | {ms(max(by_itself))} |",
        "",
        f"Median of the round-by-round ratios: {ratio_median:.2f} (target: within {COMPILE_TARGET_RATIO:.0f} times "
        f"the compiler's own time: {'met' if ratio_median <= COMPILE_TARGET_RATIO else 'missed'}).",
        "",
    ]
    with open(args.results, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
