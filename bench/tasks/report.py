#!/usr/bin/env python3
"""The task library's costs as ratios against the baselines measured in the same run.

    bench/tasks/report.py build/release/bench/tasks/bench_tasks [REPETITIONS]

Repetitions (default 15) are interleaved at random, so a change in the machine's load falls on
both sides of a ratio; the figures are medians of CPU time.
"""
import json
import subprocess
import sys

# (measured, baseline, what the ratio is): the first two are costs against a floor, the last a
# speed-up over the alternative.
PAIRS = [
    ("BM_NestedAwaits", "BM_Baseline_LazyNestedAwaits", "1000 nested awaits: cost / lazy task"),
    ("BM_WholeAwait", "BM_Baseline_LazyWholeAwait", "whole await: cost / lazy task"),
    ("BM_ThenOnResolvedTask", "BM_Baseline_BoostThenOnReadyFuture", "Then on a resolved task: boost / ours"),
]


def medians(binary, repetitions):
    names = "|".join(name for pair in PAIRS for name in pair[:2])
    out = subprocess.run([binary, f"--benchmark_filter=^({names})$", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    return {run["run_name"]: run for run in runs if run.get("aggregate_name") == "median"}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    run = medians(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 15)
    print(f"{'':48} {'ns':>10} {'baseline ns':>12} {'ratio':>7} {'allocs':>7} {'baseline':>9}")
    for measured, baseline, meaning in PAIRS:
        m, b = run[measured], run[baseline]
        ratio = m["cpu_time"] / b["cpu_time"]
        if "boost" in baseline.lower():
            ratio = 1 / ratio
        print(f"{meaning:48} {m['cpu_time']:>10.1f} {b['cpu_time']:>12.1f} {ratio:>7.2f} "
              f"{m['allocs_per_op']:>7.0f} {b['allocs_per_op']:>9.0f}")


if __name__ == "__main__":
    main()
