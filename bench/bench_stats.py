"""The bench's statistics: the centre of some samples (the Hodges-Lehmann estimate on a log
scale), its signed-rank interval, and the verdict of that interval against a bound."""

import functools
import math
import statistics

MET, UNDECIDED, MISSED = "met", "undecided", "missed"


def walsh_averages(samples):
    """The average of the logarithms of every two samples, each sample with itself too, in order."""
    logs = [math.log(sample) for sample in samples]
    return sorted((a + b) / 2 for i, a in enumerate(logs) for b in logs[i:])


@functools.cache
def signed_rank_counts(n):
    """counts[w]: how many of the 2 ** n ways of signing the ranks 1 to n have a sum
    of positive ranks w, the chance of w for samples spread evenly about their centre."""
    counts = [1]
    for rank in range(1, n + 1):
        counts = [(counts[w] if w < len(counts) else 0) + (counts[w - rank] if w >= rank else 0)
                  for w in range(len(counts) + rank)]
    return tuple(counts)


def centre(samples):
    """The samples' centre on a ratio's scale: the median of their Walsh averages."""
    return math.exp(statistics.median(walsh_averages(samples)))


def log_centre_interval(samples, confidence):
    """The k-th lowest and k-th highest Walsh average, with k the largest for which
    the true centre of the samples' logarithms lies between them with at least that
    confidence when those spread evenly about it, whatever their spread: the centre
    lies below the k-th lowest average only if fewer than k averages fall below it,
    and their count is then a sum of ranks, with the chances of signed_rank_counts."""
    n, averages = len(samples), walsh_averages(samples)
    counts, k, tail = signed_rank_counts(n), 0, 0
    while 2 * (tail + counts[k]) <= (1 - confidence) * 2 ** n:
        tail += counts[k]
        k += 1
    if k == 0:
        raise ValueError(f"{n} samples give no interval at {confidence:.2%}")
    return averages[k - 1], averages[-k]


def verdict(samples, bound, confidence, strict=False):
    """MET when the interval of the samples' centre lies wholly within the target, at
    most bound (under it, if strict), MISSED when it lies wholly beyond, UNDECIDED
    when it straddles the bound; with the interval. It compares logarithms, so that a
    sample equal to the bound stays equal to it."""
    low, high = log_centre_interval(samples, confidence)
    bound = math.log(bound)
    if high < bound or (high == bound and not strict):
        outcome = MET
    elif low > bound or (low == bound and strict):
        outcome = MISSED
    else:
        outcome = UNDECIDED
    return outcome, (math.exp(low), math.exp(high))
