# SPDX-License-Identifier: GPL-3.0-or-later
"""A grab that another client holds is taken as soon as it is let go."""

import time
import unittest

from harness import Session, wait_for

REFUSED = "Error.  Make sure you have a valid combination of options."


class GrabRetry(unittest.TestCase):
    def test_lock_takes_a_grab_once_its_holder_lets_go(self):
        for device in ("keyboard", "pointer"):
            with self.subTest(device), Session() as session:
                session.write_password("q7wz")
                session.start_program()
                with session.holding(device):
                    session.set_property("lock", "i", "1")
                    wait_for(session.covering_windows, "the lock screen")
                    wait_for(lambda: REFUSED in session.log(), "the refused-grab log line")
                released = time.monotonic()
                wait_for(lambda: session.grab_state(device) == "held", f"the {device} grab")
                print(f"{device}: held {1000 * (time.monotonic() - released):.1f} ms after release")


if __name__ == "__main__":
    unittest.main()
