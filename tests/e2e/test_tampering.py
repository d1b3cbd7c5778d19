# SPDX-License-Identifier: GPL-3.0-or-later
"""The lock holds on a hostile desktop: against another client that tampers
with the lock windows, a menu of ours open when the lock comes, and a
machine without any monitor."""

import contextlib
import os
import unittest

from desktop import lock_window
from harness import FIRST_RUN_SETTINGS, Session, geometry, wait_for

TAMPER = os.environ["TAMPER"]

PASSWORD = "q7wz"
KEY_DELAY_MS = "50"

MOVED = "Another program lowered, moved or resized a lock screen window; it is put back."
# What another client does to the lock window (as tamper.c names it), and
# the log line it leaves (None: put right without a word).
TAMPERINGS = [
    ("destroy", "Another program destroyed a lock screen window; it is built again."),
    ("reparent", "Another program took a lock screen window into its own; it is put back."),
    ("unmap", None),
    ("lower", MOVED),
    ("resize", MOVED),
    ("move", MOVED),
    ("transparent", "Another program made a lock screen window transparent; it is made opaque again."),
]


@contextlib.contextmanager
def prepared_session(**options):
    """A session whose program has a stored password, so that no setup
    window opens."""
    with Session(**options) as session:
        session.write_password(PASSWORD)
        session.write_settings(FIRST_RUN_SETTINGS)
        yield session


def unlock(session):
    session.xdotool("type", "--delay", KEY_DELAY_MS, PASSWORD)
    wait_for(session.unlocked, "the screen to be free and the grabs let go")


def tamper(session, action, window):
    """Runs the tampering client; answers what it saw: the grab of each
    device right after the tampering, and the window that covers the place
    again, with the milliseconds it took."""
    done = session.run([TAMPER, action, str(window)], check=False)
    output = done.stdout
    seen = dict(line.split(" ", 1) for line in output.splitlines() if " " in line)
    recovered = seen.get("recovered", "").split()
    if not recovered:
        raise AssertionError(f"{action}: the lock window was not put right: {output!r}, "
                             f"{done.stderr!r}, status {done.returncode}; "
                             f"windows now: {session.viewable_windows()}")
    return seen, int(recovered[0]), float(recovered[1])


def popups(session, windows):
    return {w for w in windows if "Override Redirect State: yes" in session.window_info(w)}


def screen_covered(session):
    """True while one viewable window covers the whole X screen."""
    _, _, width, height = geometry(session.run(["xwininfo", "-root", "-int"]).stdout)
    return any(
        x <= 0 and y <= 0 and x + w >= width and y + h >= height
        for x, y, w, h in session.viewable_windows().values()
    )


class Tampering(unittest.TestCase):
    def test_what_another_client_does_to_the_lock_window_is_undone_and_input_stays_held(self):
        for action, logged in TAMPERINGS:
            with self.subTest(action), prepared_session() as session:
                # A desktop with a window manager and a compositor, both up
                # before the program starts.
                session._spawn(["openbox", "--sm-disable"], "openbox.log")
                wait_for(lambda: "window id" in session.run(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout, "the window manager")
                session._spawn(["xcompmgr"], "xcompmgr.log")
                # It names the window by which it claims the compositing.
                wait_for(lambda: '"xcompmgr"' in session.run(["xwininfo", "-root", "-children"]).stdout,
                         "the compositor")
                session.start_program()
                window = lock_window(session, session.lock())

                seen, cover, milliseconds = tamper(session, action, window)
                self.assertEqual((seen["keyboard"], seen["pointer"]), ("held", "held"))
                if action == "destroy":
                    self.assertNotEqual(cover, window)
                else:
                    self.assertEqual(cover, window)
                print(f"{action}: put right {milliseconds:.1f} ms after the tampering")
                session.assert_running()
                if logged:
                    wait_for(lambda: logged in session.log(), f"the log line {logged!r}")

                # The lock state is what the screen shows: the sequence
                # unlocks, and the next lock locks.
                self.assertEqual(session.grab_state("keyboard"), "held")
                unlock(session)
                session.lock()
                unlock(session)


class MenuAtLock(unittest.TestCase):
    def test_a_lock_closes_the_open_tray_menu_before_any_key_reaches_it(self):
        with prepared_session() as session:
            session.start_tray()
            session.start_program()
            x, y, width, height = wait_for(session.status_icon, "the icon in the tray")
            session.xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
            before = session.viewable_windows().keys()
            session.xdotool("click", "3")
            wait_for(lambda: popups(session, session.viewable_windows().keys() - before), "the menu")

            covering = session.lock()
            self.assertEqual(popups(session, session.viewable_windows().keys() - before - covering), set())
            # Up and Return would choose the menu's last item, quitting.
            session.xdotool("key", "Up", "Return")
            session.assert_running()
            self.assertIsNotNone(session.covering_windows())
            unlock(session)
            session.assert_running()


class NoMonitor(unittest.TestCase):
    def test_a_lock_without_any_monitor_holds_input_and_covers_the_monitor_that_comes(self):
        for when in ("before the start", "while locked"):
            with self.subTest(when), prepared_session() as session:
                if when == "before the start":
                    # Xvfb cannot shrink the screen to nothing, so xrandr
                    # reports a failure; the output is off all the same.
                    session.run(["xrandr", "--output", "screen", "--off"], check=False)
                    self.assertEqual(session.monitors(), [])
                session.start_program()
                session.set_property("lock", "i", "1")
                wait_for(lambda: screen_covered(session), "the whole screen covered")
                if when == "while locked":
                    session.run(["xrandr", "--output", "screen", "--off"], check=False)
                    self.assertEqual(session.monitors(), [])
                for device in ("keyboard", "pointer"):
                    wait_for(lambda: session.grab_state(device) == "held", f"the {device} grab")
                self.assertTrue(screen_covered(session))

                session.run(["xrandr", "--output", "screen", "--auto"])
                self.assertEqual(len(session.monitors()), 1)
                session.wait_for_lock()
                unlock(session)


if __name__ == "__main__":
    unittest.main()
