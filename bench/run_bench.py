#!/usr/bin/env python3
"""Benchmarks of consolemenu (options 3, 4 and 5) and tokenecho beside C baselines
that do the same work: makes the data, checks that each pair writes the same bytes,
and prints wall time, throughput, peak memory and the targets."""

import argparse
import filecmp
import os
import random
import subprocess
import sys
from pathlib import Path

MIB = 1024 * 1024
CHUNK = 100_000
SYMBOLS = "+-*/()=<>!%^,"


def int_chunks(count, seed):
    """Integers of 1 to 9 digits and either sign, as text, CHUNK at a time."""
    rng = random.Random(seed)
    for start in range(0, count, CHUNK):
        size = min(CHUNK, count - start)
        yield [str(rng.randrange(-10 ** k, 10 ** k)) for k in rng.choices(range(1, 10), k=size)]


def number_text(rng):
    value = rng.choice((
        lambda: f"{rng.randrange(100)}.{rng.randrange(10)}",
        lambda: f"{rng.randrange(10 ** 7)}",
        lambda: f"-{rng.randrange(1000)}.{rng.randrange(1000):03d}",
        lambda: f".{rng.randrange(1, 100)}",
        lambda: f"{rng.randrange(1, 10)}e{rng.randrange(-9, 10)}",
    ))()
    # The marker 0 is followed by its number directly or after a blank.
    return ("0" if rng.random() < 0.5 else "0 ") + value


def token_chunks(count, seed):
    """count - 1 tokens (numbers, variables, symbols) and the closing ';'."""
    rng = random.Random(seed)
    for start in range(0, count - 1, CHUNK):
        size = min(CHUNK, count - 1 - start)
        tokens = []
        for kind in rng.choices("0xs", weights=(35, 30, 35), k=size):
            if kind == "0":
                tokens.append(number_text(rng))
            elif kind == "x":
                tokens.append(f"x{rng.randrange(-9, 1000)}")
            else:
                tokens.append(rng.choice(SYMBOLS))
        yield tokens
    yield [";"]


def make_inputs(work, small, large, tokens):
    """Writes every input file (and the file option 4 must write) into work."""
    inputs = {}
    for count in (small, large):
        path = work / f"option4_{count}.in"
        with open(path, "w") as dialogue, open(work / f"expected_{count}.txt", "w") as saved:
            dialogue.write("4\nseq.txt\n")
            for chunk in int_chunks(count, seed=4):
                dialogue.write(" ".join(chunk) + " ")
                saved.write("\t".join(chunk) + "\t")
            dialogue.write("!\n0\n")
        inputs[f"option4_{count}"] = path
    path = work / "option5.in"
    path.write_text("5\nseq.txt\n0\n")
    inputs["option5"] = path
    path = work / f"option3_{small}.in"
    with open(path, "w") as dialogue:
        dialogue.write(f"3\n{small}\n")
        for chunk in int_chunks(small, seed=3):
            dialogue.write(" ".join(chunk) + " ")
        dialogue.write("\n0\n")
    inputs["option3"] = path
    path = work / f"tokens_{tokens}.in"
    with open(path, "w") as expression:
        for chunk in token_chunks(tokens, seed=2):
            expression.write(" ".join(chunk) + "\n")
    inputs["tokens"] = path
    return inputs


def run(probe, program, stdin_path, cwd, reps):
    """Best wall time and highest peak memory (KiB) of reps runs; stdout is left in cwd/out."""
    best, peak = float("inf"), 0
    report = cwd / "report"
    for _ in range(reps):
        with open(stdin_path, "rb") as fin, open(cwd / "out", "wb") as fout, open(cwd / "err", "wb") as ferr:
            subprocess.run([probe, report, program], stdin=fin, stdout=fout, stderr=ferr, cwd=cwd, check=True)
        wall, maxrss, status = report.read_text().split()
        err = (cwd / "err").read_bytes()
        if int(status) != 0 or err:
            sys.exit(f"{program} on {stdin_path.name}: exit status {status}, stderr {err[:200]!r}")
        best, peak = min(best, float(wall)), max(peak, int(maxrss))
    return best, peak


