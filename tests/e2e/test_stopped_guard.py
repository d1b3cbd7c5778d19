# SPDX-License-Identifier: GPL-3.0-or-later
"""A guard that does not answer: stopped (SIGSTOP) before a lock, it holds
nothing, so the program takes the grabs itself; Locked turns true only once
keyboard and pointer are really held, whenever the guard comes back, and the
unlock frees everything."""

import contextlib
import os
import signal
import unittest

from desktop import GUARD_NAME, prepared_session, the_guard, unlock, where_the_desktop_shows
from harness import STILLGATE, wait_for

NO_ANSWER = "stillgate-guard does not answer; Stillgate holds the input itself for this lock."


@contextlib.contextmanager
def stopped(pid):
    os.kill(pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(pid, signal.SIGCONT)


def held(session):
    return (session.grab_state("keyboard"), session.grab_state("pointer")) == ("held", "held")


class StoppedGuard(unittest.TestCase):
    def test_locked_means_held_while_the_guard_is_stopped_and_after_it_resumes(self):
        for resumed in ("after the unlock", "while locked"):
            with self.subTest(resumed=resumed), prepared_session() as session:
                guard = the_guard(session)
                with stopped(guard):
                    locking = session.run([STILLGATE, "--lock"], check=False)
                    self.assertEqual(locking.returncode, 0, locking.stderr)
                    # Locked already: the grabs were had before it said so.
                    self.assertTrue(held(session))
                    self.assertEqual(session.get_property("Locked"), "b true")
                    self.assertIn(NO_ANSWER, session.log())
                    self.assertEqual(where_the_desktop_shows(session), [])
                    if resumed == "after the unlock":
                        unlock(session)
                # The guard resumes and catches up with what it was sent:
                # the lock, to which it maps its input window.
                if resumed == "while locked":
                    wait_for(lambda: session.find_windows(GUARD_NAME), "the guard to take up the lock")
                    self.assertTrue(held(session))
                    self.assertEqual(session.get_property("Locked"), "b true")
                    unlock(session)
                wait_for(session.unlocked, "the screen free and the grabs let go")
                self.assertEqual(session.get_property("Locked"), "b false")

                # The next lock holds as well.
                session.lock()
                self.assertEqual(session.get_property("Locked"), "b true")
                self.assertTrue(held(session))
                unlock(session)

    def test_a_guard_that_comes_back_holding_a_device_takes_the_lock_over(self):
        # The program holds the keyboard, the guard gets the pointer: each
        # holds one, and only the guard can have both.
        with prepared_session() as session:
            guard = the_guard(session)
            with session.holding("pointer") as holder:
                with stopped(guard):
                    session.set_property("lock", "i", "1")
                    session.wait_for_lock()
                    self.assertEqual(session.get_property("Locked"), "b false")
                wait_for(lambda: session.find_windows(GUARD_NAME), "the guard to take up the lock")
                # Let go while only the guard tries for it.
                with stopped(session.program.pid):
                    holder.stdin.close()
                    wait_for(lambda: session.grab_state("pointer") == "held", "the guard to take the pointer")
            wait_for(lambda: session.get_property("Locked") == "b true", "Locked")
            self.assertTrue(held(session))
            unlock(session)


if __name__ == "__main__":
    unittest.main()
