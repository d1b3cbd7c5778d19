# SPDX-License-Identifier: GPL-3.0-or-later
"""Choosing the password on the first run, and unlocking by keys or by the typed password."""

import contextlib
import os
import plistlib
import stat
import time
import unittest

from harness import FIRST_RUN_SETTINGS, Session, fixture, wait_for

SETUP_TITLE = "Welcome to Stillgate"
NO_MATCH = "Passwords do not match."
NO_PASSWORD = "Are you sure you want to continue without setting a password?"
SAVED = "Password saved successfully!"

PASSWORD = "q7wz"
# Between keys typed as one burst; well under the one-second window of any order.
KEY_DELAY_MS = "50"
# Keys that must change nothing get this long to show a wrong effect.
SETTLE = 0.5
# A pause that ends an attempt in any order: longer than its one-second window.
PAUSE = 1.2
# The program counts as locked down 0.4 s after the lock; only then is the
# typed password taken. Waited with room to spare.
LOCKED_DOWN = 1.0
# The icon row hangs from the top-right corner, within these top rows at
# the scales the tests use.
ICON_ROW_ROWS = 60


def type_keys(session, text):
    session.xdotool("type", "--delay", KEY_DELAY_MS, text)


def stays_locked(session, lock_windows):
    """True when, for the whole settle time, the lock windows stay mapped and
    the keyboard stays held. (A shaking window leaves its place for a moment.)"""
    deadline = time.monotonic() + SETTLE
    while time.monotonic() < deadline:
        if not lock_windows <= session.viewable_windows().keys():
            return False
        if session.grab_state("keyboard") != "held":
            return False
        time.sleep(0.05)
    return True


def wait_for_unlock(session):
    since = time.monotonic()
    wait_for(session.unlocked, "the screen to be free and the grabs let go")
    print(f"unlocked {1000 * (time.monotonic() - since):.0f} ms after the last key")


@contextlib.contextmanager
def locked_session(order_matters):
    """A program with the stored PASSWORD, locked over D-Bus; answers the
    session and the windows that cover the monitors."""
    with Session() as session:
        session.write_password(PASSWORD)
        session.write_settings(dict(FIRST_RUN_SETTINGS, orderMatters=order_matters))
        session.start_program()
        yield session, session.lock()


