# SPDX-License-Identifier: GPL-3.0-or-later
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


def start_without_busctl(session):
    """Starts the program with a PATH where busctl is not installed: the
    shell finds a stand-in that says so first. The tests' own tools keep
    theirs."""
    folder = os.path.join(session.root, "no-busctl")
    os.mkdir(folder)
    stand_in = os.path.join(folder, "busctl")
    with open(stand_in, "w") as file:
        file.write('#!/bin/sh\necho "busctl: not installed" >&2\nexit 127\n')
    os.chmod(stand_in, 0o755)
    path = session.env["PATH"]
    session.env["PATH"] = folder + os.pathsep + path
    try:
        session.start_program()
    finally:
        session.env["PATH"] = path


def power_offs(session):
    return session.logind_calls().count("PowerOff")


class ShutDownPair(unittest.TestCase):
    def test_asks_logind_unless_inhibited_and_cancel_takes_both_away(self):
        # Any logind will do, elogind as well: systemd's busctl is not needed.
        starts = {"as installed": Session.start_program, "without busctl": start_without_busctl}
        for tools, start in starts.items():
            with self.subTest(tools), Session(logind=True) as session:
                self.check_shut_down(session, start)

    def check_shut_down(self, session, start):
        session.write_password("q7wz")
        session.write_settings(FIRST_RUN_SETTINGS)
        start(session)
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
