#!/usr/bin/env python3
"""CPU per rendered frame in a window for both painters, main thread and whole process, as
ratios: each painter's racing frame against its own empty window, and the GL painter against
SDL's renderer, all measured in the same run.

    bench/window/report.py build/release/bench/window/bench_window

Needs a display; without DISPLAY it runs the bench under xvfb-run.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as out_dir:
        out = os.path.join(out_dir, "window.json")
        command = [binary, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                   "--benchmark_out_format=json", "--benchmark_out=" + out]
        if not os.environ.get("DISPLAY"):
            if not shutil.which("xvfb-run"):
                sys.exit("no display and no xvfb-run")
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
        subprocess.run(command, check=True)
        with open(out) as f:
            runs = json.load(f)["benchmarks"]
    # Names are BM_WindowFrame/<painter>/<case>/manual_time_median.
    figures = {}
    for run in runs:
        if run.get("aggregate_name") == "median":
            _, painter, case = run["name"].split("/")[:3]
            figures[(painter, case)] = (run["main_ms"], run["process_ms"])
    print(f"\n{'painter':>8} {'case':>6} {'main ms':>9} {'x empty':>8} {'process ms':>11} {'x empty':>8}")
    for painter in ("sdl", "gl"):
        empty_main, empty_process = figures[(painter, "empty")]
        for case in ("empty", "1"):
            main_ms, process_ms = figures[(painter, case)]
            print(f"{painter:>8} {case:>6} {main_ms:>9.3f} {main_ms / empty_main:>8.2f} "
                  f"{process_ms:>11.3f} {process_ms / empty_process:>8.2f}")
    gl_main, gl_process = figures[("gl", "1")]
    sdl_main, sdl_process = figures[("sdl", "1")]
    print(f"\nracing frame, GL against SDL's renderer: main thread {gl_main / sdl_main:.2f}x, "
          f"whole process {gl_process / sdl_process:.2f}x")


if __name__ == "__main__":
    main()
