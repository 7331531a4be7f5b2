#!/usr/bin/env python3
"""Time and instructions per racing frame for every case of bench_frame, as ratios against the
empty frame loop measured in the same run.

    bench/frame/report.py build/framebench-rel/bench/frame/bench_frame [FRAMES]

Instructions come from one callgrind run per case, counting only inside MeasuredFrame:
    valgrind --tool=callgrind --toggle-collect='MeasuredFrame*' --callgrind-out-file=OUT \\
        bench_frame --frames FRAMES --level CASE
FRAMES (default 1800) covers about one whole race of each level.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import callgrind  # noqa: E402

CASES = ["empty", "1", "2", "3", "1x10", "1+sound"]
FRAME_US = 1e6 / 60


def times(binary, out_dir):
    out = os.path.join(out_dir, "bench.json")
    # Medians of a few repetitions, as the machine is shared.
    subprocess.run([binary, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                    "--benchmark_out_format=json", "--benchmark_out=" + out], check=True)
    with open(out) as f:
        runs = json.load(f)["benchmarks"]
    # Names are BM_Frame/<case>/manual_time_median; times in the benchmark's unit (microseconds).
    return {run["name"].split("/")[1]: run["real_time"] for run in runs
            if run.get("aggregate_name") == "median"}


def instructions(binary, case, frames, out_dir):
    out = os.path.join(out_dir, "callgrind." + case)
    callgrind.run([binary, "--frames", str(frames), "--level", case], out, ["--toggle-collect=MeasuredFrame*"],
                  show_output=True)
    return callgrind.total(out) / frames


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    frames = int(sys.argv[2]) if len(sys.argv) == 3 else 1800
    with tempfile.TemporaryDirectory() as out_dir:
        time = times(binary, out_dir)
        ir = {case: instructions(binary, case, frames, out_dir) for case in CASES}
    print(f"\n{'case':>7} {'us/frame':>10} {'x empty':>9} {'Ir/frame':>12} {'x empty':>9}")
    for case in CASES:
        print(f"{case:>7} {time[case]:>10.2f} {time[case] / time['empty']:>9.1f} "
              f"{ir[case]:>12.0f} {ir[case] / ir['empty']:>9.1f}")
    print(f"\n1x10 against 1: time {time['1x10'] / time['1']:.2f}x, instructions {ir['1x10'] / ir['1']:.2f}x")
    mixing = time['1+sound'] - time['1']
    print(f"1+sound against 1: time {time['1+sound'] / time['1']:.3f}x, instructions "
          f"{ir['1+sound'] / ir['1']:.3f}x; mixing {mixing:.1f} us, {100 * mixing / FRAME_US:.2f} % of a 16.7 ms frame")


if __name__ == "__main__":
    main()