class PasswordSetup(unittest.TestCase):
    def test_first_run_stores_only_a_confirmed_password(self):
        with Session(accessibility=True) as session:
            session.start_program()
            setup = wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")[0]
            self.assertIn("Override Redirect State: no", session.window_info(setup))

            def answer(expected):
                wait_for(lambda: session.dialog_texts() == [expected],
                         lambda: f"{expected!r}, shown: {session.dialog_texts()}")

            # Empty fields at first, the focus in the first one; each row ends
            # with Return in the field that has the focus.
            for name, keys, message in [
                ("nothing typed", [], NO_PASSWORD),
                ("different texts", [("type", "Ab3!"), ("key", "Tab"), ("type", "Ab3?")], NO_MATCH),
            ]:
                with self.subTest(name):
                    session.xdotool("windowfocus", "--sync", str(setup))
                    for command, argument in keys:
                        session.xdotool(command, argument)
                    session.xdotool("key", "Return")
                    answer(message)
                    # Return answers the message: OK, or Go Back for the empty password.
                    box = wait_for(lambda: session.find_windows("Stillgate"), "the message box")[0]
                    session.xdotool("windowfocus", "--sync", str(box))
                    session.xdotool("key", "Return")
                    wait_for(lambda: session.dialog_texts() == [], "the message box to close")
                    self.assertEqual(session.find_windows(SETUP_TITLE), [setup])
                    self.assertFalse(os.path.exists(session.password_path))

            # The focus is still in the confirmation: mend its last character, then Save.
            session.xdotool("windowfocus", "--sync", str(setup))
            session.xdotool("key", "BackSpace")
            session.xdotool("type", "!")
            x, y, width, height = session.window_geometry(setup)
            # Save is 100x30, 20 px from the right and bottom edges.
            session.xdotool("mousemove", str(x + width - 70), str(y + height - 35))
            session.xdotool("click", "1")
            answer(SAVED)
            self.assertEqual(session.find_windows(SETUP_TITLE), [])
            with open(session.password_path, "rb") as file:
                self.assertEqual(plistlib.load(file), ["A", "b", "3", "!"])
            self.assertEqual(stat.S_IMODE(os.stat(session.password_path).st_mode), 0o600)

    def test_the_fields_take_the_desktops_editing_keys(self):
        with Session(accessibility=True) as session:
            session.start_program()
            setup = wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")[0]
            session.xdotool("windowfocus", "--sync", str(setup))
            # A slip in each field: Ctrl+A selects the first for the password
            # to replace, Ctrl+BackSpace deletes all of the second; Return
            # in the second saves.
            for slip, keys, then in (("slip", "ctrl+a", "Tab"), ("oops", "ctrl+BackSpace", "Return")):
                session.xdotool("type", slip)
                session.xdotool("key", keys)
                session.xdotool("type", "Ab3!")
                session.xdotool("key", then)
            wait_for(lambda: session.dialog_texts() == [SAVED],
                     lambda: f"{SAVED!r}, shown: {session.dialog_texts()}")
            with open(session.password_path, "rb") as file:
                self.assertEqual(plistlib.load(file), ["A", "b", "3", "!"])

    def test_the_window_manager_cannot_close_the_setup_window(self):
        with Session() as session:
            session._spawn(["openbox", "--sm-disable"], "openbox.log")
            # The setup window must be mapped under the window manager.
            wait_for(lambda: "window id" in session.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout, "the window manager")
            session.start_program()
            setup = wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")[0]
            wait_for(lambda: "_NET_FRAME_EXTENTS" in session.run(["xprop", "-id", str(setup)]).stdout,
                     "the window manager to frame the setup window")
            session.xdotool("windowactivate", "--sync", str(setup))
            session.xdotool("key", "alt+F4")
            # Nothing to wait for when nothing happens: give the request time.
            time.sleep(1)
            session.assert_running()
            self.assertEqual(session.find_windows(SETUP_TITLE), [setup])
            self.assertFalse(os.path.exists(session.password_path))

    def test_an_unreadable_password_file_refuses_every_lock(self):
        refused = "The screen was not locked: the password file could not be read. Choose a new password."
        for name, content in [
            ("cut short", b'<?xml version="1.0"?><plist><array><string>a</st'),
            # A NUL for a key, which libplist asserts against.
            ("NUL in XML", fixture("hostile/password-nul.xml.plist")),
            ("NUL in binary", fixture("hostile/password-nul.binary.plist")),
        ]:
            with self.subTest(name), Session() as session:
                session.write_settings(FIRST_RUN_SETTINGS)
                os.makedirs(session.config_dir, 0o700, exist_ok=True)
                with open(session.password_path, "wb") as file:
                    file.write(content)
                session.start_program()
                wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")
                answer = session.set_property("lock", "i", "1", check=False)
                self.assertNotEqual(answer.returncode, 0)
                self.assertIn("the password file could not be read", answer.stderr)
                wait_for(lambda: refused in session.log(), "the refusal in the log")
                self.assertEqual(session.grab_state("keyboard"), "free")
                self.assertIsNone(session.covering_windows())
                session.assert_running()
                self.assertIn("The unlock sequence file could not be read; a new password is needed.", session.log())


class KeySequence(unittest.TestCase):
    def test_wrong_keys_keep_the_lock_and_the_sequence_ends_it(self):
        # Attempts are bursts of keys with a pause between bursts. In any
        # order, an unknown key (x) begins every attempt afresh.
        for mode, order_matters, attempts, unlocking in [
            ("in order", True, {
                "a wrong key starts over": ["q7xwz"],
                "the keys in another order": ["7qwz"],
            }, "q7wz"),
            ("any order", False, {
                "an unknown key starts over": ["xzwxq7"],
                "a pause starts over": ["xzw", "q7"],
            }, "xz7wq"),
        ]:
            with self.subTest(mode), locked_session(order_matters) as (session, lock_windows):
                for name, bursts in attempts.items():
                    with self.subTest(name):
                        for index, burst in enumerate(bursts):
                            if index:
                                time.sleep(PAUSE)
                            type_keys(session, burst)
                        self.assertTrue(stays_locked(session, lock_windows))
                type_keys(session, unlocking)
                wait_for_unlock(session)


