# SPDX-License-Identifier: GPL-3.0-or-later
"""stillgate-guard on its own: the test plays stillgate at the other end of
the socket and looks at the X server from outside."""

import collections
import ctypes
import os
import re
import select
import socket
import struct
import threading
import unittest

from harness import HANG_GUARD, TWO_MONITORS, Session, geometry, wait_for

GUARD = os.environ["GUARD"]

FORMAT = "=BBHhhII"
SIZE = struct.calcsize(FORMAT)
LOCK, UNLOCK, COVERED, PING, LOCK_WINDOW, HELLO = 1, 2, 3, 4, 5, 7
# The protocol version that this build speaks, in HELLO's time.
VERSION = 1
(HELD, REFUSED, KEY_PRESS, KEY_RELEASE, BUTTON_PRESS, BUTTON_RELEASE, PONG, WINDOW, RELEASED,
 COVERING) = range(64, 74)
REFUSED_BITS = {"keyboard": 1, "pointer": 2}
SHIFT_MASK = 1

INPUT_NAME = "stillgate-guard"
COVER_NAME = "stillgate-guard cover"
GAP_NAME = "stillgate-guard gap"

Message = collections.namedtuple("Message", "kind detail state x y time window")

# A stand-in for a restarted stillgate: it writes down how it was started,
# then carries the messages between the guard and the test.
RELAY = r"""
import os, select, socket, sys
with open(os.environ["RESTART_RECORD"], "a") as record:
    record.write(" ".join(sys.argv[1:]) + " " + os.environ.get("STILLGATE_GUARD_FD", "-") + "\n")
guard = socket.socket(fileno=int(os.environ["STILLGATE_GUARD_FD"]))
test = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
test.connect(os.environ["RESTART_SOCKET"])
other = {guard: test, test: guard}
while True:
    for end in select.select(list(other), [], [])[0]:
        try:
            data = end.recv(4096)
            other[end].sendall(data)
        except OSError:
            data = b""
        if not data:
            sys.exit(0)
"""

# A stillgate that never comes up.
FAILING = ["/bin/sh", "-c", 'echo "$1 ${STILLGATE_GUARD_FD:--}" >> "$RESTART_RECORD"; exit 1', "stand-in"]


class Connection:
    """Stillgate's end of the socket."""

    def __init__(self, end):
        self.end = end
        self.buffer = b""
        self.token = 0

    def send(self, kind, time=0, detail=0, window=0):
        self.end.sendall(struct.pack(FORMAT, kind, detail, 0, 0, 0, time, window))

    def greet(self, version=VERSION):
        """Checks that the guard's first message is its hello, and says ours."""
        first = self.next()
        if (first.kind, first.time) != (HELLO, VERSION):
            raise AssertionError(f"the guard's first message was {first}, not its hello")
        self.send(HELLO, time=version)

    def name(self, window):
        """Tells the guard that `window` is one of the lock screen's."""
        self.send(LOCK_WINDOW, detail=1, window=window)

    def next(self):
        while len(self.buffer) < SIZE:
            ready, _, _ = select.select([self.end], [], [], HANG_GUARD)
            if not ready:
                raise AssertionError("timed out waiting for a message of the guard")
            data = self.end.recv(4096)
            if not data:
                raise AssertionError("the guard closed the socket")
            self.buffer += data
        message, self.buffer = Message(*struct.unpack(FORMAT, self.buffer[:SIZE])), self.buffer[SIZE:]
        return message

    def expect(self, *kinds):
        """The next message of one of `kinds`; others on the way are passed by."""
        while True:
            message = self.next()
            if message.kind in kinds:
                return message

    def sync(self):
        """Answers the messages that come before the guard has handled all
        that was sent until now."""
        self.token += 1
        self.send(PING, self.token)
        seen = []
        while (message := self.next()) != (PONG, 0, 0, 0, 0, self.token, 0):
            seen.append(message)
        return seen

    def lock(self):
        self.send(LOCK)
        return self.expect(HELD, REFUSED)

    def close(self):
        self.end.close()


