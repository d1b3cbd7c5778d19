# SPDX-License-Identifier: GPL-3.0-or-later
"""Idle locking through Debian's xss-lock: `xss-lock --transfer-sleep-lock --
stillgate --lock --wait` locks when the X screen saver activates and when the
login manager asks, and lets the machine sleep only once the lock is
complete."""

import os
import unittest

from harness import FIRST_RUN_SETTINGS, STILLGATE, Session, wait_for

PASSWORD = "abc"
REFUSED = "Error.  Make sure you have a valid combination of options."


def listening(system_bus, pid):
    """Whether process `pid` hears the signals of our login session, the
    last thing xss-lock sets up (after the screen saver and its sleep
    inhibitor)."""
    daemon = system_bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    for name, rules in daemon.GetAllMatchRules(dbus_interface="org.freedesktop.DBus.Debug.Stats").items():
        if any("interface='org.freedesktop.login1.Session'" in rule for rule in rules) and \
                daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus") == pid:
            return True
    return False


def locker_running(xss_lock):
    """Whether xss-lock has a locker running, as it does until the unlock."""
    with open(f"/proc/{xss_lock.pid}/task/{xss_lock.pid}/children") as children:
        return bool(children.read().split())


class IdleLock(unittest.TestCase):
    def test_xss_lock_locks_on_the_screen_saver_the_login_manager_and_before_sleep(self):
        with Session(logind=True) as session:
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, timeout=False))
            # Without its session the program does not answer the login
            # manager's lock itself: only xss-lock, told the session, does.
            del session.env["XDG_SESSION_ID"]
            session.start_program()
            xss_lock = session._spawn(
                ["xss-lock", "--transfer-sleep-lock", "--session", "c1", "--", STILLGATE, "--lock", "--wait"],
                "xss-lock.log")

            def inhibitors():
                return [str(who) for _, who, *_ in
                        session.logind.ListInhibitors(dbus_interface="org.freedesktop.login1.Manager")]

            system_bus = session.connect(session.env["DBUS_SYSTEM_BUS_ADDRESS"])
            wait_for(lambda: listening(system_bus, xss_lock.pid), "xss-lock to listen")
            self.assertIn("xss-lock", inhibitors())

            for name, ask in [
                ("screen saver", lambda: session.run(["xset", "s", "activate"])),
                ("login manager", lambda: session.login_session.Lock(dbus_interface="org.freedesktop.login1.Session")),
            ]:
                with self.subTest(name):
                    ask()
                    wait_for(lambda: session.get_property("Locked") == "b true", "Locked")
                    self.assertIsNotNone(session.covering_windows())
                    self.assertEqual(session.grab_state("keyboard"), "held")
                    self.assertTrue(locker_running(xss_lock))
                    session.xdotool("type", PASSWORD)
                    wait_for(session.unlocked, "the unlock")
                    wait_for(lambda: not locker_running(xss_lock), "the locker's end")

            # Before a sleep the descriptor of xss-lock's inhibitor stays open
            # while another program keeps the keyboard from the lock...
            with session.holding("keyboard"):
                session.prepare_for_sleep(True)
                wait_for(lambda: REFUSED in session.log(), "the lock-down, refused")
                self.assertIn("xss-lock", inhibitors())
                self.assertEqual(session.get_property("Locked"), "b false")
            # ...and is closed once the lock holds it.
            wait_for(lambda: "xss-lock" not in inhibitors(), "the sleep let go")
            self.assertIsNotNone(session.covering_windows())
            self.assertEqual(session.grab_state("keyboard"), "held")
            self.assertEqual(session.get_property("Locked"), "b true")


if __name__ == "__main__":
    unittest.main()
