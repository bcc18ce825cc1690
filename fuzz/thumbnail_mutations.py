#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs `glyx thumbnail` as a file manager would on mutated icon files, cursors and modules and
reports every run that crashed (a signal or a sanitizer report) or took longer than the limit,
with the slowest run and the largest memory use seen.

    fuzz/thumbnail_mutations.py build/src/glyx [-n 1000] [--seed 1] [--limit 2] [SEED_FILE...]

Without seed files it mutates the fuzz corpora of the icon reader and the group loader and the
application icon. A build with -DGLYX_SANITIZE=ON (build-asan/src/glyx) also catches faults that
do not crash. Inputs that failed are kept in a folder the report names.
"""
import argparse
import collections
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
DEFAULT_SEEDS = [
    *sorted((SOURCE / "fuzz/corpus/IcoReader").iterdir()),
    *sorted((SOURCE / "fuzz/corpus/IconGroupLoader").iterdir()),
    SOURCE / "data/icons/glyphary.ico",
]
TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None
INTERESTING = [0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF]


def mutate(data: bytearray, rng: random.Random) -> bytearray:
    for _ in range(rng.choice([1, 1, 1, 2, 2, 3, 4, 8])):
        kind = rng.choice([0, 0, 1, 1, 2, 2, 3, 4, 5])
        at = rng.randrange(len(data)) if data else 0
        if kind == 0 and data:  # flip a bit
            data[at] ^= 1 << rng.randrange(8)
        elif kind == 1 and data:  # a random byte
            data[at] = rng.randrange(256)
        elif kind == 2 and len(data) >= 4:  # an interesting word or dword, little-endian
            width = rng.choice([2, 4])
            at = min(at, len(data) - width)
            value = rng.choice(INTERESTING) & ((1 << (8 * width)) - 1)
            data[at:at + width] = value.to_bytes(width, "little")
        elif kind == 3 and data:  # cut the file short
            del data[rng.randrange(len(data)):]
        elif kind == 4:  # insert a few bytes
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
        elif kind == 5 and len(data) > 8:  # copy a block over another place
            size = rng.randint(1, min(64, len(data) // 2))
            source = rng.randrange(len(data) - size)
            data[at:at + size] = data[source:source + size]
    return data


def run_thumbnail(glyx: Path, input_file: Path, output: Path, limit: float):
    """Runs one thumbnail; gives the seconds, the exit status ("timeout" when it was stopped),
    the error output and the peak resident size in KB. The size is measured by /usr/bin/time:
    a child forked from this script would count the script's own memory too."""
    command = [str(glyx), "thumbnail", "-s", "128", str(input_file), str(output)]
    resident_file = output.with_suffix(".rss")
    if TIME:
        command = [TIME, "-f", "%M", "-o", str(resident_file)] + command
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True, errors="replace", start_new_session=True)
    try:
        _, errors = process.communicate(timeout=limit)
        status = process.returncode
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        _, errors = process.communicate()
        status = "timeout"
    elapsed = time.monotonic() - started
    resident = 0
    if TIME and resident_file.exists():
        lines = resident_file.read_text().split()
        resident = int(lines[-1]) if lines and lines[-1].isdigit() else 0
        resident_file.unlink()
    return elapsed, status, errors, resident


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("glyx", type=Path)
    parser.add_argument("seeds", nargs="*", type=Path)
    parser.add_argument("-n", "--runs", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1, help="seed of the mutations")
    parser.add_argument("--limit", type=float, default=2.0, help="seconds a run may take")
    args = parser.parse_intermixed_args()

    seeds = [(path, path.read_bytes()) for path in (args.seeds or DEFAULT_SEEDS)]
    rng = random.Random(args.seed)
    kept = Path(tempfile.mkdtemp(prefix="thumbnail-failures-"))
    work = Path(tempfile.mkdtemp(prefix="thumbnail-mutations-"))
    statuses = collections.Counter()
    failures = []
    slowest = (0.0, None)
    largest = (0, None)
    try:
        for run in range(args.runs):
            path, data = rng.choice(seeds)
            input_file = work / f"input{path.suffix or '.bin'}"
            input_file.write_bytes(mutate(bytearray(data), rng))
            output = work / "out.png"
            elapsed, status, errors, resident = run_thumbnail(args.glyx, input_file, output,
                                                              args.limit)
            sanitizer = "Sanitizer" in errors or "runtime error:" in errors
            problem = ("slow" if status == "timeout" or elapsed > args.limit else
                       "crash" if status < 0 or status >= 128 or sanitizer else None)
            statuses[status] += 1
            if elapsed > slowest[0]:
                slowest = (elapsed, path.name)
            if resident > largest[0]:
                largest = (resident, path.name)
            if problem:
                name = f"{run:04d}-{problem}{input_file.suffix}"
                shutil.copy(input_file, kept / name)
                failures.append(f"{name} (from {path.name}): {problem}, status {status}")
            output.unlink(missing_ok=True)
    finally:
        shutil.rmtree(work)

    print(f"{args.runs} runs on {len(seeds)} seeds; exit statuses: {dict(statuses)}")
    print(f"slowest run {slowest[0]:.3f} s (from {slowest[1]}); "
          + (f"largest resident size {largest[0] / 1024:.1f} MB (from {largest[1]})"
             if TIME else "no memory figures without /usr/bin/time"))
    if failures:
        print(f"{len(failures)} failures, inputs kept in {kept}:")
        print("\n".join(failures))
        return 1
    kept.rmdir()
    print("no crash, no run over the limit")
    return 0


if __name__ == "__main__":
    sys.exit(main())
