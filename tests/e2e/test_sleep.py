# SPDX-License-Identifier: GPL-3.0-or-later
"""The login manager: going to sleep locks when asked to, and a lock request of
the session locks."""

import time
import unittest

from harness import FIRST_RUN_SETTINGS, Session, wait_for

# A pause in which a lock that should not come would have come.
QUIET = 0.5


def started(session, **settings):
    session.write_password("ab")
    session.write_settings(dict(FIRST_RUN_SETTINGS, **settings))
    session.start_program()
    # The delay lock is taken as the program starts, before any sleep.
    wait_for(lambda: '"delay"' in session.logind_calls(), "the sleep delay lock")


class LoginManager(unittest.TestCase):
    def test_sleep_locks_only_with_lock_on_wake(self):
        for lock_on_wake in (False, True):
            with self.subTest(lockOnWake=lock_on_wake), Session(logind=True) as session:
                started(session, lockOnWake=lock_on_wake)
                session.prepare_for_sleep(True)
                if lock_on_wake:
                    session.wait_for_lock()
                    session.prepare_for_sleep(False)
                    # Awake again, the delay lock is taken anew for the next sleep.
                    wait_for(lambda: session.logind_calls().count('"delay"') == 2, "a new delay lock")
                    session.xdotool("type", "--delay", "50", "ab")
                    wait_for(session.unlocked, "the unlock")
                else:
                    time.sleep(QUIET)
                    self.assertTrue(session.unlocked())

    def test_lock_request_of_the_session_locks(self):
        with Session(logind=True) as session:
            started(session)
            session.login_session.Lock(dbus_interface="org.freedesktop.login1.Session")
            session.wait_for_lock()


if __name__ == "__main__":
    unittest.main()