class OtherClient:
    """Another program of the user, which may do anything to any window."""

    def __init__(self, env):
        self.x = ctypes.CDLL("libX11.so.6")
        window, display_p, integer, unsigned = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_uint
        signatures = {
            "XOpenDisplay": ([ctypes.c_char_p], display_p),
            "XDefaultRootWindow": ([display_p], window),
            "XCreateSimpleWindow": ([display_p, window, integer, integer, unsigned, unsigned, unsigned,
                                     ctypes.c_ulong, ctypes.c_ulong], window),
            "XMapRaised": ([display_p, window], integer),
            "XRaiseWindow": ([display_p, window], integer),
            "XLowerWindow": ([display_p, window], integer),
            "XUnmapWindow": ([display_p, window], integer),
            "XDestroyWindow": ([display_p, window], integer),
            "XReparentWindow": ([display_p, window, window, integer, integer], integer),
            "XMoveResizeWindow": ([display_p, window, integer, integer, unsigned, unsigned], integer),
            "XGrabKeyboard": ([display_p, window, integer, integer, integer, ctypes.c_ulong], integer),
            "XGrabPointer": ([display_p, window, integer, unsigned, integer, integer, window, ctypes.c_ulong,
                              ctypes.c_ulong], integer),
            "XUngrabKeyboard": ([display_p, ctypes.c_ulong], integer),
            "XUngrabPointer": ([display_p, ctypes.c_ulong], integer),
            "XSync": ([display_p, integer], integer),
            "XInternAtom": ([display_p, ctypes.c_char_p, integer], ctypes.c_ulong),
            "XGetSelectionOwner": ([display_p, ctypes.c_ulong], window),
            "XCloseDisplay": ([display_p], integer),
        }
        for name, (arguments, result) in signatures.items():
            getattr(self.x, name).argtypes = arguments
            getattr(self.x, name).restype = result
        # A window that is gone by the time a request reaches it is no reason to exit.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler(lambda display, error: 0)
        self.x.XSetErrorHandler(self._ignore)
        # Xlib reads the cookie's file from the environment.
        os.environ["XAUTHORITY"] = env["XAUTHORITY"]
        self.display = self.x.XOpenDisplay(env["DISPLAY"].encode())
        if not self.display:
            raise AssertionError("the other client cannot open the display")
        self.root = self.x.XDefaultRootWindow(self.display)

    def window(self):
        return self.x.XCreateSimpleWindow(self.display, self.root, 0, 0, 300, 200, 0, 0, 0)

    def __call__(self, request, *arguments):
        """Makes the request, and in the same write asks for the keyboard
        and pointer; answers which of them it got (and let go at once)."""
        getattr(self.x, request)(self.display, *arguments)
        grab_success, asynchronous = 0, 1
        keyboard = self.x.XGrabKeyboard(self.display, self.root, 0, asynchronous, asynchronous, 0) == grab_success
        pointer = self.x.XGrabPointer(self.display, self.root, 0, 0, asynchronous, asynchronous, 0, 0,
                                      0) == grab_success
        self.x.XUngrabKeyboard(self.display, 0)
        self.x.XUngrabPointer(self.display, 0)
        self.x.XSync(self.display, 0)
        return [device for device, got in (("keyboard", keyboard), ("pointer", pointer)) if got]

    def selection_owner(self, name):
        """The window that owns the selection, or 0."""
        return self.x.XGetSelectionOwner(self.display, self.x.XInternAtom(self.display, name.encode(), 0))

    def close(self):
        self.x.XCloseDisplay(self.display)


# What another client does to a window of the guard: the request and its
# arguments, given the other client, the window and another window of the
# other client that is mapped.
TAMPERINGS = {
    "unmap": lambda other, window, mapped: ("XUnmapWindow", window),
    "destroy": lambda other, window, mapped: ("XDestroyWindow", window),
    "reparent": lambda other, window, mapped: ("XReparentWindow", window, other.window(), 0, 0),
    "lower": lambda other, window, mapped: ("XLowerWindow", window),
    "move and resize": lambda other, window, mapped: ("XMoveResizeWindow", window, 300, 200, 10, 10),
    "map a window above": lambda other, window, mapped: ("XMapRaised", other.window()),
    "raise a window above": lambda other, window, mapped: ("XRaiseWindow", mapped),
}


def start_guard(session, restart=None, kind=socket.SOCK_SEQPACKET, greet=True, **options):
    """The guard with its socket's other end, as stillgate starts it, the
    hellos said unless `greet` is false."""
    ours, theirs = socket.socketpair(socket.AF_UNIX, kind)
    argv = [GUARD, "--socket-fd", str(theirs.fileno())]
    if restart:
        argv += ["--restart", *restart]
    # Its log is the one the session prints.
    guard = session._spawn(argv, "stillgate.log", pass_fds=(theirs.fileno(),), **options)
    theirs.close()
    session._cleanup.callback(ours.close)
    connection = Connection(ours)
    if greet:
        connection.greet()
        connection.sync()
    return guard, connection


