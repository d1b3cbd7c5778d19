# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line: `--lock`, `--lock --wait` and `--preferences` with a
Stillgate running and with none, a second start on the same display, and
wrong uses."""

import itertools
import json
import os
import signal
import subprocess
import threading
import unittest

import dbus

from harness import (BUS_NAME, FIRST_RUN_SETTINGS, INTERFACE, OBJECT_PATH, STILLGATE, Session, read_line,
                     stop_process, wait_for)

VERSION = os.environ["STILLGATE_VERSION"]
PASSWORD = "abc"
USAGE = "Usage: stillgate [--lock [--wait] | --preferences]\n"
# English, whatever language the tests run in.
LANGUAGE_VARIABLES_C = {"LC_ALL": "C"}
# The preferences window opens on its General tab, named after it.
PREFERENCES = "General"
PREFERENCES_REFUSED = ("stillgate: the preferences were not opened: the screen is locked; nothing opens over "
                       "the lock screen\n")


def display_name(display):
    """The bus name of the display's instance: ":0" gives ...Display_3a0."""
    return "org.stillgate.Stillgate.Display" + "".join(
        c if c.isascii() and c.isalnum() else f"_{ord(c):02x}" for c in display)


def prepare(session):
    session.write_password(PASSWORD)
    session.write_settings(dict(FIRST_RUN_SETTINGS, timeout=False))


