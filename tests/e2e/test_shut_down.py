"""The shut-down pair of the lock screen, against the logind mock: nothing
here ever powers a machine off."""

import os
import time
import unittest

from harness import FIRST_RUN_SETTINGS, Session, wait_for

# Centres of the two buttons in the top-left corner, in root pixels.
SHUT_DOWN = (70, 34)
CANCEL = (168, 34)
# Clicks that must change nothing get this long to show a wrong effect.
SETTLE = 1.0


def click(session, at):
    session.xdotool("mousemove", str(at[0]), str(at[1]), "click", "1")


def power_offs(session):
    return session.logind_calls().count("PowerOff")


class ShutDownPair(unittest.TestCase):
    def test_asks_logind_unless_inhibited_and_cancel_takes_both_away(self):
        with Session(logind=True) as session:
            session.write_password("q7wz")
            session.write_settings(FIRST_RUN_SETTINGS)
            session.start_program()
            # The pair answers as soon as the lock screen is up; but the lock-down
            # at the end of the transition clicks the top-left corner itself and
            # puts the pointer back, which must not come between our move and click.
            session.wait_for_fade_in(session.lock())

            click(session, SHUT_DOWN)
            wait_for(lambda: power_offs(session) == 1, "PowerOff asked of logind")

            # A program that blocks shut-down is honoured.
            inhibitor = session.logind.Inhibit("shutdown", "test", "saving a file", "block",
                                               dbus_interface="org.freedesktop.login1.Manager")
            click(session, SHUT_DOWN)
            time.sleep(SETTLE)
            self.assertEqual(power_offs(session), 1)
            os.close(inhibitor.take())

            click(session, CANCEL)
            time.sleep(SETTLE)
            click(session, SHUT_DOWN)
            time.sleep(SETTLE)
            self.assertEqual(power_offs(session), 1, "the button is gone after Cancel")
            self.assertEqual(session.grab_state("keyboard"), "held")


if __name__ == "__main__":
    unittest.main()
