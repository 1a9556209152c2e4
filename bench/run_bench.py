#!/usr/bin/env python3
"""Benchmarks of consolemenu (options 3, 4 and 5) and tokenecho beside C baselines
that do the same work, over a sweep of sizes: makes the data (or reuses it), runs
each program and its baseline in interleaved pairs, checks that both write the same
bytes, prints time, time per item, peak memory and the targets, and draws the sweep."""

import argparse
import filecmp
import hashlib
import os
import random
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

MIB = 1024 * 1024
CHUNK = 100_000
SYMBOLS = "+-*/()=<>!%^,"
# Five sizes evenly spaced on a log scale, 100,000 to 10,000,000 items.
SIZES = tuple(round(10 ** (5 + k / 2)) for k in range(5))
OPTION3_COUNT = 1_000_000
JUDGED = (1_000_000, SIZES[-1])
LINEAR_FROM = 1_000_000  # below this the start-up time of a run shows in its time per item
JOBS = (("option 4", "ints"), ("option 5", "ints"), ("tokenecho", "tokens"))


def int_chunks(seed):
    """Endless integers of 1 to 9 digits and either sign, as text, CHUNK at a time."""
    rng = random.Random(seed)
    while True:
        yield [str(rng.randrange(-10 ** k, 10 ** k)) for k in rng.choices(range(1, 10), k=CHUNK)]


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


def token_chunks(seed):
    """Endless tokens (numbers, variables, symbols other than ';'), CHUNK at a time."""
    rng = random.Random(seed)
    while True:
        tokens = []
        for kind in rng.choices("0xs", weights=(35, 30, 35), k=CHUNK):
            if kind == "0":
                tokens.append(number_text(rng))
            elif kind == "x":
                tokens.append(f"x{rng.randrange(-9, 1000)}")
            else:
                tokens.append(rng.choice(SYMBOLS))
        yield tokens


def write_prefixes(files, chunks, body):
    """files maps a count to (path, head, tail): each file gets its head, the text
    body makes of the first count items of the stream, and its tail. One pass of
    the stream serves every size, so a smaller input is a prefix of a larger one."""
    outs = {count: open(path, "w") for count, (path, head, _) in files.items()}
    for count, (_, head, _) in files.items():
        outs[count].write(head)
    done = 0
    for chunk in chunks:
        text = body(chunk)
        for count, out in outs.items():
            if done + len(chunk) <= count:
                out.write(text)
            elif done < count:
                out.write(body(chunk[:count - done]))
        done += len(chunk)
        if done >= max(files):
            break
    for count, (_, _, tail) in files.items():
        outs[count].write(tail)
        outs[count].close()


def input_paths(data):
    """The input of each (job, items) in data; option 5 lists the file option 4 wrote."""
    paths = {("option 4", n): data / f"option4_{n}.in" for n in SIZES}
    paths.update({("option 5", n): data / f"option5_{n}.in" for n in SIZES})
    paths["option 3", OPTION3_COUNT] = data / f"option3_{OPTION3_COUNT}.in"
    # The expression of 1 token is the empty one, ';' alone.
    paths.update({("tokenecho", n): data / f"tokens_{n}.in" for n in (1,) + SIZES})
    return paths


def saved_file(items):
    return f"seq_{items}.txt"


def typed_ints(chunk):
    return " ".join(chunk) + " "


def make_inputs(paths):
    write_prefixes({n: (paths["option 4", n], f"4\n{saved_file(n)}\n", "!\n0\n") for n in SIZES},
                   int_chunks(seed=4), typed_ints)
    for n in SIZES:
        paths["option 5", n].write_text(f"5\n{saved_file(n)}\n0\n")
    write_prefixes({OPTION3_COUNT: (paths["option 3", OPTION3_COUNT], f"3\n{OPTION3_COUNT}\n", "\n0\n")},
                   int_chunks(seed=3), typed_ints)
    # count - 1 tokens and the closing ';'
    write_prefixes({n - 1: (paths["tokenecho", n], "", ";\n") for n in (1,) + SIZES},
                   token_chunks(seed=2), lambda chunk: " ".join(chunk) + "\n")


def cached_inputs(work):
    """The inputs, made afresh only when this driver has changed since they were made
    (their directory is named after a digest of this file) or were left unfinished."""
    digest = hashlib.sha256(Path(__file__).read_bytes()).hexdigest()[:12]
    data = work / f"data-{digest}"
    done = data / "complete"
    for old in work.glob("data-*"):
        if old != data or not done.exists():
            shutil.rmtree(old)
    paths = input_paths(data)
    if done.exists():
        print(f"reusing the data in {data}", flush=True)
    else:
        print(f"generating the data in {data}", flush=True)
        data.mkdir(parents=True)
        make_inputs(paths)
        done.touch()
    return paths


def output(cwd, stdin_path):
    return cwd / f"{stdin_path.stem}.out"


