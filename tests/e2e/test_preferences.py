# SPDX-License-Identifier: GPL-3.0-or-later
"""The preferences window worked as a user would: opened from the tray menu,
one option changed on each tab, each written to properties.plist at once and
shown by the next lock; the daily lock a minute ahead; the warning of lock
on wake; files that are no picture; display-off delays that must not turn
the display off as a lock starts."""

import datetime
import os
import plistlib
import time
import unittest

from a11y import POLL, open_preferences
from harness import FIRST_RUN_SETTINGS, HANG_GUARD, STILLGATE, Session, wait_for

# How many of the program's seconds pass in one of the daily lock's test.
DAILY_RATE = 10.0
# And in one of the display-off delay's tests.
TIMEOUT_RATE = 20.0


def centre_colour(session, size=60):
    """The mean (red, green, blue) of a square in the middle of the screen,
    where the padlock is."""
    width, height, pixels = session.screenshot()
    sums = [0, 0, 0]
    for y in range(height // 2 - size // 2, height // 2 + size // 2):
        row = pixels[(y * width + width // 2 - size // 2) * 3:(y * width + width // 2 + size // 2) * 3]
        for channel in range(3):
            sums[channel] += sum(row[channel::3])
    return [total / (size * size) for total in sums]


def wait_for_key(session, key, value):
    return wait_for(lambda: session.settings().get(key) == value,
                    lambda: f"{key} to be {value!r}, not {session.settings().get(key)!r}")


def display_off_after(session, minutes):
    """Locks and waits for the display to be turned off; answers how many of
    the program's seconds had passed then at most, which a delay turned to
    0 keeps far below `minutes`."""
    turned = session.log().count("turning off")
    locked_at = session.clock()
    session.lock()
    wait_for(lambda: session.log().count("turning off") > turned, "the display turned off",
             timeout=minutes * 60 / TIMEOUT_RATE + HANG_GUARD)
    return session.clock() - locked_at


def stored_password(session):
    with open(session.password_path, "rb") as file:
        return "".join(plistlib.load(file))


def red_padlock(colour):
    red, _, blue = colour
    return red > blue


def blue_padlock(colour):
    red, _, blue = colour
    return blue > red


def lock_and_unlock(session, password, padlock=None):
    """Locks, waits for the padlock that `padlock` tells by its colour, if
    any, and unlocks by the password."""
    session.lock()
    if padlock:
        wait_for(lambda: padlock(centre_colour(session)), lambda: f"{padlock.__name__}: {centre_colour(session)}")
    session.xdotool("type", "--delay", "80", password)
    wait_for(session.unlocked, "the unlock")


class Preferences(unittest.TestCase):
    def test_one_option_on_each_tab_is_written_at_once_and_shown_by_the_next_lock(self):
        with Session(accessibility=True) as session:
            ui, general = open_preferences(session)
            lock_and_unlock(session, "ab", red_padlock)

            # General: open at login writes an autostart entry that runs
            # this executable, and takes it away again.
            entry = os.path.join(session.env["XDG_CONFIG_HOME"], "autostart", "stillgate.desktop")
            login = general.widget("check box", "Open Stillgate at login")
            # The choice is stored first, then the entry follows it.
            login.click()
            wait_for_key(session, "openAtLogin", True)
            wait_for(lambda: os.path.exists(entry), "the autostart entry")
            with open(entry, encoding="utf-8") as desktop:
                self.assertIn("Exec=" + os.path.realpath(STILLGATE), desktop.read().splitlines())
            login.click()
            wait_for_key(session, "openAtLogin", False)
            wait_for(lambda: not os.path.exists(entry), "the autostart entry gone")

            # Appearance: the blue padlock, shown by the next lock.
            general.widget("check box", "Appearance").click()
            appearance = ui.window("Appearance")
            appearance.widget("combo box", "Lock image").choose("Blue")
            wait_for_key(session, "lockImageType", 1)
            appearance.widget("check box", "The time").click()
            wait_for_key(session, "showTime", False)

            # Animations: one unlock transition on, the others off.
            appearance.widget("check box", "Animations").click()
            animations = ui.window("Animations")
            animations.widget("check box", "Unlock Right").click()
            wait_for_key(session, "closeAnimation", 3)
            states = lambda: [animations.widget("check box", "Unlock " + name).checked()  # noqa: E731
                              for name in ("Fade", "Up", "Down", "Right", "Left")]
            wait_for(lambda: states() == [False, False, False, True, False],
                     lambda: f"only Right on, not {states()}", interval=POLL)

            # Security: a new password, given the current one.
            animations.widget("check box", "Security").click()
            security = ui.window("Security")
            for name, text in (("Current password", "ab"), ("New password", "xyz"), ("Confirm", "xyz")):
                security.widget("password text", name).set_text(text)
            security.widget("push button", "Change Password").click()
            wait_for(lambda: stored_password(session) == "xyz", "the new password stored")
            ui.window("Stillgate").widget("push button", "OK").click()
            security.widget("check box", "The password must be typed in order").click()
            wait_for_key(session, "orderMatters", True)

            # Shortcuts: a new key, grabbed at once.
            security.widget("check box", "Shortcuts").click()
            shortcuts = ui.window("Shortcuts")
            key = shortcuts.widget("text", "Shortcut key")
            key.set_text("K")
            key.press("Return")
            wait_for_key(session, "shortcutKey", 40)
            self.assertEqual(session.settings()["shortcutString"], "K")

            # Remote Lock: the lines to copy.
            shortcuts.widget("check box", "Remote Lock").click()
            remote = ui.window("Remote Lock")
            lines = [name for role, name in remote.widgets() if "busctl" in name]
            self.assertTrue(any(line.endswith("lock i 1") for line in lines), lines)

            session.xdotool("key", "super+alt+k")
            session.wait_for_lock()
            wait_for(lambda: blue_padlock(centre_colour(session)),
                     lambda: f"the blue padlock at the next lock: {centre_colour(session)}")
            session.xdotool("type", "--delay", "80", "xyz")
            wait_for(session.unlocked, "the unlock by the new password")

    def test_the_daily_lock_comes_at_the_minute_chosen(self):
        with Session(accessibility=True) as session:
            # The program's minutes pass in seconds, from a morning that no
            # midnight follows soon.
            morning = datetime.datetime.combine(datetime.date.today(), datetime.time(10))
            session.shift_clock(time.mktime(morning.timetuple()), DAILY_RATE)
            ui, general = open_preferences(session)
            general.widget("check box", "Lock the screen every day at").click()
            wait_for_key(session, "useTimer", True)
            picker = general.widget("spin button", "Time of the daily lock")
            wait_for(picker.enabled, "the time picker", interval=POLL)
            # Two of the program's minutes ahead, which leaves a minute of
            # them to type it in.
            now = datetime.datetime.fromtimestamp(session.clock()).replace(second=0, microsecond=0)
            ahead = now + datetime.timedelta(minutes=2)
            # Each part selected, then typed over.
            picker.press("Home")
            session.xdotool("key", "--delay", "50", "shift+Right", "shift+Right", *ahead.strftime("%H"),
                            "End", "shift+Left", "shift+Left", *ahead.strftime("%M"))
            # Hour, minute, then the whole date are written.
            wait_for_key(session, "minute", ahead.minute)
            wait_for(lambda: "date" in session.settings(), "the date stored")
            self.assertEqual(session.settings()["hour"], ahead.hour)
            wait_for(session.covering_windows, "the daily lock", timeout=180 / DAILY_RATE + HANG_GUARD,
                     interval=0.1)
            # The seconds of the choice are not counted, so the lock comes
            # within the minute chosen, never before it.
            self.assertGreaterEqual(datetime.datetime.fromtimestamp(session.clock()), ahead)

    def test_lock_on_wake_warns_and_go_back_leaves_it_off(self):
        with Session(accessibility=True) as session:
            ui, general = open_preferences(session)
            wake = general.widget("check box", "Lock the screen when the computer goes to sleep")
            wake.click()
            wait_for_key(session, "lockOnWake", True)
            self.assertIn("Please make sure this is disabled in your desktop's settings before continuing.",
                          " ".join(session.dialog_texts()))
            ui.window("Stillgate").widget("push button", "Go Back").click()
            wait_for_key(session, "lockOnWake", False)
            wait_for(lambda: not wake.checked(), "the check box off again", interval=POLL)

    def test_a_display_off_delay_above_0_or_unreadable_never_turns_the_display_off_as_the_lock_starts(self):
        # Half a minute typed is stored as a whole one, the delay the next
        # start has.
        with Session(accessibility=True) as session:
            session.shift_clock(time.time(), TIMEOUT_RATE)
            _, general = open_preferences(session)
            field = general.widget("text", "Minutes before the display turns off")
            field.set_text("0.5")
            field.press("Return")
            wait_for_key(session, "timeoutTime", 1)
            session.stop_program()
            session.start_program()
            self.assertGreaterEqual(display_off_after(session, 1), 60)
        # A stored delay that cannot be one reads as the first-run 5 minutes.
        for name, stored in [("NaN", float("nan")), ("2^63-1", 2**63 - 1), ("-1", -1)]:
            with self.subTest(name), Session() as session:
                session.shift_clock(time.time(), TIMEOUT_RATE)
                session.write_password("ab")
                session.write_settings(dict(FIRST_RUN_SETTINGS, timeoutTime=stored))
                session.start_program()
                self.assertGreaterEqual(display_off_after(session, 5), 300)

    def test_a_file_that_is_no_picture_leaves_the_background_as_it_was(self):
        with Session(accessibility=True) as session:
            ui, general = open_preferences(session, dict(FIRST_RUN_SETTINGS, desktopImageType=1))
            notes = os.path.join(session.root, "notes.txt")
            with open(notes, "w", encoding="utf-8") as text:
                text.write("not a picture\n")
            fifo = os.path.join(session.root, "pipe.png")
            os.mkfifo(fifo)
            general.widget("check box", "Appearance").click()
            appearance = ui.window("Appearance")
            background = appearance.widget("combo box", "Background")
            for path in (notes, fifo):
                with self.subTest(path=os.path.basename(path)):
                    background.choose("Custom Picture…")
                    name = ui.window("Select a custom background image.").widget("text", "File name:")
                    name.set_text(path)
                    name.press("Return")
                    wait_for(lambda: "Linen" in background.look()["name"], "the pop-up back on linen", interval=POLL)
                    self.assertEqual(session.settings()["desktopImageType"], 1)
                    self.assertNotIn("desktopImageURL", session.settings())
            # Still answering: a lock comes and goes.
            lock_and_unlock(session, "ab")


if __name__ == "__main__":
    unittest.main()
