# SPDX-License-Identifier: GPL-3.0-or-later
"""Stillgate and its guard across an upgrade: each says hello with the
version of the protocol it speaks, and a side that meets another version
acts on nothing its peer says, while a lock stays a lock. The test plays the
peer of another version at either end of the socket."""

import os
import socket
import stat
import unittest

from desktop import PASSWORD, unlock
from harness import FIRST_RUN_SETTINGS, HANG_GUARD, STILLGATE, TWO_MONITORS, Session, wait_for
from test_guard import (COVER_NAME, COVERED, HELLO, LOCK, UNLOCK, VERSION, WINDOW, Connection, held,
                        on_top, record, region, relay_restart, runs, start_guard)
from test_mail import guard_in, link_or_copy

# What a peer of another version says first: a hello of a later version and
# of an earlier one, and a lock from one that knows no hello.
OTHERS = {
    "a later version": (HELLO, VERSION + 1),
    "version 0": (HELLO, 0),
    "no hello": (LOCK, 0),
}

# A guard of the next version: it says hello, reads stillgate's, which is
# not of its version, and leaves, as an unlocked guard does.
NEXT_GUARD = r"""#!/usr/bin/python3
import os, socket, struct, sys
with open(os.environ["GUARD_RECORD"], "a") as record:
    record.write(" ".join(sys.argv[1:3]) + "\n")
end = socket.socket(fileno=int(sys.argv[2]))
end.sendall(struct.pack("=BBHhhII", %d, 0, 0, 0, 0, %d, 0))
end.recv(16)
""" % (HELLO, VERSION + 1)


def hello_of(message):
    return (message.kind, message.time) == (HELLO, VERSION)


def until_closed(connection):
    """The kinds of what the peer says until it closes its end. One that
    closed with our messages unread is told first as a reset, and what it
    sent last comes after it."""
    kinds = []
    while True:
        try:
            kinds.append(connection.next().kind)
        except ConnectionResetError:
            continue
        except AssertionError as error:
            if "closed the socket" not in str(error):
                raise
            return kinds


def text_on_every_monitor(session):
    shot = session.screenshot()
    return all(any(any(row) for row in region(shot, monitor)) for monitor in session.monitors())


def install_beside(session, guard_text):
    """A Stillgate in a folder of its own with `guard_text` as the guard
    beside it and the data of the build; answers the executable."""
    prefix = os.path.join(session.root, "prefix")
    built = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(STILLGATE))), "share", "stillgate")
    os.makedirs(os.path.join(prefix, "bin"))
    os.makedirs(os.path.join(prefix, "share"))
    os.symlink(built, os.path.join(prefix, "share", "stillgate"))
    executable = os.path.join(prefix, "bin", "stillgate")
    link_or_copy(STILLGATE, executable)
    guard = guard_in(prefix)
    os.makedirs(os.path.dirname(guard), exist_ok=True)
    with open(guard, "w") as file:
        file.write(guard_text)
    os.chmod(guard, stat.S_IRWXU)
    return executable


def send_unless_closed(connection, *kinds):
    """Sends what follows a first message that the guard may already have
    answered by closing the socket, which stops the sending."""
    try:
        for kind in kinds:
            connection.send(kind)
    except (BrokenPipeError, ConnectionResetError):
        pass


class GuardMeetsAnotherVersion(unittest.TestCase):
    def test_an_unlocked_guard_takes_no_lock_from_a_stillgate_of_another_version_and_leaves(self):
        for name, (kind, version) in OTHERS.items():
            with self.subTest(name), Session() as session:
                guard, stillgate = start_guard(session, greet=False)
                self.assertTrue(hello_of(stillgate.next()))
                stillgate.send(kind, time=version)
                send_unless_closed(stillgate, LOCK)
                self.assertEqual(set(until_closed(stillgate)) - {WINDOW}, set())
                self.assertEqual(guard.wait(HANG_GUARD), 0)
                self.assertEqual(session.grab_state("keyboard"), "free")
                self.assertIn(f", this guard {VERSION}; the guard leaves", session.log())

    def test_a_locked_guard_keeps_the_lock_from_a_restarted_stillgate_of_another_version_and_starts_none_again(self):
        for name, (kind, version) in OTHERS.items():
            with self.subTest(name), Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
                session.run(["xsetroot", "-solid", "white"])
                restart, listener = relay_restart(session)
                restarts = record(session)
                guard, stillgate = start_guard(session, restart=restart)
                stillgate.lock()
                stillgate.close()
                end, _ = listener.accept()
                restarted = Connection(end)
                self.assertTrue(hello_of(restarted.next()))
                # What would take the covers away and let go, were it heard.
                restarted.send(kind, time=version)
                send_unless_closed(restarted, LOCK, COVERED, UNLOCK)
                self.assertEqual(set(until_closed(restarted)) - {WINDOW}, set())

                wait_for(lambda: text_on_every_monitor(session), "the line of text on every monitor")
                self.assertIn("; it is not started again, and the screen stays locked", session.log())
                self.assertEqual(runs(restarts), ["--locked 3"])
                for monitor in session.monitors():
                    self.assertTrue(on_top(session, COVER_NAME, monitor))
                self.assertTrue(held(session))
                self.assertIsNone(guard.poll())


class StillgateMeetsAnotherVersion(unittest.TestCase):
    def test_a_stillgate_started_again_by_a_guard_of_another_version_leaves_at_once(self):
        cases = dict(OTHERS, **{"this version": (HELLO, VERSION)})
        for name, (kind, version) in cases.items():
            with self.subTest(name), Session() as session:
                session.write_password(PASSWORD)
                session.write_settings(FIRST_RUN_SETTINGS)
                ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_SEQPACKET)
                session._cleanup.callback(ours.close)
                guard = Connection(ours)
                guard.send(kind, time=version)
                # As a guard starts it again after a crash while locked.
                session.env["STILLGATE_GUARD_FD"] = str(theirs.fileno())
                program = session._spawn([STILLGATE, "--locked"], "stillgate.log", pass_fds=(theirs.fileno(),),
                                         start_new_session=True)
                session.end_with_session(program.pid)
                theirs.close()
                self.assertTrue(hello_of(guard.next()))
                if name == "this version":
                    guard.expect(LOCK)
                    self.assertIsNone(program.poll())
                else:
                    self.assertEqual(until_closed(guard), [])
                    self.assertEqual(program.wait(HANG_GUARD), 1)
                    self.assertIn(f", this Stillgate {VERSION}; it keeps the screen locked, and this Stillgate "
                                  "leaves.", session.log())

    def test_a_stillgate_whose_guard_speaks_another_version_holds_the_input_itself_and_starts_no_other(self):
        with Session() as session:
            executable = install_beside(session, NEXT_GUARD)
            session.env["GUARD_RECORD"] = os.path.join(session.root, "guards")
            session.write_password(PASSWORD)
            session.write_settings(FIRST_RUN_SETTINGS)
            session.start_program(executable)
            wait_for(lambda: f"stillgate-guard speaks protocol version {VERSION + 1}, this Stillgate {VERSION}; "
                     "Stillgate holds the input itself" in session.log(), "the guard of another version told")

            session.lock()
            self.assertTrue(held(session))
            self.assertEqual(session.get_property("Locked"), "b true")
            unlock(session)
            self.assertEqual(runs(session.env["GUARD_RECORD"]), ["--socket-fd 3"])


if __name__ == "__main__":
    unittest.main()