def relay_restart(session):
    """A restart command for the guard and a listener at which each
    restarted stand-in connects; the places it records are in the env."""
    path = os.path.join(session.root, "relay.py")
    with open(path, "w") as file:
        file.write(RELAY)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
    listener.bind(os.path.join(session.root, "restart.sock"))
    listener.listen()
    listener.settimeout(HANG_GUARD)
    session._cleanup.callback(listener.close)
    session.env["RESTART_SOCKET"] = os.path.join(session.root, "restart.sock")
    return ["/usr/bin/python3", path], listener


def record(session):
    session.env["RESTART_RECORD"] = os.path.join(session.root, "restarts")
    return session.env["RESTART_RECORD"]


def runs(path):
    """How the restart command was run each time: its arguments and the fd."""
    if not os.path.exists(path):
        return []
    with open(path) as file:
        return file.read().splitlines()


def stack(session):
    """(id, name) of the root's children, top first."""
    tree = session.run(["xwininfo", "-root", "-children", "-int"]).stdout
    return [
        (int(window), name or "")
        for window, name in re.findall(r'^\s+(\d+) (?:"(.*)"|\(has no name\)): \(', tree, re.MULTILINE)
    ]


def on_top(session, name, place):
    """True while a viewable window called `name` lies at `place` and only
    windows of the guard are above it."""
    for window, window_name in stack(session):
        info = session.window_info(window)
        viewable = "Map State: IsViewable" in info
        if window_name == name and viewable and geometry(info) == place:
            return True
        if viewable and not window_name.startswith(INPUT_NAME):
            return False
    return False


def root_place(session):
    return geometry(session.run(["xwininfo", "-root", "-int"]).stdout)


def held(session):
    return session.grab_state("keyboard") == "held" and session.grab_state("pointer") == "held"


def region(shot, place):
    """The RGB bytes of `place` in a screenshot, row by row."""
    width, _, pixels = shot
    x, y, w, h = place
    return [pixels[3 * (row * width + x):3 * (row * width + x + w)] for row in range(y, y + h)]


