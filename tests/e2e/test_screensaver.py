# SPDX-License-Identifier: GPL-3.0-or-later
"""Another locker engaging takes our lock screen down, but only the real
owner of the screen-saver name, and only once the login manager reports the
session locked: a screen saver that merely blanks must leave our lock up."""

import time
import unittest

import dbus
import dbus.lowlevel

from harness import BUS_NAME, FIRST_RUN_SETTINGS, INTERFACE, OBJECT_PATH, Session, wait_for

SCREENSAVER = "org.freedesktop.ScreenSaver"
NOT_HANDED_OVER = "Another screen locker engaged but the session is not locked; the lock screen stays."
PASSWORD = "ab"
# A pause in which a hand-over that should not come would have come: the
# session is reported locked already, so only a bus round trip stands before it.
QUIET = 0.5
# Well inside the first 0.4 s of a lock, in which its first steps are due.
MID_LOCK = 0.1
# Past the first steps of a lock (0.4 s in) and of an unlock, with room to spare.
SETTLE = 1.0


def active_changed(connection):
    signal = dbus.lowlevel.SignalMessage("/org/freedesktop/ScreenSaver", SCREENSAVER, "ActiveChanged")
    signal.append(dbus.Boolean(True))
    connection.send_message(signal)
    # A round trip over the same connection: the program handles its
    # messages in order, so the signal has been dealt with when this returns.
    connection.call_blocking(
        BUS_NAME, OBJECT_PATH, "org.freedesktop.DBus.Properties", "Get", "ss", (INTERFACE, "lock")
    )


def started(session, **settings):
    """The program started with PASSWORD, and the other locker owning the
    screen-saver name after it, as it may on a real desktop; answers the
    other locker's connection."""
    session.write_password(PASSWORD)
    session.write_settings(dict(FIRST_RUN_SETTINGS, **settings))
    session.start_program()
    owner = session.connect()
    reply = owner.request_name(SCREENSAVER, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    if reply != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        raise AssertionError(f"could not own {SCREENSAVER}")
    return owner


def assert_still_locked(test, session, windows):
    test.assertEqual(session.grab_state("keyboard"), "held")
    test.assertTrue(windows <= session.viewable_windows().keys(), "a lock window went away")


def wait_for_hand_over(session, windows):
    wait_for(lambda: session.grab_state("keyboard") == "free", "the keyboard to be free")
    wait_for(lambda: not windows & session.viewable_windows().keys(), "the lock windows to be unmapped")


class OtherLocker(unittest.TestCase):
    def test_only_the_name_owner_hands_over(self):
        with Session(logind=True) as session:
            session.set_locked_hint(True)
            owner = started(session)
            windows = session.lock()

            active_changed(session.connect())
            time.sleep(QUIET)
            assert_still_locked(self, session, windows)

            active_changed(owner)
            wait_for_hand_over(session, windows)

    def test_hand_over_once_the_session_is_locked(self):
        # The other locker may set the hint before its signal or just after it.
        for hint_first in (True, False):
            with self.subTest(hint_first=hint_first), Session(logind=True) as session:
                owner = started(session)
                windows = session.lock()
                if hint_first:
                    session.set_locked_hint(True)
                active_changed(owner)
                if not hint_first:
                    session.set_locked_hint(True)
                wait_for_hand_over(session, windows)
                self.assertNotIn(NOT_HANDED_OVER, session.log())

    def test_a_blank_without_a_locked_session_leaves_the_lock(self):
        for logind in (True, False):
            with self.subTest(logind=logind), Session(logind=logind) as session:
                owner = started(session)
                windows = session.lock()
                active_changed(owner)
                # Logged once the login manager's time is up, or at once without one.
                wait_for(lambda: NOT_HANDED_OVER in session.log(), "the log line")
                assert_still_locked(self, session, windows)
                if logind:
                    # A lock of the session long after the blank hands nothing over.
                    session.set_locked_hint(True)
                    time.sleep(QUIET)
                    assert_still_locked(self, session, windows)
                session.xdotool("type", "--delay", "50", PASSWORD)
                wait_for(session.unlocked, "the unlock")

    def test_hand_over_at_the_start_of_a_lock_with_an_unlock_transition(self):
        # The session locked before our lock, so that the hand-over comes at
        # once; or a moment after the signal, so that the lock's delayed steps
        # fall due while the unlock transition plays.
        for hint_delay in (None, MID_LOCK):
            with self.subTest(hint_delay=hint_delay), Session(logind=True) as session:
                owner = started(session, closeAnimation=1)
                if hint_delay is None:
                    session.set_locked_hint(True)
                session.set_property("lock", "i", "1")
                active_changed(owner)
                if hint_delay is not None:
                    time.sleep(hint_delay)
                    session.set_locked_hint(True)

                def all_clear():
                    return not session.viewable_windows() and session.grab_state("keyboard") == "free"

                def what():
                    mapped = session.viewable_windows()
                    return f"no window of ours mapped and the keyboard free; mapped: {mapped}"

                wait_for(all_clear, what)
                # Nothing the lock had set going comes back later.
                time.sleep(SETTLE)
                self.assertEqual(session.viewable_windows(), {})
                self.assertTrue(session.unlocked())

                session.lock()
                session.xdotool("type", "--delay", "50", PASSWORD)
                wait_for(lambda: session.unlocked() and all_clear(), what)


if __name__ == "__main__":
    unittest.main()