def run_once(probe, program, stdin_path, cwd):
    """Wall time (s) and peak memory (bytes) of one run; its stdout is left in cwd."""
    report = cwd / "report"
    with open(stdin_path, "rb") as fin, open(output(cwd, stdin_path), "wb") as fout, open(cwd / "err", "wb") as ferr:
        subprocess.run([probe, report, program], stdin=fin, stdout=fout, stderr=ferr, cwd=cwd, check=True)
    wall, maxrss, status = report.read_text().split()
    err = (cwd / "err").read_bytes()
    if int(status) != 0 or err:
        sys.exit(f"{program} on {stdin_path.name}: exit status {status}, stderr {err[:200]!r}")
    return float(wall), int(maxrss) * 1024


def measure(probe, sides, inputs, pairs):
    """Runs a job at every size of inputs (items: stdin path): a warm-up round, then
    pairs rounds, each of which runs, at every size in turn, the program and then
    the baseline. A change in the machine's load thus falls on both sides of a pair,
    and on every size alike. Returns, by size, the times of each pair in the order
    of the rounds and each side's highest peak memory."""
    for stdin_path in inputs.values():
        for program, cwd in sides:
            run_once(probe, program, stdin_path, cwd)
    runs = {items: [] for items in inputs}
    for _ in range(pairs):
        for items, stdin_path in inputs.items():
            runs[items].append([run_once(probe, program, stdin_path, cwd) for program, cwd in sides])
    return {items: {"pairs": [(mine, theirs) for (mine, _), (theirs, _) in pairs_run],
                    "peak": [max(pair[side][1] for pair in pairs_run) for side in (0, 1)]}
            for items, pairs_run in runs.items()}


def times(figures, side):
    return [pair[side] for pair in figures["pairs"]]


def ratios(figures):
    return [mine / theirs for mine, theirs in figures["pairs"]]


def core_count():
    cores = os.cpu_count()
    nproc = subprocess.run(["nproc"], capture_output=True, text=True, check=True).stdout.strip()
    return f"{cores}" if str(cores) == nproc else f"{cores} (nproc: {nproc})"


def load_average():
    return ", ".join(f"{load:.2f}" for load in os.getloadavg())


