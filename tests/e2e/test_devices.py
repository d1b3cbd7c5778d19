# SPDX-License-Identifier: GPL-3.0-or-later
"""Another client adds a master device pair of its own (XInput2) and moves
the keyboard and mouse onto it, before the lock or while locked: the guard
holds every master for the length of the lock and puts the devices back on
the core pair, so that no key or click reaches that client, and the keys
still unlock."""

import contextlib
import os
import subprocess
import unittest

from desktop import prepared_session, unlock, where_the_desktop_shows
from harness import HANG_GUARD, read_line

THIEF = os.environ["THIEF"]

CHANGED = "another program changed the input devices while locked"


@contextlib.contextmanager
def thief(session):
    """The client of thief.c, its pair made and the devices moved onto it;
    answers a function that runs one of its commands and answers its line."""
    process = subprocess.Popen([THIEF], env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               text=True)
    try:
        if read_line(process.stdout, "the thief").strip() != "moved":
            raise AssertionError("the thief could not move the devices")

        def command(name):
            process.stdin.write(name + "\n")
            process.stdin.flush()
            return read_line(process.stdout, f"the thief's {name}").strip()

        yield command
    finally:
        process.stdin.close()
        process.wait(HANG_GUARD)
        process.stdout.close()


class SecondMaster(unittest.TestCase):
    def test_no_key_or_click_reaches_the_master_pair_of_another_client(self):
        for when in ("while locked", "before the lock"):
            with self.subTest(when), prepared_session() as session:
                # Unlocked, what it types reaches it: it would see a leak.
                with thief(session) as steal:
                    self.assertEqual(steal("type"), "got keyboard pointer keys 1 buttons 1")

                if when == "while locked":
                    session.lock()
                with thief(session) as steal:
                    if when == "before the lock":
                        session.lock()
                    self.assertEqual(steal("settle"), "settled")
                    self.assertEqual(steal("type"), "got - - keys 0 buttons 0")
                    self.assertEqual(where_the_desktop_shows(session), [])
                    self.assertEqual((session.grab_state("keyboard"), session.grab_state("pointer")),
                                     ("held", "held"))
                    if when == "while locked":
                        self.assertIn(CHANGED, session.log())
                    unlock(session)


if __name__ == "__main__":
    unittest.main()
