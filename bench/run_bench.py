#!/usr/bin/env python3
"""Benchmarks of consolemenu (options 3, 4 and 5) and tokenecho beside C baselines
that do the same work, over a sweep of sizes: makes the data (or reuses it), runs
each program and its baseline in interleaved pairs, checks that both write the same
bytes, prints time, time per item, peak memory and the targets, writes them to a
Markdown file headed by the date, the machine and its load, and draws the sweep.
Each time target is met, missed or undecided by an interval of the centre of its
pairs' ratios, with more pairs where the interval straddles it. Exits with status 1
when a target is missed or an output differs."""

import argparse
import datetime
import filecmp
import hashlib
import os
import random
import shlex
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path
from typing import Callable, Iterator, NamedTuple, Optional

from bench_stats import MET, MISSED, UNDECIDED, centre, verdict

MIB = 1024 * 1024
CHUNK = 100_000
SYMBOLS = "+-*/()=<>!%^,"
# Five sizes evenly spaced on a log scale, 100,000 to 10,000,000 items.
SIZES = tuple(round(10 ** (5 + k / 2)) for k in range(5))
JUDGED = (1_000_000, SIZES[-1])  # the time ratios are judged at those of a job's sizes
LINEAR_FROM = 1_000_000  # below this the start-up time of a run shows in its time per item
EMPTY = 1  # the items of the run whose peak memory a target per item starts from
# The time targets judge the centre of the pairs' ratios with an interval that
# holds it at LEVEL over every look: after LOOKS[0] pairs at every size, and
# again after each further look's pairs at the judged sizes while an interval
# straddles its target. The last look is the cap: a run's length is at most
# that many pairs at each judged size, on top of the first look at every size.
LEVEL = 0.95
LOOKS = (8, 16, 32)
LOOK_LEVEL = 1 - (1 - LEVEL) / len(LOOKS)  # so that all looks together hold at LEVEL
# Linear time: from LINEAR_FROM to the largest size, a program's time per item
# grows by less than a fifth.
GROWTH = 1.2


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


def saved_file(items):
    return f"seq_{items}.txt"


def typed_ints(chunk):
    return " ".join(chunk) + " "


def token_lines(chunk):
    return " ".join(chunk) + "\n"


class Job(NamedTuple):
    """What a job runs, on which inputs, and the targets it is held to. A job of
    more than one size is swept: its time per item must not grow, and the picture
    draws it."""
    name: str
    program: str  # the program that runs it beside its baseline: "consolemenu" or "tokenecho"
    unit: str  # its items, plural
    sizes: tuple
    head: Callable[[int], str]  # the input before its items, by size
    tail: str  # the input after its items
    items: Optional[Callable[[], Iterator[list]]]  # the endless items that it types, CHUNK at a time
    text: Optional[Callable[[list], str]]  # the input that some items make
    most: float  # the most of its baseline's time that it may take, at its sizes in JUDGED
    peak_growth: Optional[int] = None  # bytes its peak memory grows by less than, smallest to largest size
    bytes_per_item: Optional[float] = None  # peak memory an item stays under beyond the empty run's
    tail_items: int = 0  # the items that its tail holds
    saves: bool = False  # each run saves the integers typed in saved_file(size)


# Measured in this order, since option 5 lists the files that option 4 has written.
JOBS = (
    Job("option 4", "consolemenu", "ints", SIZES, lambda n: f"4\n{saved_file(n)}\n", "!\n0\n",
        lambda: int_chunks(seed=4), typed_ints, most=0.8, peak_growth=MIB, saves=True),
    Job("option 5", "consolemenu", "ints", SIZES, lambda n: f"5\n{saved_file(n)}\n", "0\n",
        None, None, most=0.8, peak_growth=MIB),
    Job("option 3", "consolemenu", "ints", (1_000_000,), lambda n: f"3\n{n}\n", "\n0\n",
        lambda: int_chunks(seed=3), typed_ints, most=0.8),
    # The closing ';' is a token: the empty expression is 1 token.
    Job("tokenecho", "tokenecho", "tokens", SIZES, lambda n: "", ";\n",
        lambda: token_chunks(seed=2), token_lines, most=1.0, bytes_per_item=40, tail_items=1),
)
SWEPT = tuple(job for job in JOBS if len(job.sizes) > 1)


def measured_sizes(job):
    return ((EMPTY,) if job.bytes_per_item else ()) + job.sizes


def input_paths(data):
    """The input of each job at each size, in data."""
    return {job.name: {n: data / f"{job.name.replace(' ', '')}_{n}.in" for n in measured_sizes(job)}
            for job in JOBS}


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


