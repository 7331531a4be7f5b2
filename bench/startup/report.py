#!/usr/bin/env python3
"""Instructions of a headless start of the game to its first racing frame, against a start of
the same binary that exits at once (printing its usage), both counted in the same run.

    bench/startup/report.py build/release/app/carvella

The start runs `carvella --headless --autoplay` on an empty data directory under callgrind,
which dumps its counters when the race starts (before PlayerController::StartMovement): the
first dump holds everything from the process's first instruction, the dynamic loader included.
The loader's and the scene loads' shares are read from the same dump.
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import callgrind  # noqa: E402

# Game time enough for the autopilot's double tap and the intro before the race.
SECONDS = "4"


def inclusive(dump, pattern):
    """The largest inclusive count of a function whose name matches pattern."""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", dump],
                          check=True, capture_output=True, text=True).stdout
    best = 0
    for line in text.splitlines():
        match = re.match(r"\s*([\d,]+) \(", line)
        if match and re.search(pattern, line):
            best = max(best, int(match.group(1).replace(",", "")))
    return best


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        os.mkdir(data)
        start = os.path.join(work, "start.out")
        callgrind.run([binary, "--headless", "--autoplay", "--data-dir", data, "--seconds", SECONDS], start,
                      ["--dump-before=PlayerController::StartMovement*"], check=False)
        first = start + ".1"
        if not os.path.exists(first):
            sys.exit("the race did not start within %s s of game time" % SECONDS)
        usage = os.path.join(work, "usage.out")
        callgrind.run([binary, "--help"], usage, check=False)
        to_race, baseline = callgrind.total(first), callgrind.total(usage)
        loader = inclusive(first, r":_dl_start ")
        scenes = inclusive(first, r"Engine::CompleteSceneLoad\(\)")
        parsing = inclusive(first, r"SceneLoader::ReadDocument\(")
    print(f"{'':<34}{'Ir':>14}{'x usage':>9}")
    print(f"{'start to the first racing frame':<34}{to_race:>14,}{to_race / baseline:>9.2f}")
    print(f"{'  of it the dynamic loader':<34}{loader:>14,}{loader / baseline:>9.2f}")
    print(f"{'  of it scene loads':<34}{scenes:>14,}{scenes / baseline:>9.2f}")
    print(f"{'    of those, JSON files read':<34}{parsing:>14,}{parsing / baseline:>9.2f}")
    print(f"{'baseline: start printing usage':<34}{baseline:>14,}{1:>9.2f}")


if __name__ == "__main__":
    main()
