"""Instruction counts from callgrind, shared by the benchmark reports."""
import subprocess


def run(command, out, options=(), check=True, show_output=False):
    """Runs command under callgrind, its counters written to out. Valgrind's own lines are dropped,
    and what the command prints unless show_output."""
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, *options, *command],
                   check=check, stdout=None if show_output else subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def total(dump):
    """The instructions counted in a dump."""
    with open(dump) as f:
        for line in f:
            if line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError("no summary in " + dump)