def white_field_centre(session):
    """The centre of the password field, the only long run of white on the
    lock screen, or None while there is none."""
    width, height, pixels = session.screenshot()
    white = b"\xff" * 3 * 150
    rows = []
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        start = row.find(white)
        if start >= 0:
            end = len(row) - len(row[start:].lstrip(b"\xff"))
            rows.append((y, (start + end) // 6))
    if not rows:
        return None
    return sum(x for _, x in rows) // len(rows), sum(y for y, _ in rows) // len(rows)


def moon_centre(session):
    """Where a click presses the moon button: beside the rightmost white
    of the icon row, white on the linen, along the top of the first
    monitor; None while the row is not drawn."""
    width, _, pixels = session.screenshot()
    monitor_width = next(w for x, y, w, _ in session.monitors() if (x, y) == (0, 0))
    white = b"\xff" * 3
    found = None
    for y in range(ICON_ROW_ROWS):
        row = pixels[3 * width * y:3 * (width * y + monitor_width)]
        end = len(row)
        while (at := row.rfind(white, 0, end)) >= 0 and at % 3:
            end = at + 2
        if at >= 0 and (found is None or at // 3 > found[0]):
            found = (at // 3, y)
    return found and (found[0] - 2, found[1])


def click(session, x, y):
    session.xdotool("mousemove", str(x), str(y), "click", "1")


def show_field(session):
    """Shows the password field with the moon button, unless a lock before
    left it shown; answers the field's centre."""
    moon = wait_for(lambda: moon_centre(session), "the moon button")
    # The lock screen is drawn whole: a field that shows is there by now.
    if white_field_centre(session) is None:
        click(session, *moon)
    return wait_for(lambda: white_field_centre(session), "the password field")


class TypedPassword(unittest.TestCase):
    def test_the_field_shows_only_while_the_moon_button_says_so(self):
        with locked_session(order_matters=True) as (session, _):
            moon = wait_for(lambda: moon_centre(session), "the moon button")
            self.assertIsNone(white_field_centre(session), "the field shows before the moon is pressed")
            click(session, *moon)
            wait_for(lambda: white_field_centre(session), "the moon to show the field")
            click(session, *moon)
            wait_for(lambda: white_field_centre(session) is None, "the moon to hide the field")
            # The keys are the unlock sequence's again.
            type_keys(session, PASSWORD)
            wait_for_unlock(session)

    def test_return_in_the_field_unlocks_with_the_password_only(self):
        with locked_session(order_matters=True) as (session, lock_windows):
            locked_at = time.monotonic()
            click(session, *show_field(session))
            time.sleep(max(0.0, locked_at + LOCKED_DOWN - time.monotonic()))
            for name, text in [("a part of it", PASSWORD[:-1]), ("in capitals", PASSWORD.upper())]:
                with self.subTest(name):
                    type_keys(session, text)
                    session.xdotool("key", "Return")
                    self.assertTrue(stays_locked(session, lock_windows))
                    session.xdotool("key", "--repeat", str(len(text)), "BackSpace")
            with self.subTest("typed, not yet entered"):
                # Keys typed into the field are no unlock sequence.
                type_keys(session, PASSWORD)
                self.assertTrue(stays_locked(session, lock_windows))
            session.xdotool("key", "Return")
            wait_for_unlock(session)

    def test_the_field_takes_the_desktops_editing_keys(self):
        # Each row: a slip typed into the field, the keys that mend it, then
        # the password and Return, which unlock only if the slip is gone.
        with locked_session(order_matters=True) as (session, _):
            for name, keys in [
                ("Ctrl+A selects the slip, which the password replaces", ["ctrl+a"]),
                ("Ctrl+BackSpace deletes all before the cursor", ["ctrl+BackSpace"]),
                ("Escape empties the field", ["Escape"]),
            ]:
                with self.subTest(name):
                    if session.covering_windows() is None:
                        session.lock()
                    locked_at = time.monotonic()
                    click(session, *show_field(session))
                    time.sleep(max(0.0, locked_at + LOCKED_DOWN - time.monotonic()))
                    type_keys(session, "slip")
                    session.xdotool("key", *keys)
                    type_keys(session, PASSWORD)
                    session.xdotool("key", "Return")
                    wait_for_unlock(session)


if __name__ == "__main__":
    unittest.main()