class Lock(unittest.TestCase):
    def test_a_lock_holds_the_input_and_forwards_it_and_an_unlock_lets_go(self):
        with Session() as session:
            guard, stillgate = start_guard(session)
            self.assertEqual(session.grab_state("keyboard"), "free")
            self.assertEqual(session.find_windows(INPUT_NAME), [])

            for _ in range(2):  # and once more after an unlock
                self.assertEqual(stillgate.lock().kind, HELD)
                self.assertTrue(held(session))
                window, = session.find_windows(INPUT_NAME)
                self.assertIn("Class: InputOnly", session.window_info(window))
                self.assertTrue(on_top(session, INPUT_NAME, root_place(session)))

                a, shift = session.keycode("a"), session.keycode("Shift_L")
                session.xdotool("key", "a", "keydown", "Shift_L", "key", "a", "keyup", "Shift_L")
                session.xdotool("mousemove", "100", "200", "click", "3")
                forwarded = [
                    (m.kind, m.detail, m.state & SHIFT_MASK) + ((m.x, m.y) if m.kind >= BUTTON_PRESS else ())
                    for m in stillgate.sync() if m.kind not in (WINDOW, COVERING)
                ]
                self.assertEqual(forwarded, [
                    (KEY_PRESS, a, 0), (KEY_RELEASE, a, 0),
                    (KEY_PRESS, shift, 0), (KEY_PRESS, a, SHIFT_MASK),
                    (KEY_RELEASE, a, SHIFT_MASK), (KEY_RELEASE, shift, SHIFT_MASK),
                    (BUTTON_PRESS, 3, 0, 100, 200), (BUTTON_RELEASE, 3, 0, 100, 200),
                ])

                stillgate.send(UNLOCK)
                # Told once the server has let go, before anything else is asked of it.
                stillgate.expect(RELEASED)
                self.assertEqual(session.grab_state("keyboard"), "free")
                self.assertEqual(session.grab_state("pointer"), "free")
                self.assertEqual(session.find_windows(INPUT_NAME), [])
            self.assertIsNone(guard.poll())

    def test_a_grab_another_client_holds_is_retried_and_taken_once_it_is_let_go(self):
        for device, other in (("keyboard", "pointer"), ("pointer", "keyboard")):
            with self.subTest(device), Session() as session:
                guard, stillgate = start_guard(session)
                with session.holding(device):
                    refused = stillgate.lock()
                    self.assertEqual((refused.kind, refused.detail), (REFUSED, REFUSED_BITS[device]))
                    self.assertEqual(session.grab_state(other), "held")
                self.assertEqual(stillgate.expect(HELD, REFUSED).kind, HELD)
                self.assertTrue(held(session))

    def test_the_guard_leaves_when_stillgate_closes_the_socket_unlocked(self):
        for locked_before in (False, True):
            with self.subTest(locked_before=locked_before), Session() as session:
                restarts = record(session)
                guard, stillgate = start_guard(session, restart=FAILING)
                if locked_before:
                    stillgate.lock()
                    stillgate.send(UNLOCK)
                    stillgate.sync()
                stillgate.close()
                self.assertEqual(guard.wait(HANG_GUARD), 0)
                self.assertEqual(runs(restarts), [])

    def test_a_stillgate_that_stops_reading_leaves_the_guard_holding(self):
        with Session() as session:
            # A stream, where a write to a reader that has gone raises SIGPIPE.
            guard, stillgate = start_guard(session, kind=socket.SOCK_STREAM)
            stillgate.lock()
            window, = session.find_windows(INPUT_NAME)
            # Every message from now on fails to be written.
            stillgate.end.shutdown(socket.SHUT_RD)
            session.xdotool("key", "a", "b", "c")
            # Comes after the keys, so the guard has tried to tell them once
            # it has put its window back.
            session.xdotool("windowunmap", str(window))
            wait_for(lambda: on_top(session, INPUT_NAME, root_place(session)), "the guard's window back")
            self.assertIsNone(guard.poll())
            self.assertTrue(held(session))
            stillgate.send(UNLOCK)
            wait_for(lambda: session.grab_state("keyboard") == "free", "the keyboard let go")

    def test_the_guard_lowers_its_score_for_the_oom_killer(self):
        def raised_score():
            with open("/proc/self/oom_score_adj", "w") as score:
                score.write("500")

        with Session() as session:
            guard, _ = start_guard(session, preexec_fn=raised_score)
            with open(f"/proc/{guard.pid}/oom_score_adj") as score:
                self.assertLess(int(score.read()), 500)


class Tampering(unittest.TestCase):
    def check_tamperings(self, start, **options):
        """`start` locks a session's guard and answers the name and place
        of the window to tamper with."""
        for action, tampering in TAMPERINGS.items():
            with self.subTest(action), Session(**options) as session:
                guard, name, place = start(session)
                other = OtherClient(session.env)
                session._cleanup.callback(other.close)
                mapped = other.window()
                other("XMapRaised", mapped)
                wait_for(lambda: on_top(session, name, place), f"{name} on top")
                window = next(w for w, n in stack(session) if n == name)

                self.assertEqual(other(*tampering(other, window, mapped)), [], "the tampering client got")
                wait_for(lambda: on_top(session, name, place), f"{name} back on top after {action}")
                self.assertTrue(held(session))
                self.assertIsNone(guard.poll())

    def test_what_another_client_does_to_the_input_window_is_undone(self):
        def start(session):
            guard, stillgate = start_guard(session)
            stillgate.lock()
            return guard, INPUT_NAME, root_place(session)

        self.check_tamperings(start)

    def test_what_another_client_does_to_a_cover_is_undone(self):
        def start(session):
            restart, listener = relay_restart(session)
            record(session)
            guard, stillgate = start_guard(session, restart=restart)
            stillgate.lock()
            stillgate.close()
            # A stillgate that never says that its lock screen is up.
            restarted, _ = listener.accept()
            session._cleanup.callback(restarted.close)
            return guard, COVER_NAME, session.monitors()[-1]

        self.check_tamperings(start, screen="2048x768x24", xrandr=TWO_MONITORS)


