# SPDX-License-Identifier: GPL-3.0-or-later
"""The account's own password, checked through PAM, as a second way in:
the real program on a PAM stack of the test's own (pam_wrapper, with its
pam_matrix module reading a password file of ours)."""

import contextlib
import glob
import os
import pwd
import time
import unittest

from harness import FIRST_RUN_SETTINGS, Session, wait_for
from test_crash import the_guard
from test_unlock import LOCKED_DOWN, PASSWORD, click, show_field, stays_locked, type_keys, wait_for_unlock

ACCOUNT_PASSWORD = "Tr0ub4dor"
USER = pwd.getpwuid(os.getuid()).pw_name
PAM_MATRIX = next(iter(glob.glob("/usr/lib/*/pam_wrapper/pam_matrix.so")), None)
PAM_EXEC = next(iter(glob.glob("/usr/lib/*/security/pam_exec.so") + glob.glob("/lib/*/security/pam_exec.so")), None)
# The program's group: root's cannot tell the kernel's marks apart.
PROGRAM_GROUP = os.getegid() or 65534
SEPARATE_GROUP = ["setpriv", f"--regid={PROGRAM_GROUP}", "--clear-groups"] if os.getegid() == 0 else []
REFUSED = "The account password typed on the lock screen was refused."
NOT_CHECKED = "The account password could not be checked: "


def matrix_stack(folder):
    """Auth and account by pam_matrix, against the passdb in `folder`."""
    passdb = os.path.join(folder, "passdb")
    return (f"auth required {PAM_MATRIX} passdb={passdb}\n"
            f"account required {PAM_MATRIX} passdb={passdb}\n")


@contextlib.contextmanager
def account_session(use_account_password, stack=None):
    """A program with the stored PASSWORD and the account's password in a
    passdb, its option as given, on pam_matrix unless `stack` (a function
    of the stack's folder) says otherwise; started, not locked."""
    with Session() as session:
        folder = os.path.join(session.root, "pam.d")
        os.mkdir(folder)
        session.use_pam_stack((stack or matrix_stack)(folder))
        with open(os.path.join(folder, "passdb"), "w") as passdb:
            passdb.write(f"{USER}:{ACCOUNT_PASSWORD}:stillgate\n")
        session.write_password(PASSWORD)
        session.write_settings(dict(FIRST_RUN_SETTINGS, orderMatters=True, useAccountPassword=use_account_password))
        # A group of its own where we are root, so that the owner of its
        # files in /proc tells whether it is dumpable (below).
        session.start_program(prefix=SEPARATE_GROUP)
        yield session


def lock_and_show_field(session):
    """Locks, shows the field and clicks into it once the typed password is
    taken; answers the lock windows and the field's centre."""
    lock_windows = session.lock()
    locked_at = time.monotonic()
    centre = show_field(session)
    click(session, *centre)
    time.sleep(max(0.0, locked_at + LOCKED_DOWN - time.monotonic()))
    return lock_windows, centre


def says_checking(session, centre):
    """Whether the empty field shows its dimmed word, where the text begins:
    grey there, none of the black of typed bullets or of the cursor and the
    focus frame at the field's edges (it is 220 points wide)."""
    width, _, pixels = session.screenshot()
    x, y = centre
    darkest = [
        min(pixels[3 * (width * row + column):3 * (width * row + column) + 3])
        for row in range(y - 5, y + 6) for column in range(x - 90, x + 90)
    ]
    return min(darkest) < 200 and not any(value < 90 for value in darkest)


def enter(session, text):
    type_keys(session, text)
    session.xdotool("key", "Return")


def running(script):
    """Whether a process runs `script`."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        with contextlib.suppress(OSError), open(f"/proc/{pid}/cmdline") as cmdline:
            if script in cmdline.read().split("\0"):
                return True
    return False


def dumpable(pid):
    """Whether the process is dumpable, as the kernel shows it: the files of
    a dumpable process in /proc belong to its own group, those of one that
    is not to root's, and with them the core file and ptrace."""
    return os.stat(f"/proc/{pid}/status").st_gid == PROGRAM_GROUP


