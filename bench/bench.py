# SPDX-License-Identifier: GPL-3.0-or-later
"""Lock and unlock latency, memory and idle CPU of Stillgate beside other
X11 screen lockers, each table on its own private X server.

Started by bench/run, which installs and builds first. Everything is
observed from outside by bench/probe.c; this script sends the D-Bus
request, reads /proc and prints the tables. It prints figures and asserts
nothing about them.

The first table sets Stillgate beside i3lock, xsecurelock and slock on two
small monitors; the second (bench/sizes.py) beside the floor client and
i3lock over more monitors and larger ones.
"""

import argparse
import contextlib
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))


def parse_arguments():
    from setups import SETUPS, parse_setups

    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stillgate", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--runs", type=int, default=20,
                        help="runs per locker in the first table, 0 to leave it out (default 20)")
    parser.add_argument("--size-runs", type=int, default=10,
                        help="runs per locker and row in the monitors-and-sizes table, 0 to leave it out "
                             "(default 10)")
    parser.add_argument("--sizes", type=parse_setups, default=parse_setups(SETUPS),
                        help=f"its rows, as monitors x width x height (default {SETUPS})")
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds after a lock before memory and CPU are read (default 0.5)")
    parser.add_argument("--idle", type=float, default=10,
                        help="seconds of idle-locked CPU accounting, in each locker's first run (default 10)")
    parser.add_argument("--poll-us", type=int, default=100,
                        help="pause of the probe between two looks, in microseconds (default 100)")
    parser.add_argument("--picture", action="store_true",
                        help="Stillgate shows a 3840 x 2160 picture behind the lock on both monitors "
                             "(first table)")
    arguments = parser.parse_args()
    if arguments.runs < 0 or arguments.size_runs < 0:
        parser.error("--runs and --size-runs must not be negative")
    if not arguments.runs and not arguments.size_runs:
        parser.error("--runs and --size-runs are both 0: nothing to run")
    # Without its images and hook scripts beside it (the build's
    # stillgate_resources) Stillgate's lock would not be a user's.
    share = os.path.join(os.path.dirname(os.path.abspath(arguments.stillgate)), "..", "share", "stillgate")
    if not os.path.isfile(os.path.join(share, "scripts", "Mail")):
        parser.error(f"no resources in {os.path.normpath(share)}: build the stillgate_resources target")
    return arguments


sys.path.insert(0, HERE)
ARGS = parse_arguments()
os.environ["STILLGATE"] = ARGS.stillgate
# The harness wants its grab probe named; the benchmark has its own probe.
os.environ.setdefault("GRAB_PROBE", ARGS.probe)

from harness import TWO_MONITORS, Session  # noqa: E402
from lockers import Bench, Other, Stillgate, slock_argv  # noqa: E402
from main_table import print_table  # noqa: E402
from observer import Probe  # noqa: E402
from proc import TreeClock, find_x_server, perf_works  # noqa: E402
from sizes import print_sizes, run_setup  # noqa: E402


def progress(text):
    if sys.stderr.isatty():
        print(f"\r{text}\033[K", end="", file=sys.stderr, flush=True)


def run_main_table(clock, scratch):
    started = time.monotonic()
    slock, slock_note = slock_argv(scratch)
    with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session, contextlib.ExitStack() as stack:
        env = dict(session.env)
        # With Composite present xsecurelock draws into the composite
        # overlay window, which no other client can see in the window
        # tree; a plain override-redirect window makes it measurable.
        env["XSECURELOCK_NO_COMPOSITE"] = "1"
        # A fresh server's first paint of a screen costs a framebuffer's
        # worth of work that no real desktop makes a locker pay.
        session.run(["xsetroot", "-solid", "#3a5f7f"])
        probe = Probe(ARGS.probe, ARGS.poll_us, env)
        stack.callback(probe.close)
        monitors = probe.monitors()
        if len(monitors) != 2:
            raise RuntimeError(f"expected two monitors, the server reports {monitors}")
        bench = Bench(session, probe, ARGS, clock, find_x_server())
        stillgate = Stillgate(bench, ARGS.stillgate, picture=ARGS.picture)
        stack.callback(stillgate.stop)
        lockers = [
            stillgate,
            Other(bench, "i3lock", ["i3lock", "-n"]),
            Other(bench, "xsecurelock", ["xsecurelock"],
                  "xsecurelock: XSECURELOCK_NO_COMPOSITE=1; figures include its helper processes"),
            Other(bench, "slock", slock, slock_note),
        ]
        try:
            for run in range(ARGS.runs):
                progress(f"two monitors: run {run + 1}/{ARGS.runs}")
                for locker in lockers:
                    locker.run(run == 0)
            stillgate.run_crash()
        except BaseException:
            for locker in lockers:
                with contextlib.suppress(OSError), open(locker.log, errors="replace") as log:
                    sys.stderr.write(f"\n--- {locker.name} log ---\n{log.read()}")
            raise
        progress("")
        print_table(bench, lockers, monitors, ARGS, time.monotonic() - started)
        if stillgate.dead:
            sys.stderr.write(stillgate.read_log())


def run_sizes(clock):
    started = time.monotonic()
    results = []
    for setup in ARGS.sizes:
        progress(f"monitors and sizes: {setup[0]} x {setup[1]}x{setup[2]}")
        results.append((setup, *run_setup(setup, ARGS, clock)))
    progress("")
    print_sizes(results, ARGS, time.monotonic() - started)


def main():
    scratch = tempfile.mkdtemp(prefix="stillgate-bench-")
    clock = TreeClock(perf_works())
    try:
        if ARGS.runs:
            run_main_table(clock, scratch)
        if ARGS.size_runs:
            run_sizes(clock)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
