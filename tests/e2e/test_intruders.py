# SPDX-License-Identifier: GPL-3.0-or-later
"""Another client of the X server shapes a lock window, makes a window of its
own inside one, or puts one of its windows into one: the lock screen is
whole again at once, the input stays held, and the keys still unlock."""

import os
import unittest

from desktop import lock_window, prepared_session, unlock, where_the_desktop_shows
from harness import wait_for

TAMPER = os.environ["TAMPER"]

INTRUDED = "another program put a window of its own into a lock screen window; it is taken out"
# What tamper.c does, and the log line it leaves.
INTRUSIONS = [
    ("shape", "another program cut a shape into a lock screen window; the shape is undone"),
    ("child", INTRUDED),
    ("adopt", INTRUDED),
]


def whole(session, window):
    """True while the window has no shape and no child window."""
    shape = session.run(["xwininfo", "-id", str(window), "-shape"]).stdout
    tree = session.run(["xwininfo", "-id", str(window), "-children"]).stdout
    return "No window shape defined" in shape and "0 children." in tree


class Intruders(unittest.TestCase):
    def test_a_shape_or_a_window_of_another_client_in_a_lock_window_is_undone(self):
        for action, logged in INTRUSIONS:
            with self.subTest(action), prepared_session() as session:
                window = lock_window(session, session.lock())
                done = session.run([TAMPER, action, str(window)], check=False)
                seen = dict(line.split(" ", 1) for line in done.stdout.splitlines() if " " in line)
                self.assertIn("recovered", seen, f"{action}: {done.stdout!r} {done.stderr!r}")
                self.assertEqual(int(seen["recovered"].split()[0]), window)
                print(f"{action}: whole again {float(seen['recovered'].split()[1]):.1f} ms after it")
                self.assertEqual((seen["keyboard"], seen["pointer"]), ("held", "held"))
                self.assertEqual(where_the_desktop_shows(session), [])
                wait_for(lambda: logged in session.log(), f"the log line {logged!r}")
                self.assertEqual((session.grab_state("keyboard"), session.grab_state("pointer")),
                                 ("held", "held"))
                unlock(session)

                # Nothing of it stays for the next lock.
                self.assertEqual(lock_window(session, session.lock()), window)
                self.assertEqual(where_the_desktop_shows(session), [])
                self.assertTrue(whole(session, window))
                unlock(session)


if __name__ == "__main__":
    unittest.main()
