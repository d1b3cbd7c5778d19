# SPDX-License-Identifier: GPL-3.0-or-later
"""The lock on a Wayland compositor with the session-lock protocol, a
headless sway with two outputs, seen from outside: grim's screenshots of
each output, keys typed with wtype, a Qt window of the desktop that tells
which keys reach it, and the Locked property."""

import os
import queue
import re
import signal
import subprocess
import threading
import time
import unittest

from harness import FIRST_RUN_SETTINGS, HANG_GUARD, STILLGATE, Session, stop_process, wait_for
from test_unlock import moon_centre, white_field_centre
from wayland_session import DESKTOP, CompositorWithoutLock, WaylandSession, skip_without_sway

KEY_WINDOW = os.environ.get("KEY_WINDOW", "")
PASSWORD = "q7wz"
# Keys that must change nothing get this long to show a wrong effect.
SETTLE = 0.5
# A pause that ends an attempt at the sequence: longer than its window.
PAUSE = 1.2
# How long a key is held down: sway repeats a key after 0.6 s, 25 times a
# second.
HOLD = 2.0


def desktop_shows(shot):
    """Whether a pixel of the desktop's colour is in a screenshot."""
    _, _, pixels = shot
    colour = bytes(DESKTOP)
    at = pixels.find(colour)
    while at >= 0:
        if at % 3 == 0:
            return True
        at = pixels.find(colour, at + 1)
    return False


def lock_screen_shows(shot):
    """Whether a screenshot is of the lock screen: no pixel of the desktop,
    and not one colour all over, as the compositor fills an output that has
    no lock surface (red) or that it blanks."""
    _, _, pixels = shot
    return not desktop_shows(shot) and pixels.count(pixels[:3]) * 3 != len(pixels)


