#!/usr/bin/env python3
"""The task library's costs as ratios against the baselines measured in the same run.

    bench/tasks/report.py build/release/bench/tasks/bench_tasks [REPETITIONS]

Times: repetitions (default 15) interleaved at random, so a change in the machine's load falls on
both sides of a ratio; the figures are medians of CPU time, and the ratio of the fastest
repetitions is shown beside it (on a shared machine interference only ever adds time). Instructions: one callgrind run per
operation, counting only inside it, over CALLS calls:
    valgrind --tool=callgrind --toggle-collect='*::WholeAwait()' bench_tasks --count WholeAwait CALLS
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import callgrind  # noqa: E402

# (measured, baseline, what the ratio is): the first two are costs against a floor, the last a
# speed-up over the alternative.
PAIRS = [
    ("NestedAwaits", "LazyNestedAwaits", "1000 nested awaits: cost / lazy task"),
    ("WholeAwait", "LazyWholeAwait", "whole await: cost / lazy task"),
    ("ThenOnResolvedTask", "BoostThenOnReadyFuture", "Then on a resolved task: boost / ours"),
]
CALLS = {"NestedAwaits": 200, "LazyNestedAwaits": 200}
DEFAULT_CALLS = 20000


def medians(binary, repetitions):
    names = "|".join("BM_" + name for pair in PAIRS for name in pair[:2])
    out = subprocess.run([binary, f"--benchmark_filter=^({names})$", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    result = {}
    for run in runs:
        entry = result.setdefault(run["run_name"][3:], {"fastest": float("inf")})
        if run.get("aggregate_name") == "median":
            entry.update(run)
        elif run.get("run_type") == "iteration":
            entry["fastest"] = min(entry["fastest"], run["cpu_time"])
    return result


def instructions(binary, name, out_dir):
    calls = CALLS.get(name, DEFAULT_CALLS)
    out = os.path.join(out_dir, "callgrind." + name)
    callgrind.run([binary, "--count", name, str(calls)], out, [f"--toggle-collect=*::{name}()"])
    return callgrind.total(out) / calls


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    run = medians(binary, int(sys.argv[2]) if len(sys.argv) == 3 else 15)
    with tempfile.TemporaryDirectory() as out_dir:
        ir = {name: instructions(binary, name, out_dir) for pair in PAIRS for name in pair[:2]}
    print(f"{'':40} {'ns':>9} {'base ns':>9} {'ratio':>6} {'fastest':>7} {'Ir':>10} {'base Ir':>10} "
          f"{'ratio':>6} {'allocs':>6} {'base':>5}")
    for measured, baseline, meaning in PAIRS:
        m, b = run[measured], run[baseline]
        ratio = m["cpu_time"] / b["cpu_time"]
        fastest_ratio = m["fastest"] / b["fastest"]
        ir_ratio = ir[measured] / ir[baseline]
        if "boost" in baseline.lower():
            ratio, fastest_ratio, ir_ratio = 1 / ratio, 1 / fastest_ratio, 1 / ir_ratio
        print(f"{meaning:40} {m['cpu_time']:>9.1f} {b['cpu_time']:>9.1f} {ratio:>6.2f} {fastest_ratio:>7.2f} "
              f"{ir[measured]:>10.0f} {ir[baseline]:>10.0f} {ir_ratio:>6.2f} "
              f"{m['allocs_per_op']:>6.0f} {b['allocs_per_op']:>5.0f}")


if __name__ == "__main__":
    main()
