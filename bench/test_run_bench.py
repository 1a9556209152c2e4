#!/usr/bin/env python3
"""Tests of the bench's verdicts on made-up samples: the interval of a centre and the
outcome it gives against a bound (bench_stats), the looks that take more pairs and the
order of the runs in a pair (run_bench)."""

import random
import sys
import unittest
import unittest.mock
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import bench_stats  # noqa: E402  (found beside this file)
import run_bench  # noqa: E402

MET, UNDECIDED, MISSED = bench_stats.MET, bench_stats.UNDECIDED, bench_stats.MISSED


def made_up_target(bound, strict=False):
    """A target of the first job on the samples kept under "made up" in its figures."""
    return run_bench.Target(run_bench.JOBS[0], (), "made up", bound, strict, lambda figures: figures["made up"])


def noisy(rng, centre):
    """A ratio whose centre is the given one, skewed as times are."""
    return centre * rng.lognormvariate(0, 0.15)


class CentreIntervalTest(unittest.TestCase):
    def test_ranks_of_the_published_critical_values(self):
        # Two-sided critical values T of the signed-rank test, as tables print them
        # (a sum of ranks at most T rejects): the interval runs from the (T+1)-th
        # lowest to the (T+1)-th highest Walsh average.
        tables = {0.95: {8: 3, 10: 8, 12: 13, 15: 25, 16: 29, 20: 52, 25: 89, 30: 137},
                  0.99: {8: 0, 10: 3, 12: 7, 15: 15, 16: 19, 20: 37, 25: 68, 30: 109}}
        rng = random.Random(0)
        for confidence, critical in tables.items():
            for n, t in critical.items():
                with self.subTest(confidence=confidence, n=n):
                    samples = [noisy(rng, 1.0) for _ in range(n)]
                    averages = bench_stats.walsh_averages(samples)
                    low, high = bench_stats.log_centre_interval(samples, confidence)
                    self.assertEqual((averages.index(low) + 1, len(averages) - averages.index(high)), (t + 1, t + 1))

    def test_centre_of_a_few_ratios(self):
        # Walsh averages of logs: ratios 1, 4 and 16 give 1, 2, 4, 4, 8, 16, whose median is 4.
        self.assertAlmostEqual(bench_stats.centre([16.0, 1.0, 4.0]), 4.0)

    def test_too_few_samples_for_the_confidence(self):
        with self.assertRaises(ValueError):
            bench_stats.log_centre_interval([1.0, 2.0, 3.0, 4.0, 5.0], 0.95)

    def test_holds_the_centre_of_a_skewed_distribution(self):
        rng = random.Random(1)
        for n in run_bench.LOOKS:
            with self.subTest(n=n):
                trials = 2000
                held = 0
                for _ in range(trials):
                    samples = [noisy(rng, 1.0) for _ in range(n)]
                    low, high = bench_stats.log_centre_interval(samples, run_bench.LOOK_LEVEL)
                    held += low <= 0.0 <= high
                self.assertGreaterEqual(held / trials, run_bench.LOOK_LEVEL - 0.01)


class VerdictTest(unittest.TestCase):
    def test_outcomes(self):
        # Eight samples at 99% give an interval from the lowest to the highest.
        cases = (
            ("wholly below", [0.61, 0.66, 0.70, 0.72, 0.75, 0.77, 0.78, 0.79], 0.80, False, MET),
            ("wholly above", [0.81, 0.95, 1.02, 1.04, 1.10, 1.20, 1.30, 1.46], 0.80, False, MISSED),
            ("straddling", [0.41, 0.62, 0.66, 0.70, 0.74, 0.78, 0.91, 1.46], 0.80, False, UNDECIDED),
            ("highest at an at-most bound", [0.70, 0.72, 0.74, 0.76, 0.77, 0.78, 0.79, 0.80], 0.80, False, MET),
            ("highest at an under bound", [1.00, 1.05, 1.10, 1.12, 1.15, 1.17, 1.18, 1.20], 1.20, True, UNDECIDED),
            ("lowest at an under bound", [1.20, 1.25, 1.30, 1.32, 1.35, 1.37, 1.38, 1.40], 1.20, True, MISSED),
            ("lowest at an at-most bound", [0.80, 0.82, 0.84, 0.86, 0.88, 0.89, 0.90, 0.92], 0.80, False, UNDECIDED),
        )
        for name, samples, bound, strict, outcome in cases:
            with self.subTest(name):
                found, (low, high) = bench_stats.verdict(samples, bound, 0.99, strict)
                self.assertEqual(found, outcome)
                self.assertAlmostEqual(low, min(samples))
                self.assertAlmostEqual(high, max(samples))


