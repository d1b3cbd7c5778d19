# SPDX-License-Identifier: GPL-3.0-or-later
"""A monitor that the lock windows leave bare is covered by the guard: the
guard judges from the X server's own geometry whether every pixel of every
monitor lies under a lock window, and covers any gap with an opaque window
of its own. The gaps here come from another client that moves, resizes or
unmaps a lock window while the program is too busy to put it back."""

import unittest

from desktop import GAP_NAME, prepared_session, unlock, where_the_desktop_shows
from harness import TWO_MONITORS, wait_for
from test_screen_changes import busy

LOGGED = "part of the monitors was not under the lock screen"
# What another client does to the first monitor's lock window: xdotool's
# command and its arguments after the window.
TAMPERINGS = [
    ("unmap", "windowunmap", []),
    ("move", "windowmove", ["300", "200"]),
    ("resize", "windowsize", ["10", "10"]),
]


class Gaps(unittest.TestCase):
    def test_what_the_lock_windows_leave_bare_the_guard_covers(self):
        for action, command, arguments in TAMPERINGS:
            with self.subTest(action), prepared_session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
                covering = session.lock()
                (window,) = [w for w in covering if session.window_geometry(w) == (0, 0, 1024, 768)]
                with busy(session):
                    session.xdotool(command, str(window), *arguments)
                    wait_for(lambda: where_the_desktop_shows(session) == [], "no desktop showing")
                    gaps = session.find_windows(GAP_NAME)
                    self.assertTrue(gaps, "no window of the guard over the gap")
                    for gap in gaps:
                        x, y, w, h = session.window_geometry(gap)
                        self.assertTrue(0 <= x and x + w <= 1024 and 0 <= y and y + h <= 768,
                                        f"a gap window at {(x, y, w, h)}, beyond the bare monitor")
                    self.assertIn(LOGGED, session.log())
                    self.assertEqual((session.grab_state("keyboard"), session.grab_state("pointer")),
                                     ("held", "held"))
                # The program puts its window back, and the guard's gives way.
                wait_for(lambda: session.find_windows(GAP_NAME) == [], "the guard's gap windows gone")
                self.assertEqual(where_the_desktop_shows(session), [])
                self.assertEqual(session.window_geometry(window), (0, 0, 1024, 768))
                unlock(session)


if __name__ == "__main__":
    unittest.main()