@unittest.skipUnless(PAM_MATRIX, "pam_matrix.so of libpam-wrapper is not installed")
class AccountPassword(unittest.TestCase):
    def test_what_the_field_takes_with_the_option_on_and_off(self):
        # Each row, in a lock of its own: what is entered in the field, then
        # whether that unlocks, and whether a refusal is logged.
        for option, rows in [
            (True, [
                ("a wrong password stays locked", "Tr0ub4dour", False, True),
                ("the account's password unlocks", ACCOUNT_PASSWORD, True, False),
                ("the unlock sequence still unlocks", PASSWORD, True, False),
            ]),
            (False, [
                ("the account's password does not unlock", ACCOUNT_PASSWORD, False, False),
                ("the unlock sequence unlocks", PASSWORD, True, False),
            ]),
        ]:
            with account_session(option) as session:
                for name, text, unlocks, refusal in rows:
                    with self.subTest(option=option, row=name):
                        lock_windows, _ = lock_and_show_field(session)
                        refusals = session.log().count(REFUSED)
                        enter(session, text)
                        if unlocks:
                            wait_for_unlock(session)
                        elif refusal:
                            wait_for(lambda: session.log().count(REFUSED) > refusals, "the refusal in the log")
                            self.assertTrue(stays_locked(session, lock_windows))
                            # Entered, the text left the field: the sequence unlocks.
                            enter(session, PASSWORD)
                            wait_for_unlock(session)
                        else:
                            self.assertTrue(stays_locked(session, lock_windows))
                            session.xdotool("key", "Escape")
                            enter(session, PASSWORD)
                            wait_for_unlock(session)
                        self.assertEqual(session.log().count(REFUSED), refusals + int(refusal))
                self.assertNotIn(ACCOUNT_PASSWORD, session.log())
                self.assertNotIn(NOT_CHECKED, session.log())
                session.assert_running()

    def test_a_broken_stack_is_logged_once_and_the_sequence_still_unlocks(self):
        for name, stack, words in [
            ("a module that cannot be loaded", lambda folder: "auth required /nonexistent/pam_none.so\n",
             "Module is unknown"),
            # Nor one for PAM's fallback, other.
            ("no service file", lambda folder: None, "Critical error - immediate abort"),
        ]:
            with self.subTest(name), account_session(True, stack) as session:
                lock_windows, _ = lock_and_show_field(session)
                for _ in range(2):
                    enter(session, ACCOUNT_PASSWORD)
                    wait_for(lambda: NOT_CHECKED + words in session.log(), "the error in the log")
                    self.assertTrue(stays_locked(session, lock_windows))
                # Escape empties what may be left; the sequence in the field unlocks.
                session.xdotool("key", "Escape")
                enter(session, PASSWORD)
                wait_for_unlock(session)
                self.assertEqual(session.log().count(NOT_CHECKED), 1)
                self.assertNotIn(ACCOUNT_PASSWORD, session.log())

    @unittest.skipUnless(PAM_EXEC, "pam_exec.so of libpam-modules is not installed")
    def test_the_lock_screen_goes_on_while_a_check_waits(self):
        # A stack that waits until the test lets it go, as one that waits on
        # a fingerprint reader: while it waits the sequence typed into the
        # field unlocks, which it could not if the check held the lock
        # screen's loop.
        # Beside the stack's folder, for pam_wrapper reads every file in it.
        def waiting_stack(folder):
            gate = os.path.join(os.path.dirname(folder), "gate")
            script = os.path.join(os.path.dirname(folder), "wait")
            with open(script, "w") as file:
                file.write(f"#!/bin/sh\nwhile [ ! -e {gate} ]; do sleep 0.02; done\n")
            os.chmod(script, 0o755)
            return f"auth requisite {PAM_EXEC} quiet {script}\n" + matrix_stack(folder)

        with account_session(True, waiting_stack) as session:
            script = os.path.join(session.root, "wait")
            lock_windows, _ = lock_and_show_field(session)
            enter(session, ACCOUNT_PASSWORD)
            wait_for(lambda: running(script), "the check to wait at the gate")
            self.assertTrue(stays_locked(session, lock_windows))
            enter(session, PASSWORD)
            wait_for_unlock(session)

            # The next lock checks afresh, the field says so, and the check
            # that waits answers once the gate opens.
            lock_windows, centre = lock_and_show_field(session)
            self.assertFalse(says_checking(session, centre))
            enter(session, ACCOUNT_PASSWORD)
            wait_for(lambda: says_checking(session, centre), "the field to say that it checks")
            self.assertTrue(stays_locked(session, lock_windows))
            open(os.path.join(session.root, "gate"), "w").close()
            wait_for_unlock(session)
            self.assertEqual(session.log().count(REFUSED), 0)

    def test_the_program_and_its_guard_are_not_dumpable_from_the_first_lock_on(self):
        with account_session(True) as session:
            processes = {"stillgate": session.program.pid, "its guard": the_guard(session)}
            for name, pid in processes.items():
                self.assertTrue(dumpable(pid), f"{name} is not dumpable before any lock")
            lock_and_show_field(session)
            for name, pid in processes.items():
                self.assertFalse(dumpable(pid), f"{name} is dumpable while locked")
            enter(session, ACCOUNT_PASSWORD)
            wait_for_unlock(session)
            # What was typed may linger in memory given back: it stays closed.
            for name, pid in processes.items():
                self.assertFalse(dumpable(pid), f"{name} is dumpable again after the unlock")


if __name__ == "__main__":
    unittest.main()