def make_inputs(paths):
    for job in JOBS:
        if job.items:
            write_prefixes({n - job.tail_items: (path, job.head(n), job.tail) for n, path in paths[job.name].items()},
                           job.items(), job.text)
        else:
            for n, path in paths[job.name].items():
                path.write_text(job.head(n) + job.tail)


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


def measure(probe, sides, inputs, rounds, figures):
    """Runs a job in rounds at the sizes of inputs (items: stdin path), each of which
    runs a pair, the program and its baseline, at every size in turn. A change in the
    machine's load thus falls on both sides of a pair, and on every size alike. Which
    side runs first alternates from one round to the next, so that an effect of the
    order (a warm cache, a clock that speeds up) falls on both sides alike too.
    Adds to figures, by size, the times of each pair, the program's first, in the
    order of the rounds, and each side's highest peak memory."""
    for _ in range(rounds):
        for items, stdin_path in inputs.items():
            figure = figures.setdefault(items, {"pairs": [], "peak": [0, 0]})
            order = (0, 1) if len(figure["pairs"]) % 2 == 0 else (1, 0)
            runs = {}
            for side in order:
                program, cwd = sides[side]
                runs[side] = run_once(probe, program, stdin_path, cwd)
            figure["pairs"].append((runs[0][0], runs[1][0]))
            figure["peak"] = [max(peak, runs[side][1]) for side, peak in enumerate(figure["peak"])]


def warm_up(probe, sides, inputs):
    for stdin_path in inputs.values():
        for program, cwd in sides:
            run_once(probe, program, stdin_path, cwd)


def times(figures, side):
    return [pair[side] for pair in figures["pairs"]]


def ratios(figures):
    return [mine / theirs for mine, theirs in figures["pairs"]]


def growths(figures, small, large):
    """Per round, the program's time per item at large over that at small. Its
    baseline's runs would only add their own noise: a run's speed on a shared
    machine varies by up to half from one run to the next, and the runs of a round
    are seconds apart."""
    return [(big / large) / (little / small) for big, little in zip(times(figures[large], 0), times(figures[small], 0))]


class Target(NamedTuple):
    """A time target: a bound on the centre of some samples of a job's figures."""
    job: Job
    sizes: tuple  # the sizes whose pairs it judges
    text: str
    bound: float
    strict: bool
    samples: Callable[[dict], list]
    taken: str = "pairs"  # what gives each sample: a pair, or a round of pairs


def time_targets():
    found = []
    for job in JOBS:
        for items in (n for n in job.sizes if n in JUDGED):
            found.append(Target(job, (items,), f"{job.name} at {items:,} {job.unit} at most {job.most:.2f} of its "
                                f"baseline's time, centre of the pairs' ratios", job.most, False,
                                lambda figures, n=items: ratios(figures[n])))
    for job in SWEPT:
        small, large = LINEAR_FROM, job.sizes[-1]
        found.append(Target(job, (small, large), f"{job.name} time per item grows by less than a fifth from "
                            f"{small:,} to {large:,} {job.unit} (linear time), centre of the rounds' ratios of "
                            f"the time per item at {large:,} to that at {small:,}", GROWTH, True,
                            lambda figures, a=small, b=large: growths(figures, a, b), "rounds"))
    return found


def judge(target, figures):
    """(outcome, text) of a time target on the figures measured so far."""
    samples = target.samples(figures)
    outcome, (low, high) = verdict(samples, target.bound, LOOK_LEVEL, target.strict)
    return outcome, (f"{target.text}: {centre(samples):.2f}, interval {low:.2f} to {high:.2f} "
                     f"({len(samples)} {target.taken})")


def beyond_empty(figures, items, side):
    """A side's peak memory beyond that of its empty run, in bytes an item."""
    return (figures[items]["peak"][side] - figures[EMPTY]["peak"][side]) / items


def machine():
    """The processor's model and the count of cores, as the header of results.md gives them."""
    cores = os.cpu_count()
    nproc = subprocess.run(["nproc"], capture_output=True, text=True, check=True).stdout.strip()
    count = f"{cores} cores" if str(cores) == nproc else f"{cores} cores ({nproc} for this process)"
    models = {line.split(":", 1)[1].strip() for line in Path("/proc/cpuinfo").read_text().splitlines()
              if line.startswith("model name")}
    return ", ".join(sorted(models)) + f", {count}" if models else count


def load_average():
    return ", ".join(f"{load:.2f}" for load in os.getloadavg())


def minutes(seconds):
    whole = round(seconds)
    return f"{whole // 60} min {whole % 60} s"


