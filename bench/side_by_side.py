#!/usr/bin/env python3
"""Runs commands side by side, RUNS rounds, turning their order round by
round so that a busy moment of the machine does not fall on one side only,
and prints each command's median wall time and median processor time (user
and system, its child processes included), in milliseconds:

    LABEL WALL_MS CPU_MS

Each command is one argument, split as a shell splits words; its output is
thrown away. A command that fails ends the benchmark with its message.

Usage: side_by_side.py RUNS LABEL=COMMAND [LABEL=COMMAND ...]
"""

import os
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv):
    start = time.perf_counter_ns()
    child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    errors = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter_ns() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("side_by_side.py: %s failed (%d): %s" % (argv[0], child.returncode,
                                                          errors.decode(errors="replace")))
    return wall / 1e6, (usage.ru_utime + usage.ru_stime) * 1e3


def main(runs, commands):
    times = {label: ([], []) for label, _ in commands}
    for round_ in range(runs):
        order = commands if round_ % 2 == 0 else list(reversed(commands))
        for label, argv in order:
            wall, cpu = run_once(argv)
            times[label][0].append(wall)
            times[label][1].append(cpu)
    for label, _ in commands:
        walls, cpus = times[label]
        print("%s %.2f %.2f" % (label, statistics.median(walls), statistics.median(cpus)))


if __name__ == "__main__":
    if len(sys.argv) < 3 or not sys.argv[1].isdigit():
        sys.exit(__doc__)
    main(int(sys.argv[1]), [(a.split("=", 1)[0], shlex.split(a.split("=", 1)[1])) for a in sys.argv[2:]])
