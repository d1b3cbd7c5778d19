"""Another locker engaging takes our lock screen down, if it is the real one."""

import unittest

import dbus
import dbus.lowlevel

from harness import BUS_NAME, INTERFACE, OBJECT_PATH, Session, wait_for

SCREENSAVER = "org.freedesktop.ScreenSaver"


def active_changed(connection):
    signal = dbus.lowlevel.SignalMessage("/org/freedesktop/ScreenSaver", SCREENSAVER, "ActiveChanged")
    signal.append(dbus.Boolean(True))
    connection.send_message(signal)
    # A round trip over the same connection: the program handles its
    # messages in order, so the signal has been dealt with when this returns.
    connection.call_blocking(
        BUS_NAME, OBJECT_PATH, "org.freedesktop.DBus.Properties", "Get", "ss", (INTERFACE, "lock")
    )


class OtherLocker(unittest.TestCase):
    def test_only_the_name_owner_unlocks(self):
        with Session() as session:
            session.start_program()
            # The other locker comes after us, as it may on a real desktop.
            owner = session.connect()
            self.assertEqual(
                owner.request_name(SCREENSAVER, dbus.bus.NAME_FLAG_DO_NOT_QUEUE),
                dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER,
            )
            windows = session.lock()

            active_changed(session.connect())
            self.assertEqual(session.grab_state("keyboard"), "held")
            self.assertTrue(windows <= session.viewable_windows().keys(), "a lock window went away")

            active_changed(owner)
            wait_for(lambda: session.grab_state("keyboard") == "free", "the keyboard to be free")
            wait_for(
                lambda: not windows & session.viewable_windows().keys(),
                "the lock windows to be unmapped",
            )


if __name__ == "__main__":
    unittest.main()