class KeyWindow:
    """The Qt window of the desktop, which sway focuses as it maps, and the
    keys that reach it."""

    def __init__(self, session):
        self._lines = queue.Queue()
        self._keys = ""
        self._process = subprocess.Popen([KEY_WINDOW], env=session.env, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        session._cleanup.callback(self._process.stdout.close)
        session._cleanup.callback(stop_process, self._process)
        threading.Thread(target=self._read, daemon=True).start()
        wait_for(lambda: '"key window"' in session.swaymsg("-t", "get_tree").stdout, "the key window")

    def _read(self):
        for line in self._process.stdout:
            self._lines.put(line.strip())

    def keys(self):
        """Every key that reached the window so far, as text."""
        while not self._lines.empty():
            line = self._lines.get()
            if line.startswith("key "):
                self._keys += line[4:]
        return self._keys


@skip_without_sway()
class WaylandLock(unittest.TestCase):
    def session(self, with_bar=False, **settings):
        session = WaylandSession()
        self.enterContext(session)
        if with_bar:
            session.start_waybar()
        session.write_password(PASSWORD)
        session.write_settings(dict(FIRST_RUN_SETTINGS, **settings))
        session.start_program()
        return session

    def locked(self, session):
        return session.get_property("Locked") == "b true"

    def wait_for_lock_screen(self, session, outputs=None):
        wait_for(lambda: self.locked(session), "Locked to be true")
        for output in outputs or session.outputs():
            wait_for(lambda: lock_screen_shows(session.screenshot(output)),
                     f"the lock screen on {output}")

    def assert_stays_locked(self, session):
        time.sleep(SETTLE)
        self.assertTrue(self.locked(session))
        for output in session.outputs():
            self.assertTrue(lock_screen_shows(session.screenshot(output)), output)

    def unlock(self, session, bare=None):
        """Types the sequence; waits until the outputs `bare` (all by
        default) show the desktop again."""
        # An attempt of keys before this one ends first.
        time.sleep(PAUSE)
        session.type(PASSWORD)
        wait_for(lambda: session.get_property("Locked") == "b false", "Locked to be false")
        for output in bare or session.outputs():
            wait_for(lambda: desktop_shows(session.screenshot(output)), f"the desktop on {output}")

    def test_a_lock_covers_every_output_and_keeps_every_key_from_the_desktop(self):
        session = self.session(with_bar=True)
        window = KeyWindow(session)
        # The keys do reach the window while nothing is locked.
        session.type("ab")
        wait_for(lambda: window.keys() == "ab", "the key window to get ab")
        self.assertEqual(sorted(session.outputs()), ["HEADLESS-1", "HEADLESS-2"])
        for how in ("D-Bus", "stillgate --lock", "the tray"):
            with self.subTest(how):
                if how == "D-Bus":
                    session.set_property("lock", "i", "1")
                elif how == "the tray":
                    session.activate_status_item()
                else:
                    self.assertEqual(session.run([STILLGATE, "--lock"]).returncode, 0)
                self.wait_for_lock_screen(session)
                # Keys of the sequence, but not all of it, and others.
                session.type("q7x")
                self.assert_stays_locked(session)
                # The window fills the first output.
                self.unlock(session, ["HEADLESS-2"])
                self.assertEqual(window.keys(), "ab")

    def test_the_password_typed_into_the_field_unlocks_and_nothing_else_typed_there_does(self):
        session = self.session(orderMatters=True)
        session.set_property("lock", "i", "1")
        self.wait_for_lock_screen(session)
        session.click(*wait_for(lambda: moon_centre(session), "the moon button"))
        # A click in the field gives it the keys.
        session.click(*wait_for(lambda: white_field_centre(session), "the moon to show the field"))
        for name, text in [("a part of it", PASSWORD[:-1]), ("in capitals", PASSWORD.upper())]:
            with self.subTest(name):
                session.type(text)
                session.key("Return")
                self.assert_stays_locked(session)
                session.key("BackSpace", len(text))
        with self.subTest("typed, not yet entered"):
            # Keys typed into the field are no unlock sequence.
            session.type(PASSWORD)
            self.assert_stays_locked(session)
        # A held key repeats, as the compositor's repeat says: BackSpace
        # held for many times its repeat's delay empties the field.
        session.hold("BackSpace", HOLD)
        session.type(PASSWORD)
        session.key("Return")
        wait_for(lambda: session.get_property("Locked") == "b false", "Locked to be false")

    def window_names(self, session):
        return re.findall(r'"name": "([^"]*)"', session.swaymsg("-t", "get_tree").stdout)

    def test_the_first_start_asks_for_a_password_in_a_window_of_the_desktop_and_locks_nothing(self):
        session = WaylandSession()
        self.enterContext(session)
        session.start_program()
        wait_for(lambda: "Welcome to Stillgate" in self.window_names(session), "the setup window")
        answer = session.run([STILLGATE, "--lock"], check=False)
        self.assertEqual(answer.returncode, 1, answer.stderr)
        self.assertIn("no password has been chosen yet", answer.stderr)
        self.assertFalse(self.locked(session))
        self.assertTrue(desktop_shows(session.screenshot("HEADLESS-2")))
        # The log says where the shortcut is bound instead.
        self.assertIn("bindsym Mod4+Mod1+l exec stillgate --lock", session.log())

    def test_the_preferences_open_as_a_window_of_the_desktop(self):
        session = self.session()
        session.run([STILLGATE, "--preferences"])
        wait_for(lambda: "General" in self.window_names(session), "the preferences window")

    def test_outputs_that_come_and_go_while_locked(self):
        session = self.session()
        session.set_property("lock", "i", "1")
        self.wait_for_lock_screen(session)
        added = session.create_output()
        self.wait_for_lock_screen(session, [added])
        # Drawn again at a new scale, in as many pixels as the output has.
        session.swaymsg("output", added, "scale", "2")
        wait_for(lambda: session.outputs()[added][2:] == (320, 240), "the new scale")
        self.wait_for_lock_screen(session, [added])
        self.assertEqual(session.screenshot(added)[:2], (640, 480))
        session.unplug("HEADLESS-2")
        self.assert_stays_locked(session)
        self.unlock(session)

    def test_a_crash_while_locked_leaves_the_session_locked_until_the_sequence(self):
        session = self.session()
        session.set_property("lock", "i", "1")
        self.wait_for_lock_screen(session)
        session.program.send_signal(signal.SIGKILL)
        session.program.wait(HANG_GUARD)
        # At every look until the lock screen is back, no output shows the desktop.
        deadline = time.monotonic() + HANG_GUARD
        while True:
            shots = [session.screenshot(output) for output in session.outputs()]
            self.assertFalse(any(desktop_shows(shot) for shot in shots), "the desktop shows after the crash")
            if all(lock_screen_shows(shot) for shot in shots) and session.session_bus.name_has_owner(
                    "org.stillgate.Stillgate") and self.locked(session):
                break
            self.assertLess(time.monotonic(), deadline, "the lock screen did not come back")
        self.assertIn("session lock abandoned", session.sway_log())
        self.unlock(session)

    def test_a_lock_that_another_locker_holds_is_refused_until_it_is_free(self):
        session = self.session()
        other = session._spawn(["swaylock", "-c", "000000"], "swaylock.log")
        wait_for(lambda: "session locked" in session.sway_log(), "the other locker's lock")
        answer = session.run([STILLGATE, "--lock"], check=False)
        self.assertEqual(answer.returncode, 1, answer.stderr)
        self.assertIn("the lock was refused", answer.stderr)
        self.assertIn("another screen locker holds the session", answer.stderr)
        self.assertIn("another screen locker holds the session", session.log())
        self.assertFalse(self.locked(session))
        # The other one dies: its lock is abandoned, and ours takes it over.
        other.kill()
        self.wait_for_lock_screen(session)
        self.unlock(session)

    def test_swayidle_locks_the_idle_session(self):
        session = self.session()
        # The README's line, with a short timeout.
        session._spawn(["swayidle", "-w", "timeout", "1", f"{STILLGATE} --lock",
                        "before-sleep", f"{STILLGATE} --lock"], "swayidle.log")
        self.wait_for_lock_screen(session)
        self.unlock(session)


class WithoutTheSessionLock(unittest.TestCase):
    def test_a_wayland_session_whose_compositor_has_no_session_lock_is_told_and_left(self):
        # As under GNOME or KDE Plasma: X11 is there too (Xwayland), and
        # Stillgate must not take it for the session's display.
        with Session() as session:
            compositor = CompositorWithoutLock(session.env["XDG_RUNTIME_DIR"])
            session._cleanup.callback(compositor.close)
            session.env.update(WAYLAND_DISPLAY=compositor.name, XDG_SESSION_TYPE="wayland")
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS))
            program = session._spawn([STILLGATE], "stillgate.log")
            self.assertEqual(program.wait(HANG_GUARD), 1)
            self.assertIn("This Wayland compositor offers no session lock (ext-session-lock-v1), as GNOME and "
                          "KDE Plasma do not: Stillgate cannot lock it, and runs there in an X11 session only.",
                          session.log())
            self.assertFalse(session.session_bus.name_has_owner("org.stillgate.Stillgate"))


if __name__ == "__main__":
    unittest.main()
