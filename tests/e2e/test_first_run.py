# SPDX-License-Identifier: GPL-3.0-or-later
"""No lock before a password is chosen: on a first run every way of asking
for a lock is refused, with the setup window on screen, a line in the log,
exit status 1 from `stillgate --lock`, and nothing holding the input. An
empty password chosen with Continue locks."""

import subprocess
import unittest

import dbus

from a11y import Accessibility
from harness import BUS_NAME, HANG_GUARD, INTERFACE, OBJECT_PATH, STILLGATE, Session, wait_for
from test_command_line import display_name, owner_pid
from test_unlock import NO_PASSWORD, SAVED, SETUP_TITLE
from test_xss_lock import listening

REFUSED = "The screen was not locked: no password has been chosen yet. Choose a password."
TOLD = "stillgate: the lock was refused: no password has been chosen yet"


def lock_command(session, *arguments):
    """`stillgate --lock ARGUMENTS`; answers its exit status and error output."""
    result = subprocess.run([STILLGATE, "--lock", *arguments], env=session.env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=30)
    return result.returncode, result.stderr


def write_lock(session):
    """Writes 1 to lock over the bus; answers the error's name and message,
    or None when the write was taken."""
    stillgate = session.session_bus.get_object(BUS_NAME, OBJECT_PATH, introspect=False)
    try:
        stillgate.Set(INTERFACE, "lock", dbus.Int32(1), signature="ssv", dbus_interface=dbus.PROPERTIES_IFACE)
    except dbus.DBusException as error:
        return error.get_dbus_name(), error.get_dbus_message()
    return None


def click_tray_icon(session):
    x, y, width, height = wait_for(session.status_icon, "the icon in the tray")
    session.xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "1")


class BeforeAPasswordIsChosen(unittest.TestCase):
    def test_every_way_to_lock_is_refused_and_the_setup_window_asks_for_one(self):
        with Session(logind=True) as session:
            session.start_tray()
            session.start_program()
            setup = wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")
            xss_lock = None
            told = {}
            for name, ask in [
                ("stillgate --lock", lambda: told.update(lock=lock_command(session))),
                ("stillgate --lock --wait", lambda: told.update(wait=lock_command(session, "--wait"))),
                ("a write of lock", lambda: told.update(write=write_lock(session))),
                ("the shortcut", lambda: session.xdotool("key", "super+alt+l")),
                ("the tray icon", lambda: click_tray_icon(session)),
                ("the login manager",
                 lambda: session.login_session.Lock(dbus_interface="org.freedesktop.login1.Session")),
                ("xss-lock on the screen saver", lambda: session.run(["xset", "s", "activate"])),
            ]:
                with self.subTest(name):
                    if name.startswith("xss-lock"):
                        xss_lock = session._spawn(
                            ["xss-lock", "--ignore-sleep", "--session", "c1", "--", STILLGATE, "--lock",
                             "--wait"], "xss-lock.log")
                        # Its session's signals are the last thing it listens to.
                        system_bus = session.connect(session.env["DBUS_SYSTEM_BUS_ADDRESS"])
                        wait_for(lambda: listening(system_bus, xss_lock.pid), "xss-lock to listen")
                    refusals = session.log().count(REFUSED)
                    ask()
                    wait_for(lambda: session.log().count(REFUSED) > refusals,
                             lambda: f"the refusal in the log:\n{session.log()}")
                    self.assertEqual(session.grab_state("keyboard"), "free")
                    self.assertEqual(session.grab_state("pointer"), "free")
                    self.assertIsNone(session.covering_windows())
                    self.assertEqual(session.find_windows(SETUP_TITLE), setup)
                    self.assertEqual(session.get_property("Locked"), "b false")
                    session.assert_running()

            for key in ("lock", "wait"):
                status, error = told[key]
                self.assertEqual(status, 1, error)
                self.assertTrue(error.startswith(TOLD), error)
            self.assertEqual(told["write"], ("org.stillgate.Stillgate.Error.LockRefused",
                                             "no password has been chosen yet; Stillgate's setup window asks "
                                             "for one"))
            self.assertIsNone(xss_lock.poll())

    def test_a_lock_command_that_starts_stillgate_is_refused_too(self):
        with Session() as session:
            name = display_name(session.env["DISPLAY"])
            command = subprocess.Popen([STILLGATE, "--lock", "--wait"], env=session.env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            wait_for(lambda: command.poll() is not None or session.session_bus.name_has_owner(name),
                     "a Stillgate on the bus")
            session.end_with_session(owner_pid(session, name))
            _, error = command.communicate(timeout=HANG_GUARD)
            self.assertEqual(command.returncode, 1, error)
            self.assertTrue(error.startswith(TOLD), error)
            wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")
            self.assertEqual(session.grab_state("keyboard"), "free")
            self.assertIsNone(session.covering_windows())

    def test_an_empty_password_chosen_with_continue_locks_and_any_key_unlocks(self):
        with Session(accessibility=True) as session:
            session.start_program()
            ui = Accessibility(session)
            setup = wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")[0]
            session.xdotool("windowfocus", "--sync", str(setup))
            session.xdotool("key", "Return")
            wait_for(lambda: session.dialog_texts() == [NO_PASSWORD], "the question")
            ui.window("Stillgate").widget("push button", "Continue").click()
            wait_for(lambda: session.dialog_texts() == [SAVED], "the password saved")
            box = wait_for(lambda: session.find_windows("Stillgate"), "the message box")[0]
            session.xdotool("windowfocus", "--sync", str(box))
            session.xdotool("key", "Return")
            wait_for(lambda: session.dialog_texts() == [], "the message box to close")

            self.assertEqual(lock_command(session), (0, ""))
            self.assertIsNotNone(session.covering_windows())
            self.assertEqual(session.grab_state("keyboard"), "held")
            self.assertNotIn(REFUSED, session.log())
            session.xdotool("key", "x")
            wait_for(session.unlocked, "any key to unlock")


if __name__ == "__main__":
    unittest.main()
