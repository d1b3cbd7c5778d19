# SPDX-License-Identifier: GPL-3.0-or-later
"""The stillgate that its guard starts again after a crash while locked:
Locked reads true all through the restart, and when the password file can
no longer be read the screen stays locked under the guard's covers, which
say so and how to get back in."""

import os
import signal
import threading
import time
import unittest

import dbus

from harness import BUS_NAME, INTERFACE, OBJECT_PATH, STILLGATE, fixture, wait_for
from test_crash import (COVER_NAME, PASSWORD, children, desktop_shows, locked_session, lock_screen_back,
                        named, the_guard, unlock)
from test_unlock import SETUP_TITLE

KEPT = "The screen stays locked under the guard's covers, which no key opens"
# Keys that must change nothing get this long to show a wrong effect.
SETTLE = 0.5


class LockedWatcher:
    """Reads Locked again and again from another connection while the block
    lasts, from the moment it is true; `seen` holds (owner, value) of every
    answer, the owner being the unique name of the process that gave it."""

    def __init__(self, session):
        self._session = session
        self._bus = session.connect()
        self.seen = []
        self._going = threading.Event()
        self._thread = threading.Thread(target=self._watch)

    def __enter__(self):
        wait_for(lambda: self._session.get_property("Locked") == "b true", "Locked")
        self._going.set()
        self._thread.start()
        wait_for(lambda: self.seen, "a first read")
        return self

    def __exit__(self, *exc):
        self._going.clear()
        self._thread.join()

    def false_reads(self):
        """How many reads of each owner answered false."""
        counts = {}
        for owner, value in self.seen:
            if not value:
                counts[owner] = counts.get(owner, 0) + 1
        return counts

    def owners(self):
        return list(dict.fromkeys(owner for owner, _ in self.seen))

    def _watch(self):
        while self._going.is_set():
            try:
                owner = self._bus.get_name_owner(BUS_NAME)
                value = self._bus.call_blocking(owner, OBJECT_PATH, dbus.PROPERTIES_IFACE, "Get", "ss",
                                                (INTERFACE, "Locked"))
                self.seen.append((str(owner), bool(value)))
            except dbus.DBusException:
                pass  # no owner, or it went while asked
            # Often enough to see a state of a few milliseconds; rarely enough
            # to leave the program and the bus their time.
            time.sleep(0.005)


def restarted(guard):
    """The stillgate that the guard started again, once it runs."""
    return [child for child in children(guard) if named(child, "stillgate")]


def text_on_every_monitor(session):
    """Whether something other than black is drawn in the middle band of
    every monitor, where the guard writes its line."""
    width, _, pixels = session.screenshot()
    for mx, my, mw, mh in session.monitors():
        band = range(my + mh // 2 - 16, my + mh // 2 + 4)
        if not any(pixels[3 * (width * y + mx):3 * (width * y + mx + mw)].strip(b"\0") for y in band):
            return False
    return True


def crash(session, name):
    session.program.send_signal(getattr(signal, name))
    session.program.wait()


class Restart(unittest.TestCase):
    def test_locked_reads_true_all_through_a_restart(self):
        session = locked_session()
        try:
            guard = the_guard(session)
            with LockedWatcher(session) as watcher:
                crash(session, "SIGKILL")
                wait_for(lambda: lock_screen_back(session, guard), "the lock screen to come back")
                wait_for(lambda: len(watcher.owners()) == 2, "a read of the restarted one")
            self.assertEqual(watcher.false_reads(), {}, f"owners: {watcher.owners()}")
            unlock(session)
            self.assertEqual(session.get_property("Locked"), "b false")
        finally:
            session.close()

    def test_an_unreadable_password_file_keeps_the_screen_locked_with_the_way_back_in_on_it(self):
        for name, what, content in [
            # Garbage, not a mode: a test run as root reads any file.
            ("SIGKILL", "garbage", b"garbage"),
            ("SIGSEGV", "garbage", b"garbage"),
            # A NUL for a key, which libplist asserts against: the restarted
            # one must not abort as well, time after time.
            ("SIGKILL", "NUL in XML", fixture("hostile/password-nul.xml.plist")),
            ("SIGKILL", "NUL in binary", fixture("hostile/password-nul.binary.plist")),
        ]:
            with self.subTest(name, file=what):
                session = locked_session()
                try:
                    guard = the_guard(session)
                    with open(session.password_path, "wb") as file:
                        file.write(content)
                    with LockedWatcher(session) as watcher:
                        crash(session, name)
                        wait_for(lambda: text_on_every_monitor(session), "the line on every cover")
                        wait_for(lambda: KEPT in session.log(), "the restarted one's line in the log")
                        self.assertFalse(desktop_shows(session), "the desktop shows")
                        self.assertIsNotNone(session.covering_windows())
                        self.assertEqual(len(session.find_windows(COVER_NAME)), len(session.monitors()))
                        self.assertEqual(session.grab_state("keyboard"), "held")
                        self.assertEqual(session.grab_state("pointer"), "held")
                        # No key unlocks, the old password's neither.
                        session.xdotool("type", "--delay", "50", PASSWORD)
                        time.sleep(SETTLE)
                        self.assertEqual(session.grab_state("keyboard"), "held")
                        self.assertTrue(text_on_every_monitor(session))
                        # Locked: `stillgate --lock` has nothing to do.
                        self.assertEqual(session.run([STILLGATE, "--lock"]).returncode, 0)
                        wait_for(lambda: len(watcher.owners()) == 2, "a read of the restarted one")
                    self.assertEqual(watcher.false_reads(), {}, f"owners: {watcher.owners()}")
                    self.assertEqual(session.get_property("Locked"), "b true")

                    # On a text console: pkill -x stillgate-guard.
                    (stillgate,) = wait_for(lambda: restarted(guard), "the restarted stillgate")
                    os.kill(guard, signal.SIGTERM)
                    wait_for(session.unlocked, "the screen to be free and the grabs let go")
                    wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")
                    wait_for(lambda: session.get_property("Locked") == "b false", "Locked false")
                    self.assertTrue(named(stillgate, "stillgate"), "the restarted stillgate went")
                finally:
                    session.close()


    def test_an_unreadable_settings_file_is_set_aside_and_the_lock_screen_comes_back(self):
        for name in ("nul-in-string.xml.plist", "nul-in-key.binary.plist"):
            with self.subTest(name):
                session = locked_session()
                try:
                    guard = the_guard(session)
                    content = fixture("hostile/" + name)
                    with open(session.settings_path, "wb") as file:
                        file.write(content)
                    crash(session, "SIGKILL")
                    wait_for(lambda: lock_screen_back(session, guard), "the lock screen to come back")
                    self.assertFalse(desktop_shows(session), "the desktop shows")
                    with open(session.settings_path + ".unreadable", "rb") as file:
                        self.assertEqual(file.read(), content)
                    unlock(session)
                finally:
                    session.close()


if __name__ == "__main__":
    unittest.main()
