# SPDX-License-Identifier: GPL-3.0-or-later
"""The time from a lock request to every output showing the lock screen, on
a headless sway with the session-lock protocol and two outputs: Stillgate
beside Debian's swaylock, which speaks the same protocol.

Started by bench/run where a sway with the protocol is there
(STILLGATE_SWAY_PREFIX, as for the tests). Each output is looked at with
grim until it shows the locker's screen; the figure is a median and
asserts nothing.
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

# swaylock's screen, a colour that neither the desktop nor sway shows.
SWAYLOCK_COLOUR = (0x33, 0x99, 0x66)
SEQUENCE = "abc"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stillgate", required=True)
    parser.add_argument("--runs", type=int, default=10, help="runs per locker (default 10)")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    return arguments


ARGS = parse_arguments()
os.environ["STILLGATE"] = ARGS.stillgate
# The harness wants its grab probe named; nothing here grabs.
os.environ.setdefault("GRAB_PROBE", "/bin/true")

from harness import FIRST_RUN_SETTINGS, wait_for  # noqa: E402
from test_wayland import desktop_shows, lock_screen_shows  # noqa: E402
from wayland_session import WaylandSession  # noqa: E402


def all_of(colour, shot):
    _, _, pixels = shot
    return pixels == bytes(colour) * (len(pixels) // 3)


# How long each look at one output took, for the figures' resolution.
LOOKS = []


def look(session, output, shows):
    before = time.monotonic()
    shown = shows(session.screenshot(output))
    LOOKS.append(time.monotonic() - before)
    return shown


def time_to_cover(session, start, shows):
    """Seconds from `start` until every output's screenshot passes `shows`."""
    pending = set(session.outputs())
    while pending:
        pending = {output for output in pending if not look(session, output, shows)}
    return time.monotonic() - start


def stillgate_runs():
    times = []
    with WaylandSession() as session:
        session.write_password(SEQUENCE)
        session.write_settings(dict(FIRST_RUN_SETTINGS))
        session.start_program()
        for _ in range(ARGS.runs):
            start = time.monotonic()
            session.set_property("lock", "i", "1")
            times.append(time_to_cover(session, start, lock_screen_shows))
            wait_for(lambda: session.get_property("Locked") == "b true", "Locked")
            # An attempt of keys ends after a second without one.
            time.sleep(1.2)
            session.type(SEQUENCE)
            for output in session.outputs():
                wait_for(lambda: desktop_shows(session.screenshot(output)), "the desktop")
    return times


def swaylock_runs():
    # A killed swaylock leaves its session locked: a new session each run.
    times = []
    colour = "%02x%02x%02x" % SWAYLOCK_COLOUR
    for _ in range(ARGS.runs):
        with WaylandSession() as session:
            start = time.monotonic()
            session._spawn(["swaylock", "-c", colour], "swaylock.log")
            times.append(time_to_cover(session, start, lambda shot: all_of(SWAYLOCK_COLOUR, shot)))
    return times


def main():
    rows = [("Stillgate (resident, D-Bus)", stillgate_runs()), ("swaylock (started)", swaylock_runs())]
    print(f"\nWayland: headless sway, two 640x480 outputs, {ARGS.runs} runs each")
    print("lock request to every output showing the lock screen (grim), median and range in ms")
    for name, times in rows:
        ms = [1000 * t for t in times]
        print(f"  {name:30} {statistics.median(ms):7.1f}   ({min(ms):.1f} to {max(ms):.1f})")
    print(f"Each look is a grim screenshot of one output, {1000 * statistics.median(LOOKS):.0f} ms each (median): "
          "the figures are as coarse as that, for both lockers alike.")


if __name__ == "__main__":
    main()