def print_table(results):
    print("| benchmark | time | C baseline | ratio, median of pairs | lowest to highest "
          "| time per item | C baseline | peak memory | C baseline peak |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for (job, items), r in results.items():
        if items == 1:
            continue
        unit = "tokens" if job == "tokenecho" else "ints"
        wall, base_wall = (statistics.median(times(r, side)) for side in (0, 1))
        (rss, base_rss), pair_ratios = r["peak"], ratios(r)
        print(f"| {job}, {items:,} {unit} | {wall:.3f} s | {base_wall:.3f} s | {statistics.median(pair_ratios):.2f} "
              f"| {min(pair_ratios):.2f} to {max(pair_ratios):.2f} | {wall / items * 1e9:.0f} ns | {base_wall / items * 1e9:.0f} ns "
              f"| {rss / MIB:.1f} MiB | {base_rss / MIB:.1f} MiB |")


def targets(results):
    """(text, met) of every target: time ratios, linear time, flat memory."""
    found = []

    def ratio(job, items):
        return statistics.median(ratios(results[job, items]))

    def peak(job, items):
        return results[job, items]["peak"][0]

    for job, most in (("option 3", 0.8), ("option 4", 0.8), ("option 5", 0.8), ("tokenecho", 1.0)):
        for items in (OPTION3_COUNT,) if job == "option 3" else JUDGED:
            found.append((f"{job} at {items:,} items at most {most:.2f} of its baseline's time: "
                          f"{ratio(job, items):.2f}", ratio(job, items) <= most))
    # The speed of this machine drifts with its neighbours' load, over seconds: the
    # sizes are compared within each round, where they ran one after another.
    large = [n for n in SIZES if n >= LINEAR_FROM]
    for job, unit in JOBS:
        spreads = []
        for sizes_in_round in zip(*(times(results[job, n], 0) for n in large)):
            per_item = [t / n for t, n in zip(sizes_in_round, large)]
            spreads.append(max(per_item) / min(per_item) - 1)
        spread = statistics.median(spreads)
        found.append((f"{job} time per item from {large[0]:,} to {large[-1]:,} {unit} varies by less than a fifth "
                      f"(median of the rounds): {spread:+.0%}, {min(spreads):+.0%} to {max(spreads):+.0%}",
                      spread < 0.2))
    for job in ("option 4", "option 5"):
        growth = peak(job, SIZES[-1]) - peak(job, SIZES[0])
        found.append((f"{job} peak memory grows by less than 1 MiB from {SIZES[0]:,} to {SIZES[-1]:,} ints: "
                      f"{growth / MIB:+.2f} MiB", growth < MIB))
    empty = peak("tokenecho", 1)
    worst = max(SIZES, key=lambda n: (peak("tokenecho", n) - empty) / n)
    per_token = (peak("tokenecho", worst) - empty) / worst
    found.append((f"tokenecho under 40 bytes of peak memory per token beyond the {empty / MIB:.1f} MiB of an empty "
                  f"expression, at every size: at most {per_token:.1f} (at {worst:,})", per_token < 40))
    return found


def draw(results, pairs, svg):
    """The sweep in an SVG: time per item and peak memory against size, one column per job."""
    try:
        import matplotlib
    except ImportError:
        print(f"no picture drawn: {sys.executable} cannot import matplotlib (Debian: python3-matplotlib)")
        return
    matplotlib.use("Agg")
    from matplotlib import pyplot
    pyplot.rcParams["svg.hashsalt"] = "run_bench"  # the same data gives the same file
    figure, axes = pyplot.subplots(2, len(JOBS), figsize=(12, 7), sharex=True, layout="constrained")
    for column, (job, unit) in enumerate(JOBS):
        program = "tokenecho" if job == "tokenecho" else "consolemenu"
        for side, label, style in ((0, program, "o-"), (1, "C baseline", "s--")):
            per_item = [[t / n * 1e9 for t in times(results[job, n], side)] for n in SIZES]
            medians = [statistics.median(runs) for runs in per_item]
            spread = [[m - min(runs) for m, runs in zip(medians, per_item)],
                      [max(runs) - m for m, runs in zip(medians, per_item)]]
            peaks = [results[job, n]["peak"][side] / MIB for n in SIZES]
            axes[0][column].errorbar(SIZES, medians, yerr=spread, fmt=style, capsize=3, label=label)
            axes[1][column].plot(SIZES, peaks, style, label=label)
        axes[0][column].set_title(job)
        axes[0][column].set_ylabel(f"time per {unit[:-1]} (ns)")
        axes[1][column].set_ylabel("peak memory (MiB)")
        axes[1][column].set_xlabel(f"{unit} (log scale)")
        for row in (0, 1):
            axes[row][column].set_xscale("log")
            axes[row][column].set_ylim(bottom=0)
            axes[row][column].grid(True, alpha=0.3)
        axes[0][column].legend()
    figure.suptitle(f"time: median of {pairs} runs, bars from the fastest to the slowest; highest peak memory")
    figure.savefig(svg, metadata={"Date": None})
    print(f"picture: {svg}")


def output_faults(job, items, stdin_path, dirs):
    """What the last runs of a job at one size wrote wrong: the program's output must be
    the baseline's, and the file option 4 saves must hold the integers typed, each
    followed by a tab."""
    name = f"{job}, {items:,} items"
    faults = []
    if not filecmp.cmp(output(dirs["program"], stdin_path), output(dirs["baseline"], stdin_path), shallow=False):
        faults.append(f"{name}: the output differs from the baseline's")
    if job == "option 4":
        expected = stdin_path.read_bytes().split(b"\n", 2)[2].removesuffix(b"!\n0\n").replace(b" ", b"\t")
        for side, path in dirs.items():
            if (path / saved_file(items)).read_bytes() != expected:
                faults.append(f"{name}: the {side}'s file differs from the integers typed")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("consolemenu", "tokenecho", "consolemenu-baseline", "tokenecho-baseline", "probe", "work", "svg"):
        parser.add_argument(f"--{name}", type=Path, required=True)
    parser.add_argument("--pairs", type=int, default=7, help="pairs of runs after the warm-up (at least 7)")
    args = parser.parse_args()
    if args.pairs < 7:
        parser.error("--pairs: at least 7")

    work = args.work.resolve()
    dirs = {"program": work / "program", "baseline": work / "baseline"}
    for path in dirs.values():
        path.mkdir(parents=True, exist_ok=True)
    inputs = cached_inputs(work)
    programs = {"consolemenu": (args.consolemenu, args.consolemenu_baseline),
                "tokenecho": (args.tokenecho, args.tokenecho_baseline)}

    # Option 5 lists the files that option 4 has written.
    sweeps = [("option 4", SIZES), ("option 5", SIZES), ("option 3", (OPTION3_COUNT,)), ("tokenecho", (1,) + SIZES)]
    print(f"load average before: {load_average()}; a warm-up and {args.pairs} pairs of runs at each size", flush=True)
    faults, results = [], {}
    for job, sizes in sweeps:
        program, baseline = programs["tokenecho" if job == "tokenecho" else "consolemenu"]
        sides = ((program.resolve(), dirs["program"]), (baseline.resolve(), dirs["baseline"]))
        measured = measure(args.probe, sides, {n: inputs[job, n] for n in sizes}, args.pairs)
        results.update({(job, n): figures for n, figures in measured.items()})
        for n in sizes:
            faults += output_faults(job, n, inputs[job, n], dirs)

    print(f"load average after: {load_average()}; cores: {core_count()}\n")
    print_table(results)
    print()
    found = targets(results)
    for text, ok in found:
        print(f"{'PASS' if ok else 'FAIL'}  {text}")
    print(f"\n{sum(ok for _, ok in found)} of {len(found)} targets met")
    draw(results, args.pairs, args.svg)
    for fault in faults:
        print(f"MISMATCH  {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