def core_count():
    cores = os.cpu_count()
    nproc = subprocess.run(["nproc"], capture_output=True, text=True, check=True).stdout.strip()
    return f"{cores}" if str(cores) == nproc else f"{cores} (nproc: {nproc})"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("consolemenu", "tokenecho", "consolemenu-baseline", "tokenecho-baseline", "probe", "work"):
        parser.add_argument(f"--{name}", type=Path, required=True)
    parser.add_argument("--reps", type=int, default=3)
    args = parser.parse_args()
    small, large, tokens = 1_000_000, 5_000_000, 5_000_000

    work = args.work.resolve()
    dirs = {"program": work / "program", "baseline": work / "baseline"}
    for path in dirs.values():
        path.mkdir(parents=True, exist_ok=True)
    print(f"generating the data in {work}", flush=True)
    inputs = make_inputs(work, small, large, tokens)

    # name, items, unit, input, what each side runs, the bytes that count for throughput
    cases = []
    for count in (small, large):
        cases.append((f"option 4, {count:,} ints", count, "ints", inputs[f"option4_{count}"], "consolemenu", None))
        cases.append((f"option 5, {count:,} ints", count, "ints", inputs["option5"], "consolemenu", "seq.txt"))
    cases.append((f"option 3, {small:,} ints", small, "ints", inputs["option3"], "consolemenu", None))
    cases.append((f"tokenecho, {tokens:,} tokens", tokens, "tokens", inputs["tokens"], "tokenecho", None))

    programs = {"consolemenu": (args.consolemenu, args.consolemenu_baseline),
                "tokenecho": (args.tokenecho, args.tokenecho_baseline)}
    faults, results = [], {}
    print(f"best of {args.reps} runs each", flush=True)
    for name, items, unit, stdin_path, which, data_file in cases:
        program, baseline = programs[which]
        mine = run(args.probe, program.resolve(), stdin_path, dirs["program"], args.reps)
        theirs = run(args.probe, baseline.resolve(), stdin_path, dirs["baseline"], args.reps)
        if not filecmp.cmp(dirs["program"] / "out", dirs["baseline"] / "out", shallow=False):
            faults.append(f"{name}: the output differs from the baseline's")
        if name.startswith("option 4"):
            expected = work / f"expected_{items}.txt"
            for side, path in dirs.items():
                if not filecmp.cmp(path / "seq.txt", expected, shallow=False):
                    faults.append(f"{name}: the {side}'s file differs from the integers typed")
        size = (dirs["program"] / data_file if data_file else stdin_path).stat().st_size
        results[name] = (items, unit, size, mine, theirs)

    print()
    print("| benchmark | time | C baseline | ratio | throughput | peak memory | C baseline peak |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name, (items, unit, size, (wall, rss), (base_wall, base_rss)) in results.items():
        print(f"| {name} | {wall:.3f} s | {base_wall:.3f} s | {wall / base_wall:.2f} "
              f"| {items / wall / 1e6:.1f} M {unit}/s, {size / wall / MIB:.0f} MiB/s "
              f"| {rss / 1024:.1f} MiB | {base_rss / 1024:.1f} MiB |")
    print(f"\ncores: {core_count()}\n")

    def ratio(name):
        (_, _, _, (wall, _), (base_wall, _)) = results[name]
        return wall / base_wall

    def peak(name):
        return results[name][3][1] * 1024

    targets = [(f"option {n} at most 0.80 of its baseline's time: {ratio(name):.2f}", ratio(name) <= 0.8)
               for n, name in (("3", f"option 3, {small:,} ints"), ("4", f"option 4, {large:,} ints"),
                               ("5", f"option 5, {large:,} ints"))]
    name = f"tokenecho, {tokens:,} tokens"
    targets.append((f"tokenecho at most 1.00 of its baseline's time: {ratio(name):.2f}", ratio(name) <= 1.0))
    for n in ("4", "5"):
        growth = peak(f"option {n}, {large:,} ints") - peak(f"option {n}, {small:,} ints")
        targets.append((f"option {n} peak memory flat from {small:,} to {large:,} ints (within 1 MiB): "
                        f"{growth / MIB:+.2f} MiB", abs(growth) <= MIB))
    per_token = peak(name) / tokens
    targets.append((f"tokenecho at most 40 bytes of peak memory per token: {per_token:.1f}", per_token <= 40))
    for text, ok in targets:
        print(f"{'PASS' if ok else 'FAIL'}  {text}")
    print(f"\n{sum(ok for _, ok in targets)} of {len(targets)} targets met")
    for fault in faults:
        print(f"MISMATCH  {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
