# SPDX-License-Identifier: GPL-3.0-or-later
"""A lock stays a lock when stillgate or its guard dies: the real program,
killed while locked, looked at from outside."""

import os
import signal
import subprocess
import time
import unittest

from harness import BUS_NAME, FIRST_RUN_SETTINGS, TWO_MONITORS, KeyboardWatcher, Session, wait_for

PASSWORD = "q7wz"
DESKTOP = (255, 0, 255)
COVER_NAME = "stillgate-guard cover"
GUARD_NAME = "stillgate-guard"
# What the guard says once it has covered the screens for a stillgate that died.
WENT_AWAY = "stillgate went away while locked"


def locked_session():
    session = Session(screen="2048x768x24", xrandr=TWO_MONITORS)
    session.__enter__()
    try:
        # A crash by a signal is the point here, not a fault for the
        # sanitizers to report.
        session.env["ASAN_OPTIONS"] = ":".join(
            filter(None, [session.env.get("ASAN_OPTIONS"), "handle_segv=0", "handle_abort=0"]))
        session.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP])
        session.write_password(PASSWORD)
        session.write_settings(FIRST_RUN_SETTINGS)
        session.start_program()
        session.lock()
    except BaseException:
        session.close()
        raise
    return session


def children(pid):
    found = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split()
    return [int(child) for child in found]


def named(pid, name):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip() == name
    except OSError:
        return False


def the_guard(session):
    """The guard process of the program; it may have other children for a
    moment, the scripts it runs."""
    def guards():
        return [child for child in children(session.program.pid) if named(child, "stillgate-guard")]
    (guard,) = wait_for(guards, "the guard")
    return guard


def desktop_shows(session):
    _, _, pixels = session.screenshot()
    colour = bytes(DESKTOP)
    return any(pixels[i:i + 3] == colour for i in range(0, len(pixels), 3))


def windows_of(session, pid):
    """The windows that the X server still keeps of the process `pid` (by
    the _NET_WM_PID that Qt sets on each)."""
    return session.run(["xdotool", "search", "--pid", str(pid)], check=False).stdout.split()


def wait_for_the_crash(session, pid):
    """Waits until the X server has taken away the windows of the dead
    stillgate `pid` and the guard has answered its loss: from then on the
    desktop shows unless the guard covers it."""
    wait_for(lambda: not windows_of(session, pid), "the X server to take the dead stillgate's windows away")
    wait_for(lambda: WENT_AWAY in session.log(), "the guard to answer the crash")


def lock_screen_back(session, guard):
    """True once a restarted stillgate shows its lock screen and the guard's
    covers are gone."""
    return (any(named(child, "stillgate") for child in children(guard))
            and session.session_bus.name_has_owner(BUS_NAME)
            and session.covering_windows() and not session.find_windows(COVER_NAME))


def unlock(session):
    session.xdotool("type", "--delay", "50", PASSWORD)
    wait_for(session.unlocked, "the screen to be free and the grabs let go")


class StillgateDies(unittest.TestCase):
    def test_a_crash_while_locked_leaves_the_screen_locked_and_the_lock_screen_comes_back(self):
        for name in ("SIGKILL", "SIGSEGV", "SIGABRT"):
            with self.subTest(name):
                session = locked_session()
                try:
                    guard = the_guard(session)
                    with KeyboardWatcher(session) as watcher:
                        pid = session.program.pid
                        session.program.send_signal(getattr(signal, name))
                        crashed = time.monotonic()
                        session.program.wait()
                        wait_for_the_crash(session, pid)
                        self.assertFalse(desktop_shows(session), "the desktop shows after the crash")
                        wait_for(lambda: lock_screen_back(session, guard), "the lock screen to come back")
                    self.assertNotIn("free", watcher.states())
                    back = time.monotonic()
                    print(f"{name}: the lock screen was back {1000 * (back - crashed):.0f} ms after the crash")
                    unlock(session)
                finally:
                    session.close()

    def test_a_crash_loop_keeps_the_screen_locked(self):
        session = locked_session()
        try:
            guard = the_guard(session)
            session.program.kill()
            session.program.wait()
            # Every stillgate the guard starts dies at once, until it gives up.
            killed = set()

            def started():
                return [child for child in children(guard)
                        if child not in killed and named(child, "stillgate")]

            while len(killed) < 5:
                for child in wait_for(started, lambda: f"a stillgate started after {len(killed)} killed",
                                      interval=0.01):
                    os.kill(child, signal.SIGKILL)
                    killed.add(child)
            wait_for(lambda: "could not be started again" in session.log(), "the guard to give up")
            self.assertFalse(desktop_shows(session), "the desktop shows")
            self.assertEqual(session.grab_state("keyboard"), "held")
            self.assertEqual(session.grab_state("pointer"), "held")
            self.assertEqual(len(session.find_windows(COVER_NAME)), len(session.monitors()))
        finally:
            session.close()


class GuardDies(unittest.TestCase):
    def test_stillgate_holds_the_input_itself_and_a_new_guard_keeps_the_next_crash_locked(self):
        session = locked_session()
        try:
            guard = the_guard(session)
            with KeyboardWatcher(session) as watcher:
                os.kill(guard, signal.SIGKILL)
                killed = time.monotonic()
                wait_for(lambda: any(named(child, "stillgate-guard") and child != guard
                                     for child in children(session.program.pid)), "a new guard")
                # Told of the lock, the new guard maps its input window; the
                # dead guard's went with it.
                wait_for(lambda: session.find_windows(GUARD_NAME), "the new guard to be told of the lock")
            held = [at for at, state in watcher.seen if at > killed and state == "held"]
            self.assertTrue(held, "the keyboard is not held after the guard died")
            print(f"the keyboard was held again {1000 * (held[0] - killed):.0f} ms after the guard died "
                  f"(a probe's start included); seen free {watcher.states().count('free')} times")
            self.assertEqual(session.grab_state("keyboard"), "held")

            # The new guard waits beside the lock window: a crash now stays locked.
            guard = the_guard(session)
            pid = session.program.pid
            session.program.kill()
            session.program.wait()
            wait_for_the_crash(session, pid)
            self.assertFalse(desktop_shows(session), "the desktop shows after the crash")
            self.assertEqual(session.grab_state("keyboard"), "held")
            wait_for(lambda: lock_screen_back(session, guard), "the lock screen to come back")
            unlock(session)
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main()