def owner_pid(session, name):
    bus = session.session_bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    return int(bus.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus"))


def locked(session):
    return session.get_property("Locked") == "b true"


def assert_locked_now(test, session):
    """Every monitor covered, the keyboard held and Locked true, at once."""
    test.assertIsNotNone(session.covering_windows(), "a monitor is uncovered")
    test.assertEqual(session.grab_state("keyboard"), "held")
    test.assertTrue(locked(session))


def unlock(session):
    session.xdotool("type", PASSWORD)
    wait_for(session.unlocked, "the unlock")


def start_waiter(session):
    return subprocess.Popen([STILLGATE, "--lock", "--wait"], env=session.env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def started_alone(test, session, command, name):
    """The Stillgate that `command` started, once it is on the bus: this
    program, in a session of its own, keeping nothing of ours; it ends with
    the session."""
    wait_for(lambda: command.poll() is not None or session.session_bus.name_has_owner(name),
             "a Stillgate on the bus")
    started = owner_pid(session, name)
    session.end_with_session(started)
    test.assertEqual(os.readlink(f"/proc/{started}/exe"), os.path.realpath(STILLGATE))
    test.assertEqual(os.getsid(started), started)
    test.assertEqual({os.readlink(f"/proc/{started}/fd/{fd}") for fd in (0, 1, 2)}, {"/dev/null"})
    return started


def finished(process):
    """The exit status and error output of a process that has ended."""
    _, error = process.communicate(timeout=30)
    return process.returncode, error


class BusMonitor:
    """The session bus's messages as `busctl monitor` reports them, read
    while the test goes on."""

    def __init__(self, session):
        self._session = session
        self._messages = []
        self._process = subprocess.Popen(
            ["busctl", "--user", "monitor", "--json=short"], env=session.env, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        read_line(self._process.stdout, "the bus monitor")
        self._thread = threading.Thread(target=self._read)
        self._thread.start()

    def _read(self):
        for line in self._process.stdout:
            if line.startswith("{"):
                self._messages.append(json.loads(line))

    def close(self):
        stop_process(self._process)
        self._thread.join()
        self._process.stdout.close()

    def answered_locked(self, pid):
        """Whether process `pid` has had the answer to a read of Locked."""
        messages = list(self._messages)
        asked = {
            (message["sender"], message["cookie"]) for message in messages
            if message["type"] == "method_call" and message.get("member") == "Get"
            and message.get("payload", {}).get("data") == [INTERFACE, "Locked"]
        }
        for message in messages:
            key = (message.get("destination"), message.get("reply_cookie"))
            if message["type"] == "method_return" and key in asked:
                try:
                    if owner_pid(self._session, key[0]) == pid:
                        return True
                except dbus.DBusException:
                    pass  # gone since
        return False


class WrongUse(unittest.TestCase):
    def run_alone(self, *arguments):
        """Runs the program with no display and no bus to reach."""
        return self.run_in(LANGUAGE_VARIABLES_C, *arguments)

    def run_in(self, language, *arguments):
        """As run_alone(), with the language variables given and no others."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "LANGUAGE", "LC_ALL", "LC_MESSAGES",
                              "LANG")}
        env.update(language)
        return subprocess.run([STILLGATE, *arguments], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=30)

    def test_help_and_version(self):
        for arguments, expected in [(["--help"], USAGE),
                                    (["--version"], f"stillgate {VERSION}\n")]:
            with self.subTest(arguments):
                result = self.run_alone(*arguments)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith(expected), result.stdout)

    def test_the_help_and_a_wrong_use_are_told_in_the_language_of_the_locale(self):
        for language, usage, unknown in [
            ({"LANGUAGE": "de"}, "Aufruf: stillgate [--lock [--wait] | --preferences]\n", "unbekannte Option"),
            ({"LANGUAGE": "fr"}, "Usage\u00a0: stillgate [--lock [--wait] | --preferences]\n", "option inconnue"),
            ({"LC_MESSAGES": "es_ES.UTF-8"}, "Uso: stillgate [--lock [--wait] | --preferences]\n",
             "opción desconocida"),
            (LANGUAGE_VARIABLES_C, USAGE, "unknown option"),
        ]:
            with self.subTest(language):
                result = self.run_in(language, "--help")
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith(usage), result.stdout)
                result = self.run_in(language, "--frobnicate")
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertTrue(result.stderr.startswith(f"stillgate: {unknown} --frobnicate\n{usage}"),
                                result.stderr)

    def test_unknown_options_give_the_usage_and_status_2(self):
        for arguments in (["--frobnicate"], ["-l"], ["lock"], ["--lock", "--bogus"], ["--wait"],
                          ["--locked"], ["--preferences", "--lock"], ["--lock", "--preferences"],
                          ["--preferences", "--wait"], ["--preference"]):
            with self.subTest(arguments):
                result = self.run_alone(*arguments)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertTrue(result.stderr.startswith("stillgate: "), result.stderr)
                self.assertIn(USAGE, result.stderr)


class LockCommand(unittest.TestCase):
    def test_requests_without_a_bus_or_a_display_fail_and_start_nothing(self):
        with Session() as session:
            windows = session.run(["xwininfo", "-root", "-children"]).stdout
            for (name, change, message), (option, cannot) in itertools.product([
                ("no bus address", {"DBUS_SESSION_BUS_ADDRESS": None}, "no session bus"),
                ("no bus at the address",
                 {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(session.root, "no-bus")},
                 "no session bus"),
                ("no display", {"DISPLAY": None}, "no display"),
            ], [("--lock", "cannot lock"), ("--preferences", "cannot open the preferences")]):
                with self.subTest(name, option=option):
                    env = dict(session.env, **{key: value for key, value in change.items() if value})
                    for key in (key for key, value in change.items() if value is None):
                        del env[key]
                    result = subprocess.run([STILLGATE, option], env=env, stdin=subprocess.DEVNULL,
                                            capture_output=True, text=True, timeout=30)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertTrue(result.stderr.startswith(f"stillgate: {cannot}: {message}"),
                                    result.stderr)
                    self.assertFalse(session.session_bus.name_has_owner(display_name(session.env["DISPLAY"])))
                    self.assertEqual(session.run(["xwininfo", "-root", "-children"]).stdout, windows)

    def test_against_a_running_stillgate(self):
        with Session() as session:
            prepare(session)
            session.start_program()
            name = display_name(session.env["DISPLAY"])
            self.assertEqual(owner_pid(session, name), session.program.pid)

            result = session.run([STILLGATE, "--lock"])
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
            assert_locked_now(self, session)
            unlock(session)
            self.assertFalse(locked(session))

            # One waiter locks; another that comes while it waits waits too,
            # and both end at the unlock.
            monitor = BusMonitor(session)
            try:
                first = start_waiter(session)
                wait_for(lambda: locked(session), "Locked")
                assert_locked_now(self, session)
                second = start_waiter(session)
                wait_for(lambda: monitor.answered_locked(second.pid), "the second waiter's read of Locked")
            finally:
                monitor.close()
            self.assertEqual((first.poll(), second.poll()), (None, None))
            unlock(session)
            self.assertEqual([finished(first), finished(second)], [(0, "")] * 2)
            self.assertFalse(locked(session))

            # A second start on this display says so and leaves the first alone.
            result = session.run([STILLGATE])
            self.assertEqual((result.returncode, result.stderr), (0, "Stillgate is already running.\n"))
            session.assert_running()
            self.assertEqual(owner_pid(session, name), session.program.pid)
            self.assertEqual(owner_pid(session, "org.stillgate.Stillgate"), session.program.pid)
            session.lock()

    def test_with_none_running_it_starts_one_of_its_own_and_locks_it(self):
        with Session() as session:
            prepare(session)
            name = display_name(session.env["DISPLAY"])
            for arguments in (["--lock"], ["--lock", "--wait"]):
                with self.subTest(arguments):
                    command = subprocess.Popen([STILLGATE, *arguments], env=session.env,
                                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                               stderr=subprocess.PIPE, text=True)
                    started = started_alone(self, session, command, name)
                    if "--wait" in arguments:
                        wait_for(lambda: locked(session), "Locked")
                        self.assertIsNone(command.poll())
                        unlock(session)
                        self.assertEqual(finished(command), (0, ""))
                    else:
                        self.assertEqual(finished(command), (0, ""))
                        assert_locked_now(self, session)
                        unlock(session)
                    os.kill(started, signal.SIGTERM)
                    wait_for(lambda: not session.session_bus.name_has_owner(name), "the started one's end")


class PreferencesCommand(unittest.TestCase):
    """For a desktop without a tray (the tests' own has none), the ways to
    the preferences window."""

    def test_a_running_one_opens_its_preferences_but_never_while_locked(self):
        for argv, opened, refused in [
            ([STILLGATE, "--preferences"], (0, ""), (1, PREFERENCES_REFUSED)),
            ([STILLGATE], (0, "Stillgate is already running.\n"),
             (0, "Stillgate is already running.\n" + PREFERENCES_REFUSED)),
        ]:
            with self.subTest(argv[1:]), Session() as session:
                prepare(session)
                session.start_program()
                session.lock()
                result = session.run(argv, check=False)
                self.assertEqual((result.returncode, result.stderr), refused)
                # Asked over the bus, an error says why.
                program = session.session_bus.get_object(BUS_NAME, OBJECT_PATH)
                with self.assertRaises(dbus.DBusException) as raised:
                    program.ShowPreferences(dbus_interface=INTERFACE)
                self.assertEqual(raised.exception.get_dbus_name(),
                                 "org.stillgate.Stillgate.Error.PreferencesRefused")
                # What the refused requests would have shown is mapped by
                # the time the lock screen, taken down after them, is gone.
                unlock(session)
                self.assertEqual(session.find_windows(PREFERENCES), [])

                result = session.run(argv, check=False)
                self.assertEqual((result.returncode, result.stderr), opened)
                wait_for(lambda: session.find_windows(PREFERENCES), "the preferences window on the screen")
                session.assert_running()
                self.assertEqual(owner_pid(session, BUS_NAME), session.program.pid)

    def test_with_none_running_it_starts_one_that_opens_its_preferences(self):
        with Session() as session:
            prepare(session)
            command = subprocess.Popen([STILLGATE, "--preferences"], env=session.env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            started_alone(self, session, command, display_name(session.env["DISPLAY"]))
            self.assertEqual(finished(command), (0, ""))
            wait_for(lambda: session.find_windows(PREFERENCES), "the preferences window on the screen")


if __name__ == "__main__":
    unittest.main()