class Coverage(unittest.TestCase):
    def test_what_the_lock_windows_leave_bare_is_covered_and_covering_told_once_all_is_covered(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            guard, stillgate = start_guard(session)
            other = OtherClient(session.env)
            session._cleanup.callback(other.close)
            # Stillgate's lock windows, played by another client's: one
            # over the left monitor and half of the right.
            left, right = other.window(), other.window()
            other.x.XMoveResizeWindow(other.display, left, 0, 0, 1024, 768)
            other.x.XMoveResizeWindow(other.display, right, 1024, 0, 512, 768)
            for window in (left, right):
                other.x.XMapRaised(other.display, window)
                stillgate.name(window)
            other.x.XSync(other.display, 0)

            self.assertEqual(stillgate.lock().kind, HELD)
            stillgate.expect(COVERING)
            gaps = session.find_windows(GAP_NAME)
            self.assertEqual([session.window_geometry(gap) for gap in gaps], [(1536, 0, 512, 768)])
            self.assertTrue(on_top(session, GAP_NAME, (1536, 0, 512, 768)))
            self.assertIn("part of the monitors was not under the lock screen", session.log())

            # The lock window grows over the gap: the guard's window goes.
            other("XMoveResizeWindow", right, 1024, 0, 1024, 768)
            wait_for(lambda: session.find_windows(GAP_NAME) == [], "the gap window gone")
            self.assertNotIn(COVERING, [m.kind for m in stillgate.sync()])
            stillgate.send(UNLOCK)
            stillgate.expect(RELEASED)

            # Covered from the start: told so, and no window of the guard is made.
            self.assertEqual(stillgate.lock().kind, HELD)
            stillgate.expect(COVERING)
            self.assertEqual(session.find_windows(GAP_NAME), [])
            self.assertTrue(held(session))


class StillgateDies(unittest.TestCase):
    def test_the_guard_covers_keeps_the_input_and_hands_over_to_a_restarted_stillgate(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            session.run(["xsetroot", "-solid", "white"])
            restart, listener = relay_restart(session)
            restarts = record(session)
            guard, stillgate = start_guard(session, restart=restart)
            stillgate.lock()

            seen, watching = [], threading.Event()
            watching.set()

            def watch():
                while watching.is_set():
                    seen.append(session.grab_state("keyboard"))

            watcher = threading.Thread(target=watch)
            watcher.start()
            try:
                stillgate.close()
                end, _ = listener.accept()
                restarted = Connection(end)
                restarted.greet()
                self.assertEqual(runs(restarts), ["--locked 3"])

                monitors = session.monitors()
                wait_for(lambda: all(on_top(session, COVER_NAME, m) for m in monitors), "the covers")
                covers = session.find_windows(COVER_NAME)
                self.assertEqual(sorted(session.window_geometry(w) for w in covers), sorted(monitors))
                self.assertFalse(any(session.screenshot()[2]), "the desktop shows")

                self.assertEqual(restarted.lock().kind, HELD)
                session.xdotool("key", "a")
                self.assertEqual(restarted.expect(KEY_PRESS).detail, session.keycode("a"))
                restarted.send(COVERED)
                restarted.sync()
                self.assertEqual(session.find_windows(COVER_NAME), [])
                self.assertTrue(held(session))
            finally:
                watching.clear()
                watcher.join()
            self.assertNotIn("free", seen)

            restarted.send(UNLOCK)
            restarted.sync()
            self.assertEqual(session.grab_state("keyboard"), "free")
            restarted.close()
            self.assertEqual(guard.wait(HANG_GUARD), 0)

    def test_a_stillgate_that_never_comes_up_leaves_the_screen_locked_with_a_line_of_text(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            session.run(["xsetroot", "-solid", "white"])
            restarts = record(session)
            guard, stillgate = start_guard(session, restart=FAILING)
            stillgate.lock()
            stillgate.close()

            monitors = session.monitors()

            def text_on_every_monitor():
                shot = session.screenshot()
                return all(any(any(row) for row in region(shot, m)) for m in monitors)

            wait_for(text_on_every_monitor, "the line of text on every monitor")
            self.assertEqual(runs(restarts), ["--locked 3"] * 5)
            shot = session.screenshot()
            for monitor in monitors:
                rows = region(shot, monitor)
                self.assertFalse(any(rows[0]) or any(rows[-1]), "the desktop shows")
                self.assertTrue(on_top(session, COVER_NAME, monitor))
            self.assertTrue(held(session))
            self.assertIsNone(guard.poll())


if __name__ == "__main__":
    unittest.main()
