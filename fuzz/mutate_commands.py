#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Mutation run of every glyx command: seeds from fuzz/corpus are mutated (bytes flipped,
overwritten with edge values, cut, spliced) and fed to each command; a run that crashes, is
killed by a signal, exceeds the time limit, prints a sanitizer report or leaves a temporary file
behind is a finding; so is a desktop entry that desktop-entry wrote and desktop-file-validate
rejects (where it is installed). install-icon and desktop-entry also meet a mutated install record
in the theme now and then. The peak memory of each command (resident, as /usr/bin/time measures it;
under the sanitizers that includes their shadow memory) is printed at the end.

  fuzz/mutate_commands.py build-asan/src/glyx 3000        # 3000 mutants, seed 1
  fuzz/mutate_commands.py GLYX COUNT [SEED [MINUTES]]     # stops after MINUTES at the latest

Findings are kept in fuzz-findings/ (the input and the command line) for replay."""
import os, random, shutil, signal, subprocess, sys, tempfile, time, pathlib

ROOT = pathlib.Path(__file__).resolve().parent
VALIDATOR = shutil.which("desktop-file-validate")
EDGE = [0x00, 0x01, 0x7F, 0x80, 0xFF]


def mutate(data: bytes, rnd: random.Random) -> bytes:
    b = bytearray(data)
    for _ in range(rnd.randint(1, 8)):
        kind = rnd.randrange(5)
        if not b:
            b = bytearray(rnd.randbytes(16))
        at = rnd.randrange(len(b))
        if kind == 0:
            b[at] ^= 1 << rnd.randrange(8)
        elif kind == 1:
            b[at] = rnd.choice(EDGE)
        elif kind == 2:  # a 32-bit edge value: sizes, offsets, counts
            v = rnd.choice([0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 16384])
            b[at:at + 4] = v.to_bytes(4, "little")
        elif kind == 3:
            del b[at:]
        else:
            src = rnd.randrange(len(b))
            n = rnd.randint(1, 64)
            b[at:at + n] = b[src:src + n]
    return bytes(b)


def commands(f: str, out: str, program: str):
    return [["desktop-entry", program, "--name", "m", "--applications-dir", out + "-a",
             "--theme-dir", out + "-t"],
            ["desktop-entry", program, "--dry-run", "--runner", "/opt/r=1/wine", "--prefix", "~/x"],
            ["ico", f], ["ico", f, "--json"], ["ico", f, "--resave", out + ".ico"], ["pe", f],
            ["pe", f, "--resave", out + ".dll"], ["count", f], ["icons", f], ["icons", f, "--json"],
            ["extract", f, "--all", "-o", out + "-x"], ["render", f, "-o", out + ".png"],
            ["library", "list", f], ["library", "list", f, "--json"],
            ["library", "create", out + ".icl", f],
            ["library", "create", out + ".icl", f + ":1"], ["library", "remove", f, "1"],
            ["png", f, "-o", out + "-p"], ["png", f, "--size", "48", "-o", out + "-s"],
            ["make-icon", out + ".cur", f], ["make-icon", out + "-m.ico", f + ":0:0"],
            ["make-icon", out + ".icns", f], ["cursor-theme", f, "--name", "t", "-o", out + "-c"],
            ["install-icon", f, "--name", "m", "--theme-dir", out + "-t"],
            ["thumbnail", f, out + "-t.png"], ["export", f, "--image", "0", "-o", out + "-e.png"]]


def run_measured(command, env):
    """Runs command in a process group of its own, so that a time-out ends the whole group."""
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            start_new_session=True)
    try:
        out, err = proc.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        raise
    return subprocess.CompletedProcess(command, proc.returncode, out, err)


def main():
    glyx, count = sys.argv[1], int(sys.argv[2])
    rnd = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    deadline = time.monotonic() + 60 * float(sys.argv[4]) if len(sys.argv) > 4 else None
    seeds = sorted(p for p in ROOT.glob("corpus/*/*") if p.is_file() and p.stat().st_size < 1 << 20)
    seeds.append(ROOT.parent / "data" / "LibraryTemplate.dll")
    findings = pathlib.Path("fuzz-findings")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=0",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
    bad = 0
    peaks = {}  # command -> (peak KB, mutant)
    with tempfile.TemporaryDirectory() as work:
        memory = os.path.join(work, "memory")
        for i in range(count):
            if deadline and time.monotonic() > deadline:
                count = i
                break
            seed = rnd.choice(seeds)
            data = mutate(seed.read_bytes(), rnd)
            f = os.path.join(work, "in" + seed.suffix)
            pathlib.Path(f).write_bytes(data)
            program = os.path.join(work, "in.exe")
            pathlib.Path(program).write_bytes(data)
            out = os.path.join(work, "out")
            args = rnd.choice(commands(f, out, program))
            if "--theme-dir" in args and rnd.randrange(3) == 0:  # a damaged or hostile record
                record = pathlib.Path(out + "-t", ".glyx-installed")
                record.mkdir(parents=True, exist_ok=True)
                (record / "m").write_bytes(mutate(b"16\n48\n256\n", rnd))
            try:
                r = run_measured(["/usr/bin/time", "-f", "%M", "-o", memory, glyx] + args, env)
                failed = r.returncode not in (0, 1) or b"Sanitizer" in r.stderr \
                    or b"runtime error" in r.stderr
                why = r.stderr.decode(errors="replace")[-2000:]
                name = " ".join(args[:2] if args[0] == "library" else args[:1])
                kb = int(pathlib.Path(memory).read_text().split()[-1])
                if kb > peaks.get(name, (0, 0))[0]:
                    peaks[name] = (kb, i)
                left = [p.name for p in pathlib.Path(work).rglob("*") if ".~glyx" in p.name]
                if left and not failed:
                    failed, why = True, "temporaries left: " + ", ".join(left[:5])
                entry = pathlib.Path(out + "-a", "m.desktop")
                if entry.exists() and VALIDATOR and not failed:
                    check = subprocess.run([VALIDATOR, str(entry)], capture_output=True)
                    if check.returncode != 0 or b"error" in check.stdout:
                        failed, why = True, "invalid entry: " + check.stdout.decode(errors="replace")
            except subprocess.TimeoutExpired:
                failed, why = True, "timeout"
            if failed:
                bad += 1
                findings.mkdir(exist_ok=True)
                shutil.copy(f, findings / f"{i}{seed.suffix}")
                (findings / f"{i}.txt").write_text(" ".join(args) + "\n" + why)
                print(f"finding {i}: {' '.join(args[:2])} ({seed.name})", flush=True)
            for p in pathlib.Path(work).iterdir():
                shutil.rmtree(p) if p.is_dir() else p.unlink()
    print(f"{count} mutants, {bad} findings")
    for name, (kb, i) in sorted(peaks.items(), key=lambda item: -item[1][0]):
        print(f"{kb / 1024:9.1f} MB peak  {name}  (mutant {i})")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
