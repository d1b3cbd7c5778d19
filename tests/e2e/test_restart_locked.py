"""The stillgate that its guard starts again after a crash while locked:
Locked reads true all through the restart."""

import signal
import threading
import time
import unittest

import dbus

from harness import BUS_NAME, INTERFACE, OBJECT_PATH, wait_for
from test_crash import locked_session, lock_screen_back, the_guard, unlock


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


if __name__ == "__main__":
    unittest.main()
