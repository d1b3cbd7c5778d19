# SPDX-License-Identifier: GPL-3.0-or-later
"""What a lock and an unlock ask of the X server, counted from outside by
the server's RECORD extension (request_probe): each lock window is raised
once and sent whole once, none is unmapped twice or painted while it is
down, no opacity is set where nothing shows one, and the guard looks at
the stacking order once for all the changes it has heard of, not once for
each."""

import collections
import contextlib
import os
import subprocess
import unittest

from harness import FIRST_RUN_SETTINGS, HANG_GUARD, Session, read_line, stop_process, wait_for
from test_guard import OtherClient

REQUEST_PROBE = os.environ["REQUEST_PROBE"]

PASSWORD = "q7wz"
KEY_DELAY_MS = "50"
MONITORS = 4
WIDTH, HEIGHT = 800, 600
# The raises of another client that the guard hears of in one go.
STORM = 100


def monitors():
    return [
        ["--setmonitor", f"M{i}", f"{WIDTH}/200x{HEIGHT}/150+{i * WIDTH}+0", "screen" if i == 0 else "none"]
        for i in range(MONITORS)
    ]


class RequestProbe:
    """The probe, recording the requests of every other client."""

    def __init__(self, session):
        # Unbuffered, so that a line read leaves the next in the pipe, where
        # the hang guard of read_line sees it.
        self.process = subprocess.Popen(
            [REQUEST_PROBE], env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        first = self._line("the request probe").split()
        if first[:1] != ["recording"]:
            raise AssertionError(f"the request probe did not record: {first}")
        self.mask = int(first[1], 16)

    def _ask(self, line):
        self.process.stdin.write(line.encode() + b"\n")

    def _line(self, what):
        return read_line(self.process.stdout, what).decode()

    def report(self):
        """{client base: {kind: count}} since the last report."""
        self._ask("report")
        counts = collections.defaultdict(collections.Counter)
        while (line := self._line("the request report").strip()) != "end":
            base, kind, count = line.split()
            counts[int(base, 16)][kind] = int(count)
        return counts

    def storm(self, window):
        self._ask(f"storm {STORM} {window}")
        answer = self._line("the storm").strip()
        if answer != "stormed":
            raise AssertionError(f"the guard did not take the probe's child out of the lock window: {answer}")

    def base(self, window):
        return window & ~self.mask

    def close(self):
        self.process.stdin.close()
        self.process.stdout.close()
        try:
            self.process.wait(HANG_GUARD)
        except subprocess.TimeoutExpired:
            stop_process(self.process)


@contextlib.contextmanager
def recorded_session(compositor=False):
    """A session with four monitors, a stored password and the program
    started (after the compositing manager, when asked for), that has
    locked and unlocked once; and the probe, recording."""
    with Session(screen=f"{WIDTH * MONITORS}x{HEIGHT}x24", xrandr=monitors()) as session:
        session.write_password(PASSWORD)
        session.write_settings(FIRST_RUN_SETTINGS)
        if compositor:
            session._spawn(["xcompmgr"], "xcompmgr.log")
            # It claims the compositing by owning a selection, after its window is made.
            other = OtherClient(session.env)
            try:
                wait_for(lambda: other.selection_owner("_NET_WM_CM_S0") != 0, "the compositing manager")
            finally:
                other.close()
        session.start_program()
        probe = RequestProbe(session)
        try:
            # The first lock makes what every later one finds made.
            lock(session, probe)
            unlock(session)
            yield session, probe
        finally:
            probe.close()


def unlock(session):
    session.xdotool("type", "--delay", KEY_DELAY_MS, PASSWORD)
    wait_for(session.unlocked, "the screen to be free and the grabs let go")


def guard_window(session):
    found = session.find_windows("stillgate-guard")
    if not found:
        raise AssertionError("no window of the guard")
    return found[0]


def painted(session):
    """The monitors that show more than one colour along their middle row:
    Qt has painted them, where the server's fill alone would show the
    background pixel's one colour."""
    width, _, data = session.screenshot()
    row = HEIGHT // 2
    shown = []
    for monitor in range(MONITORS):
        start = 3 * (row * width + monitor * WIDTH)
        line = data[start:start + 3 * WIDTH]
        if len({line[i:i + 3] for i in range(0, len(line), 3)}) > 2:
            shown.append(monitor)
    return shown


def lock(session, probe):
    """Locks; answers the lock windows once they alone cover the monitors
    (the guard covers what they leave bare for a while) and have faded in."""
    session.lock()
    guard = probe.base(guard_window(session))

    def ours():
        covering = session.covering_windows()
        return covering if covering and all(probe.base(w) != guard for w in covering) else None

    covering = wait_for(ours, lambda: f"the lock windows to cover the monitors: {session.viewable_windows()}")
    session.wait_for_fade_in(covering)
    return covering


class Requests(unittest.TestCase):
    def test_a_lock_raises_and_sends_each_window_once_and_an_unlock_takes_each_down_once(self):
        with recorded_session() as (session, probe):
            probe.report()
            covering = lock(session, probe)
            ours = probe.base(next(iter(covering)))
            # Every monitor shows its picture again, painted anew.
            wait_for(lambda: len(painted(session)) == MONITORS,
                     lambda: f"every monitor to be painted; painted: {painted(session)}")
            locked = probe.report()[ours]
            self.assertEqual(len(covering), MONITORS)
            # One raise for each window, whatever the number of monitors,
            # and each sent whole once, at its map; the lock window (on the
            # first monitor) is sent again as its views change.
            self.assertLessEqual(locked["restack"], MONITORS, locked)
            # A raise moves no window: Qt is not made to ask where it is.
            self.assertLess(locked["TranslateCoordinates"], MONITORS, locked)
            further = [w for w in covering if session.window_geometry(w)[0] != 0]
            self.assertEqual(len(further), MONITORS - 1, covering)
            for window in further:
                self.assertEqual(locked[f"shm-put-whole@{window:08x}"], 1, (window, locked))
            # Nothing composites: an opacity would show nothing.
            for kind in ("opacity-set", "opacity-get", "opacity-delete"):
                self.assertEqual(locked[kind], 0, (kind, locked))

            # Counted from the last key on: the keys before it show nothing,
            # and a clock that turns its minute while they are typed is no
            # part of the unlock.
            session.xdotool("type", "--delay", KEY_DELAY_MS, PASSWORD[:-1])
            probe.report()
            session.xdotool("type", PASSWORD[-1])
            wait_for(session.unlocked, "the screen to be free and the grabs let go")
            freed = probe.report()[ours]
            self.assertLessEqual(freed["UnmapWindow"], MONITORS, freed)
            for kind in ("MIT-SHM.3", "PutImage"):
                self.assertEqual(freed[kind], 0, (kind, freed))

    def test_the_lock_fades_in_where_a_compositing_manager_shows_it(self):
        with recorded_session(compositor=True) as (session, probe):
            probe.report()
            covering = lock(session, probe)
            locked = probe.report()[probe.base(next(iter(covering)))]
            self.assertGreater(locked["opacity-set"], 1, locked)
            unlock(session)

    def test_the_guard_looks_at_the_stack_once_for_all_the_raises_it_has_heard_of(self):
        with recorded_session() as (session, probe):
            covering = lock(session, probe)
            guard = probe.base(guard_window(session))
            probe.report()
            probe.storm(next(iter(covering)))
            looks = probe.report()[guard]["tree-of-root"]
            # Each raise is a change of the stack that the guard hears of;
            # it reads what has come before it looks.
            self.assertGreater(looks, 0)
            self.assertLess(looks, STORM // 4, looks)
            unlock(session)


if __name__ == "__main__":
    unittest.main()
