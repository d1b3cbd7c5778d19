# SPDX-License-Identifier: GPL-3.0-or-later
"""The lock on a desktop that works against it: keyboard options that break
grabs, a standard error nobody reads, another program holding the keyboard."""

import os
import subprocess
import time
import unittest

from harness import FIRST_RUN_SETTINGS, STILLGATE, Session, stop_process, wait_for

BREAKABLE = "The keyboard option grab:break_actions is on: the lock can be broken from the keyboard."
REFUSED = "Error.  Make sure you have a valid combination of options."

# The notice's band at the foot of a 1280x800 lock screen, with a margin.
BAND = (300, 690, 980, 770)


def band(shot):
    """The pixels of BAND, row by row, from a session.screenshot()."""
    width, _, pixels = shot
    left, top, right, bottom = BAND
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def settled_band(session):
    """The band once two screenshots in a row agree: nothing is still being painted."""
    last = [None]

    def same_twice():
        now = band(session.screenshot())
        agreed, last[0] = now == last[0], now
        return now if agreed else None

    return wait_for(same_twice, "the lock screen to settle")


class BreakableGrabs(unittest.TestCase):
    def test_an_option_set_before_the_start_is_told_at_once(self):
        with Session() as session:
            session.write_password("abc")
            session.run(["setxkbmap", "-option", "grab:break_actions"])
            session.start_program()
            # Written before the program takes its bus name.
            self.assertIn(BREAKABLE, session.log())

    def test_an_option_set_later_is_told_at_the_next_lock(self):
        with Session() as session:
            session.write_password("abc")
            session.start_program()
            self.assertNotIn(BREAKABLE, session.log())
            session.run(["setxkbmap", "-option", "grab:break_actions"])
            session.lock()
            wait_for(lambda: BREAKABLE in session.log(), "the warning of the lock")
            self.assertEqual(session.log().count(BREAKABLE), 1)


class ClosedStandardError(unittest.TestCase):
    def test_log_lines_to_a_reader_that_has_gone_leave_the_lock_running(self):
        with Session() as session:
            session.write_password("abc")
            session.write_settings(dict(FIRST_RUN_SETTINGS, showShutDown=True, timeout=False))
            # The mail script fails at every lock and again every few seconds
            # while locked; each failure is a log line.
            marks = os.path.join(session.root, "mail-runs")
            session.write_user_script("Mail", f"echo ran >> '{marks}'\nexit 3\n")

            # Standard output and error: a pipe whose reader has gone, as
            # after the terminal that started us was closed.
            read_end, write_end = os.pipe()
            os.close(read_end)
            try:
                session.program = subprocess.Popen(
                    [STILLGATE], env=session.env, stdin=subprocess.DEVNULL,
                    stdout=write_end, stderr=write_end,
                )
            finally:
                os.close(write_end)
            program = session.program

            def alive():
                code = program.poll()
                if code is not None:
                    raise AssertionError(f"the program exited with status {code}")
                return True

            try:
                wait_for(
                    lambda: alive() and session.session_bus.name_has_owner("org.stillgate.Stillgate"),
                    "the program's bus name",
                )
                session.set_property("lock", "i", "1")
                covering = wait_for(lambda: alive() and session.covering_windows(), "the lock screen")
                wait_for(lambda: alive() and session.grab_state("keyboard") == "held", "the keyboard grab")

                def runs():
                    alive()
                    if not os.path.exists(marks):
                        return 0
                    with open(marks) as file:
                        return len(file.readlines())

                # Once the second run has begun, the first one's line was written.
                wait_for(lambda: runs() >= 2, "a second run of the mail script")
                alive()
                self.assertEqual(session.covering_windows(), covering)
                self.assertEqual(session.grab_state("keyboard"), "held")
            finally:
                stop_process(program)


class HeldKeyboard(unittest.TestCase):
    def test_the_lock_screen_tells_while_another_program_holds_the_keyboard(self):
        with Session(screen="1280x800x24") as session:
            session.write_password("abc")
            session.start_program()
            with session.holding("keyboard"):
                session.set_property("lock", "i", "1")
                wait_for(session.covering_windows, "the lock screen")
                wait_for(lambda: REFUSED in session.log(), "the refused-grab log line")
                refused = settled_band(session)
            released = time.monotonic()
            wait_for(lambda: session.grab_state("keyboard") == "held", "the program to take the keyboard")
            # The line goes once the keyboard is ours: the band changes.
            wait_for(lambda: band(session.screenshot()) != refused, "the notice to go")
            print(f"notice gone {1000 * (time.monotonic() - released):.0f} ms after release "
                  "(a screenshot's time included)")
            self.assertEqual(session.log().count(REFUSED), 1)


if __name__ == "__main__":
    unittest.main()