def table(results):
    """The lines of a Markdown table of every job and size."""
    lines = ["| benchmark | pairs | time | C baseline | ratio, centre of the pairs | lowest to highest "
             "| time per item | C baseline | peak memory | C baseline peak |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for job in JOBS:
        for items in job.sizes:
            r = results[job.name][items]
            wall, base_wall = (statistics.median(times(r, side)) for side in (0, 1))
            (rss, base_rss), pair_ratios = r["peak"], ratios(r)
            lines.append(f"| {job.name}, {items:,} {job.unit} | {len(pair_ratios)} | {wall:.3f} s | {base_wall:.3f} s "
                         f"| {centre(pair_ratios):.2f} | {min(pair_ratios):.2f} to {max(pair_ratios):.2f} "
                         f"| {wall / items * 1e9:.0f} ns | {base_wall / items * 1e9:.0f} ns "
                         f"| {rss / MIB:.1f} MiB | {base_rss / MIB:.1f} MiB |")
    return lines


def memory_targets(results):
    """(outcome, text) of every memory target: a peak does not vary with the load, so
    each is met or missed."""
    found = []
    for job in JOBS:
        figures = results[job.name]
        smallest, largest = job.sizes[0], job.sizes[-1]
        if job.peak_growth:
            growth = figures[largest]["peak"][0] - figures[smallest]["peak"][0]
            found.append((MET if growth < job.peak_growth else MISSED,
                          f"{job.name} peak memory grows by less than {job.peak_growth / MIB:g} MiB from "
                          f"{smallest:,} to {largest:,} {job.unit}: {growth / MIB:+.2f} MiB"))
        if job.bytes_per_item:
            worst = max(job.sizes, key=lambda n: beyond_empty(figures, n, 0))
            per_item = beyond_empty(figures, worst, 0)
            found.append((MET if per_item < job.bytes_per_item else MISSED,
                          f"{job.name} under {job.bytes_per_item:g} bytes of peak memory per {job.unit[:-1]} beyond "
                          f"the {figures[EMPTY]['peak'][0] / MIB:.1f} MiB of a run on {EMPTY} {job.unit[:-1]}, "
                          f"at every size: at most {per_item:.1f} (at {worst:,})"))
    return found


def draw(results, svg):
    """The sweep in an SVG, one column per swept job: time per item, and memory as its
    target judges it (peak, or bytes an item beyond the empty run), against size."""
    try:
        import matplotlib
    except ImportError:
        print(f"no picture drawn: {sys.executable} cannot import matplotlib (Debian: python3-matplotlib)")
        return
    matplotlib.use("Agg")
    from matplotlib import pyplot
    pyplot.rcParams["svg.hashsalt"] = "run_bench"  # the same data gives the same file
    figure, axes = pyplot.subplots(2, len(SWEPT), figsize=(12, 7), sharex=True, layout="constrained")
    for column, job in enumerate(SWEPT):
        figures, singular = results[job.name], job.unit[:-1]
        for side, label, style in ((0, job.program, "o-"), (1, "C baseline", "s--")):
            per_item = [[t / n * 1e9 for t in times(figures[n], side)] for n in job.sizes]
            medians = [statistics.median(runs) for runs in per_item]
            spread = [[m - min(runs) for m, runs in zip(medians, per_item)],
                      [max(runs) - m for m, runs in zip(medians, per_item)]]
            axes[0][column].errorbar(job.sizes, medians, yerr=spread, fmt=style, capsize=3, label=label)
            if job.bytes_per_item:
                memory = [beyond_empty(figures, n, side) for n in job.sizes]
            else:
                memory = [figures[n]["peak"][side] / MIB for n in job.sizes]
            axes[1][column].plot(job.sizes, memory, style, label=label)
        if job.bytes_per_item:
            axes[1][column].axhline(job.bytes_per_item, color="red", linestyle=":",
                                    label=f"target: under {job.bytes_per_item:g}")
            axes[1][column].set_ylabel(f"bytes of peak memory per {singular}\nbeyond a run on {EMPTY} {singular}")
            axes[1][column].legend()
        else:
            axes[1][column].set_ylabel("peak memory (MiB)")
        axes[0][column].set_title(job.name)
        axes[0][column].set_ylabel(f"time per {singular} (ns)")
        axes[1][column].set_xlabel(f"{job.unit} (log scale)")
        for row in (0, 1):
            axes[row][column].set_xscale("log")
            axes[row][column].set_ylim(bottom=0)
            axes[row][column].grid(True, alpha=0.3)
        axes[0][column].legend()
    figure.suptitle(f"time: median of the runs at a size ({LOOKS[0]} to {LOOKS[-1]}, as many as its pairs), "
                    f"bars from the fastest to the slowest; memory: highest peak")
    figure.savefig(svg, metadata={"Date": None})
    print(f"picture: {svg}")


def output_faults(job, items, stdin_path, dirs):
    """What the last runs of a job at one size wrote wrong: the program's output must be
    the baseline's, and the file that a saving job saves must hold the integers typed,
    each followed by a tab."""
    name = f"{job.name}, {items:,} items"
    faults = []
    if not filecmp.cmp(output(dirs["program"], stdin_path), output(dirs["baseline"], stdin_path), shallow=False):
        faults.append(f"{name}: the output differs from the baseline's")
    if job.saves:
        typed = stdin_path.read_bytes().removeprefix(job.head(items).encode()).removesuffix(job.tail.encode())
        for side, path in dirs.items():
            if (path / saved_file(items)).read_bytes() != typed.replace(b" ", b"\t"):
                faults.append(f"{name}: the {side}'s file differs from the integers typed")
    return faults


def judge_in_looks(targets, results, measure_more):
    """The (outcome, text) of each target at the first look where its interval does not
    straddle its bound, or at the last look. results holds each job's first look;
    before each later one, measure_more(job, its undecided targets, rounds) adds to
    them the rounds that bring its undecided targets' pairs to that look."""
    verdicts, pending = {}, list(targets)
    for done, look in zip((0,) + LOOKS, LOOKS):
        if look > LOOKS[0]:
            for job in JOBS:
                job_pending = [target for target in pending if target.job == job]
                if job_pending:
                    measure_more(job, job_pending, look - done)
        for target in pending:
            verdicts[target] = judge(target, results[target.job.name])
        pending = [target for target in pending if verdicts[target][0] == UNDECIDED]
    return verdicts


def judged_inputs(targets, inputs):
    """The inputs of the sizes that some of the targets judge."""
    return {n: path for n, path in inputs.items() if any(n in target.sizes for target in targets)}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("consolemenu", "tokenecho", "consolemenu-baseline", "tokenecho-baseline", "probe", "work", "svg",
                 "table"):
        parser.add_argument(f"--{name}", type=Path, required=True)
    parser.add_argument("--command", help="the command that started the run, for the header of the table",
                        default=shlex.join([sys.executable] + sys.argv))
    args = parser.parse_args()

    work = args.work.resolve()
    dirs = {"program": work / "program", "baseline": work / "baseline"}
    for path in dirs.values():
        path.mkdir(parents=True, exist_ok=True)
    inputs = cached_inputs(work)
    programs = {"consolemenu": (args.consolemenu, args.consolemenu_baseline),
                "tokenecho": (args.tokenecho, args.tokenecho_baseline)}
    sides = {job.name: ((programs[job.program][0].resolve(), dirs["program"]),
                        (programs[job.program][1].resolve(), dirs["baseline"])) for job in JOBS}

    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    load_before, started = load_average(), time.monotonic()
    print(f"load average before: {load_before}; a warm-up and {LOOKS[0]} pairs of runs at each size, "
          f"then up to {LOOKS[-1]} at the sizes of a target still undecided", flush=True)
    faults, results = [], {}
    for job in JOBS:
        results[job.name] = {}
        warm_up(args.probe, sides[job.name], inputs[job.name])
        measure(args.probe, sides[job.name], inputs[job.name], LOOKS[0], results[job.name])
        for n, stdin_path in inputs[job.name].items():
            faults += output_faults(job, n, stdin_path, dirs)
    targets = time_targets()
    verdicts = judge_in_looks(targets, results, lambda job, pending, rounds: measure(
        args.probe, sides[job.name], judged_inputs(pending, inputs[job.name]), rounds, results[job.name]))
    took, load_after = minutes(time.monotonic() - started), load_average()

    found = [verdicts[target] for target in targets] + memory_targets(results)
    counts = {outcome: sum(found_outcome == outcome for found_outcome, _ in found)
              for outcome in (MET, UNDECIDED, MISSED)}
    verdict_lines = ([f"Each interval holds the true centre at {LOOK_LEVEL:.2%}; the looks at "
                      f"{', '.join(map(str, LOOKS))} pairs together at {LEVEL:.0%}."]
                     + [f"{outcome:<9}  {text}" for outcome, text in found]
                     + [f"MISMATCH  {fault}" for fault in faults]
                     + [f"{counts[MET]} met, {counts[UNDECIDED]} undecided, {counts[MISSED]} missed"])
    print(f"load average after: {load_after}; the runs took {took}\n")
    print("\n".join(table(results) + [""] + verdict_lines))
    draw(results, args.svg)
    header = ["# Bench results", "",
              f"- Date: {date}.",
              f"- Machine: {machine()}; each run uses one core.",
              f"- Load average over 1, 5 and 15 minutes: {load_before} before the runs, {load_after} after.",
              f"- Command: `{args.command}`; the runs took {took}, the making of the data aside.", ""]
    args.table.write_text("\n".join(header + table(results) + ["", "```"] + verdict_lines + ["```", ""]))
    print(f"table: {args.table}")
    return 1 if faults or counts[MISSED] else 0


if __name__ == "__main__":
    sys.exit(main())