class LooksTest(unittest.TestCase):
    def judged(self, rng, centre, bound):
        """The outcome and the pairs taken for one made-up target whose pairs have that centre."""
        target = made_up_target(bound)
        figures = {"made up": [noisy(rng, centre) for _ in range(run_bench.LOOKS[0])]}
        results = {run_bench.JOBS[0].name: figures}

        def measure_more(job, pending, rounds):
            self.assertEqual((job, pending), (target.job, [target]))
            figures["made up"] += [noisy(rng, centre) for _ in range(rounds)]

        outcome, _ = run_bench.judge_in_looks([target], results, measure_more)[target]
        return outcome, len(figures["made up"])

    def test_far_below_is_met_at_the_first_look(self):
        rng = random.Random(2)
        judged = [self.judged(rng, 0.50, 0.80) for _ in range(500)]
        self.assertEqual({outcome for outcome, _ in judged}, {MET})
        self.assertGreater(sum(pairs == run_bench.LOOKS[0] for _, pairs in judged), 475)

    def test_nearer_takes_more_pairs_at_the_looks(self):
        rng = random.Random(3)
        judged = [self.judged(rng, 0.66, 0.80) for _ in range(500)]
        self.assertEqual({outcome for outcome, _ in judged}, {MET})
        self.assertEqual({pairs for _, pairs in judged}, set(run_bench.LOOKS))

    def test_a_slower_program_is_missed(self):
        rng = random.Random(4)
        outcomes = [self.judged(rng, 1.0, 0.80)[0] for _ in range(500)]
        self.assertNotIn(MET, outcomes)
        self.assertGreater(outcomes.count(MISSED), 495)

    def test_error_rate_over_all_looks(self):
        # A centre right at the bound: any decision is wrong, and all the looks
        # together must make one at most as often as the stated level allows;
        # the others stay undecided after the last look.
        rng = random.Random(5)
        judged = [self.judged(rng, 0.80, 0.80) for _ in range(2000)]
        undecided = [pairs for outcome, pairs in judged if outcome == UNDECIDED]
        self.assertLessEqual(1 - len(undecided) / len(judged), 1 - run_bench.LEVEL)
        self.assertEqual(set(undecided), {run_bench.LOOKS[-1]})


class PairOrderTest(unittest.TestCase):
    def test_the_first_side_alternates_from_round_to_round(self):
        # A program's run takes 1 s and its baseline's 2 s, and each run's peak memory is
        # its number among all runs: a pair or a peak put on the wrong side shows. The
        # second measure, at one size, stands for a later look.
        calls = []

        def run_once(probe, program, stdin_path, cwd):
            calls.append((program, stdin_path))
            return (1.0 if program == "program" else 2.0), len(calls)

        sides = (("program", "program dir"), ("baseline", "baseline dir"))
        inputs = {10: "small", 100: "large"}
        figures = {}
        with unittest.mock.patch.object(run_bench, "run_once", run_once):
            run_bench.measure("probe", sides, inputs, 3, figures)
            run_bench.measure("probe", sides, {100: "large"}, 1, figures)
        firsts = {path: [program for program, called in calls[::2] if called == path] for path in inputs.values()}
        self.assertEqual(firsts, {"small": ["program", "baseline", "program"],
                                  "large": ["program", "baseline", "program", "baseline"]})
        self.assertEqual(figures[10], {"pairs": [(1.0, 2.0)] * 3, "peak": [9, 10]})
        self.assertEqual(figures[100], {"pairs": [(1.0, 2.0)] * 4, "peak": [14, 13]})


if __name__ == "__main__":
    unittest.main()
