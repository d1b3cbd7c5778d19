# SPDX-License-Identifier: GPL-3.0-or-later
"""While locked the lock window moves only over the circuit window, so no
wiggle or shake ever shows what lies behind the lock screen."""

import time
import unittest

from harness import FIRST_RUN_SETTINGS, Session
from test_unlock import PASSWORD, click, show_field

# How long a wrong move would take to show: longer than a nudge or a shake.
WATCH = 0.6


def left_its_place(session, window):
    """True if the window stood anywhere but the top-left corner at any look
    during the watch."""
    deadline = time.monotonic() + WATCH
    while time.monotonic() < deadline:
        x, y, _, _ = session.window_geometry(window)
        if (x, y) != (0, 0):
            return True
    return False


class Uncovering(unittest.TestCase):
    def test_a_key_early_in_a_lock_does_not_nudge_the_window(self):
        # The unlock transition's nudge with a strength far beyond the screen.
        with Session() as session:
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, closeAnimation=1, wiggleStrength=3000))
            session.start_program()
            (window,) = session.lock()
            session.xdotool("key", "x")
            self.assertFalse(left_its_place(session, window))

    def test_a_wrong_typed_password_does_not_shake_the_window_over_the_desktop(self):
        with Session() as session:
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, closeAnimation=0))
            session.start_program()
            (window,) = session.lock()
            # A typed password is taken only once the lock is down; the click
            # that the lock-down makes is then out of the way of ours.
            session.wait_for_fade_in([window])
            click(session, *show_field(session))
            session.xdotool("type", "wrong")
            session.xdotool("key", "Return")
            self.assertFalse(left_its_place(session, window))
            session.assert_running()


if __name__ == "__main__":
    unittest.main()
