# SPDX-License-Identifier: GPL-3.0-or-later
"""Locking over D-Bus."""

import unittest

from harness import TWO_MONITORS, Session


class RemoteLock(unittest.TestCase):
    def test_lock_covers_every_monitor_and_holds_the_keyboard(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            self.assertEqual(len(session.monitors()), 2)
            session.write_password("q7wz")
            session.start_program()
            self.assertIsNone(session.covering_windows())
            session.lock()  # waits for both monitors covered and the grab
            self.assertEqual(session.get_property("lock"), "i 1")

    def test_wrongly_typed_lock_is_refused_and_the_program_goes_on(self):
        with Session() as session:
            session.start_program()
            for signature, values in [("s", ["x"]), ("ai", ["2", "1", "1"])]:
                with self.subTest(signature):
                    answer = session.set_property("lock", signature, *values, check=False)
                    self.assertNotEqual(answer.returncode, 0, answer.stdout)
                    self.assertTrue(answer.stderr.strip(), "no D-Bus error reported")
                    session.assert_running()
                    self.assertTrue(session.session_bus.name_has_owner("org.stillgate.Stillgate"))
            self.assertEqual(session.get_property("lock"), "i 1")


if __name__ == "__main__":
    unittest.main()
