# SPDX-License-Identifier: GPL-3.0-or-later
"""The second table: how a lock's cost grows with the monitors and their
pixels. Each set-up gets its own Xvfb, one screen that holds its monitors
side by side as RandR monitors, on which the floor client, Stillgate and
i3lock take turns."""

import argparse
import contextlib
import sys

from harness import Session
from lockers import Bench, Floor, Other, Stillgate
from observer import GUARD_MS, Probe
from proc import find_x_server
from report import layout, median_max_text, median_text
from setups import setup_label, xrandr_monitors


def run_setup(setup, args, clock):
    """Runs one set-up; answers (floor, Stillgate, i3lock, monitors)."""
    count, width, height = setup
    with Session(screen=f"{count * width}x{height}x24", xrandr=xrandr_monitors(count, width, height)) as session, \
            contextlib.ExitStack() as stack:
        env = dict(session.env)
        session.run(["xsetroot", "-solid", "#3a5f7f"])
        probe = Probe(args.probe, args.poll_us, env)
        stack.callback(probe.close)
        monitors = probe.monitors()
        if len(monitors) != count:
            raise RuntimeError(f"expected {count} monitors, the server reports {monitors}")
        # The idle CPU is the first table's.
        bench = Bench(session, probe, argparse.Namespace(**{**vars(args), "idle": 0}), clock, find_x_server())
        floor = Floor(bench, args.floor, env)
        stack.callback(floor.stop)
        stillgate = Stillgate(bench, args.stillgate, hot_key=False)
        stack.callback(stillgate.stop)
        lockers = [floor, stillgate, Other(bench, "i3lock", ["i3lock", "-n"])]
        try:
            for run in range(args.size_runs):
                for locker in lockers:
                    locker.run(run == 0)
        except BaseException:
            for locker in lockers:
                with contextlib.suppress(OSError), open(locker.log, errors="replace") as log:
                    sys.stderr.write(f"\n--- {locker.name} log ---\n{log.read()}")
            raise
        return (*lockers, monitors)


def row(setup, floor, stillgate, i3lock):
    """The cells of one set-up's row."""
    count, width, height = setup

    def time(locker, measure):
        measure = f"{locker.prefix} {measure}" if measure in ("covered", "held") else measure
        return median_text(locker.samples.get(measure, []), failures=locker.failures.get(measure, 0))

    def mib(measure):
        return median_text(stillgate.samples.get(measure, []), digits=1)

    return [
        setup_label(setup), f"{count * width * height * 4 / 2 ** 20:.1f}",
        time(floor, "covered"), time(stillgate, "covered"), time(i3lock, "covered"),
        time(floor, "own held"), time(stillgate, "held"), time(i3lock, "held"),
        time(floor, "own free"), time(stillgate, "unlock free"),
        mib("rss unlocked"), mib("rss"),
        median_max_text(stillgate.samples.get("x growth", [])), median_max_text(i3lock.samples.get("x growth", [])),
    ]


HEADER = [
    ["", "picture", ("lock → all covered, ms", 3), ("keyboard held, ms", 3), ("unlock → free", 2),
     ("Stillgate RSS", 2), ("X server growth", 2)],
    ["", "4 B/px", ("", 3), ("", 3), ("ms", 2), ("MiB", 2), ("locked, MiB med/max", 2)],
    ["set-up", "MiB", "floor", "Stillgate", "i3lock", "floor", "Stillgate", "i3lock", "floor", "Stillgate",
     "unlocked", "locked", "Stillgate", "i3lock"],
]


def print_sizes(results, args, elapsed):
    """results: [(setup, floor, stillgate, i3lock, monitors)]."""
    print(f"\nMonitors and sizes: {args.size_runs} runs per row of each, taking turns on one Xvfb per row")
    print("(monitors side by side, RandR monitors); medians from the request.")
    for line in layout(HEADER, [row(setup, floor, stillgate, i3lock)
                                for setup, floor, stillgate, i3lock, _ in results]):
        print(line)
    print()
    for line in (
        "floor: bench/floor.c, resident, told on its stdin: grabs the keyboard, then maps one",
        "override-redirect window with a background pixel per monitor; on the sequence's last",
        "key lets the keyboard go, then destroys them. Its held and free are by its own clock,",
        "at the server's reply: a look from outside is answered only once the server has",
        "painted what the same client maps or uncovers next.",
        "Stillgate: resident, locked over D-Bus, unlocked by its sequence; RSS with its guard,",
        f"just before each lock and {args.settle:g} s into it. i3lock: started; it unlocks only",
        "with its user's password (n/a). X server growth: its RSS while locked minus just before",
        "the lock, median/maximum over the runs (the first lock's included).",
    ):
        print(line)
    seen = []
    for setup, _, stillgate, _, monitors in results:
        shown = stillgate.monitors_shown(monitors)
        if shown != len(monitors):
            seen.append(f"{setup_label(setup)}: Stillgate's own windows fit {shown} of {len(monitors)} monitors")
    for note in seen:
        print(note)
    if not seen:
        print("In every row Stillgate mapped one window of its own fitting each monitor exactly.")
    for setup, *lockers, _ in results:
        for locker in lockers:
            for measure, count in sorted(locker.failures.items()):
                print(f"{setup_label(setup)}, {locker.name}: '{measure}' not seen within "
                      f"{GUARD_MS / 1000:g} s in {count} run(s) (!N)")
            if getattr(locker, "dead", None):
                print(f"{setup_label(setup)}: Stillgate {locker.dead}")
    print(f"(took {elapsed:.0f} s)")
