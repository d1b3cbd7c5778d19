# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop for end-to-end tests of the real program.

A Session owns its own X server, session bus, system bus with a UPower mock
(no battery, so the first-run settings are the same on every machine) and
fresh home and XDG folders; on request also an accessibility bus, through
which the texts of the program's message boxes can be read. Everything it
starts is stopped when it closes, also when a test fails, so sessions can run
in parallel.
"""

import contextlib
import os
import plistlib
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import dbus

STILLGATE = os.environ["STILLGATE"]
GRAB_PROBE = os.environ["GRAB_PROBE"]

BUS_NAME = "org.stillgate.Stillgate"
OBJECT_PATH = "/org/stillgate/Stillgate"
INTERFACE = "org.stillgate.Stillgate"
STATUS_NOTIFIER_WATCHER = "org.kde.StatusNotifierWatcher"

ACCESSIBLE = "org.a11y.atspi.Accessible"
ROLE_ALERT = 2
ROLE_LABEL = 29

# Only guards against a hang; nothing is measured against it.
HANG_GUARD = 30.0

# No service directories: nothing is started by activation behind our back.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# Settings of a first run on a machine without battery.
FIRST_RUN_SETTINGS = {
    "showMusic": True,
    "showTime": True,
    "showBattery": False,
    "showDoNotDisturb": True,
    "useShortcut": True,
    "showShutDown": True,
    "timeout": True,
    "timeoutTime": 5,
    "shortcutModifier1": 0,
    "shortcutModifier2": 256,
    "shortcutModifier3": 2048,
    "shortcutKey": 37,
    "shortcutString": "L",
}

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")


def fixture(name):
    """The bytes of a file in tests/fixtures."""
    with open(os.path.join(FIXTURES, name), "rb") as file:
        return file.read()


# A test that is terminated (a ctest time-out) still stops what it started.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))

TWO_MONITORS = [
    ["--setmonitor", "L", "1024/270x768/200+0+0", "screen"],
    ["--setmonitor", "R", "1024/270x768/200+1024+0", "none"],
]


def typed(settings):
    """A dictionary whose comparison tells booleans from integers."""
    return {key: (type(value).__name__, value) for key, value in settings.items()}


def wait_for(condition, what, timeout=HANG_GUARD, interval=0.02):
    """Polls until `condition` answers something true and answers it.
    `what` names the awaited state; a callable is asked only on timeout,
    so that it can tell what there is instead."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(interval)


def geometry(info):
    """(x, y, width, height) from what `xwininfo -int` tells of a window."""

    def field(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    return (
        field("Absolute upper-left X"), field("Absolute upper-left Y"),
        field("Width"), field("Height"),
    )


def read_line(stream, what):
    """One line from a child's pipe, bounded by the hang guard."""
    ready, _, _ = select.select([stream], [], [], HANG_GUARD)
    if not ready:
        raise AssertionError(f"timed out waiting for {what}")
    return stream.readline()


def stop_process(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def kill_group(pid):
    with contextlib.suppress(ProcessLookupError):
        os.killpg(pid, signal.SIGKILL)


class Session:
    def __init__(self, screen="1280x800x24", xrandr=(), accessibility=False, logind=False):
        self._screen = screen
        self._logind = logind
        self._xrandr = xrandr
        self._accessibility = accessibility
        self._accessibility_bus = None
        self._cleanup = contextlib.ExitStack()
        self.program = None
        self._clock = (0.0, 0.0, 1.0)
        self.root = tempfile.mkdtemp(prefix="stillgate-e2e-")
        self.log_path = os.path.join(self.root, "stillgate.log")

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        report = None
        try:
            self._cleanup.close()
        finally:
            if os.path.exists(self.log_path):
                with open(self.log_path, errors="replace") as log:
                    text = log.read()
                sys.stderr.write(f"--- program log ---\n{text}---\n")
                # What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer print.
                report = re.search(r"ERROR: \w+Sanitizer\b.*|runtime error: .*", text)
            shutil.rmtree(self.root, ignore_errors=True)
        # A sanitizer build may not die of what it finds, and a test that
        # looks only from outside would pass it by.
        if report:
            raise AssertionError(f"the program's log holds a sanitizer report: {report.group(0)}")

    # ---- set-up ----

    def _start(self):
        folders = {}
        for name in ("home", "config", "data", "cache", "runtime"):
            folders[name] = os.path.join(self.root, name)
            os.mkdir(folders[name], 0o700)
        self.config_dir = os.path.join(folders["config"], "stillgate")
        self.settings_path = os.path.join(self.config_dir, "properties.plist")

        env = {
            key: value
            for key, value in os.environ.items()
            if not key.startswith(("XDG_", "DBUS_", "QT_", "WAYLAND_"))
            and key not in ("DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION")
        }
        env.update(
            HOME=folders["home"],
            XDG_CONFIG_HOME=folders["config"],
            XDG_DATA_HOME=folders["data"],
            XDG_CACHE_HOME=folders["cache"],
            XDG_RUNTIME_DIR=folders["runtime"],
            QT_QPA_PLATFORM="xcb",
        )
        self.env = env
        env["DISPLAY"] = self._start_x()
        env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus("session")
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self._start_bus("system")
        self.session_bus = self.connect(env["DBUS_SESSION_BUS_ADDRESS"])
        system_bus = self.connect(env["DBUS_SYSTEM_BUS_ADDRESS"])
        self._spawn(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "upower"],
            "upower-mock.log",
        )
        wait_for(lambda: system_bus.name_has_owner("org.freedesktop.UPower"), "the UPower mock")
        if self._logind:
            self._start_logind(system_bus)
        for arguments in self._xrandr:
            self.run(["xrandr", *arguments])
        if self._accessibility:
            # Started enabled, so that Qt exposes its widgets from the start.
            self._spawn(
                ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                "at-spi.log",
            )
            wait_for(lambda: self.session_bus.name_has_owner("org.a11y.Bus"), "the accessibility bus")

    def _start_logind(self, system_bus):
        """A login manager with one session, ours, by XDG_SESSION_ID."""
        self._spawn(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"],
            "logind-mock.log",
        )
        wait_for(lambda: system_bus.name_has_owner("org.freedesktop.login1"), "the logind mock")
        self.logind = system_bus.get_object("org.freedesktop.login1", "/org/freedesktop/login1")
        self.logind.AddSession("c1", "seat0", dbus.UInt32(os.getuid()), "user", True,
                               dbus_interface="org.freedesktop.DBus.Mock")
        self.env["XDG_SESSION_ID"] = "c1"
        self.login_session = system_bus.get_object(
            "org.freedesktop.login1", "/org/freedesktop/login1/session/c1")

    def logind_calls(self):
        with open(os.path.join(self.root, "logind-mock.log"), errors="replace") as log:
            return log.read()

    def set_locked_hint(self, locked):
        """The login manager's LockedHint of our session, as another locker sets it."""
        self.login_session.SetLockedHint(dbus.Boolean(locked),
                                         dbus_interface="org.freedesktop.login1.Session")

    def prepare_for_sleep(self, sleeping):
        self.logind.EmitSignal("org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                               [dbus.Boolean(sleeping)], dbus_interface="org.freedesktop.DBus.Mock")

    def _spawn(self, argv, log_name, **options):
        with open(os.path.join(self.root, log_name), "ab") as log:
            process = subprocess.Popen(
                argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, **options
            )
        self._cleanup.callback(stop_process, process)
        return process

    def _write_cookie(self):
        """An authority file with a fresh cookie for any display: as on a
        real desktop, a client of an ended session cannot reach the next
        server, which may get the same display number."""
        path = os.path.join(self.root, "Xauthority")

        def counted(data):
            return struct.pack(">H", len(data)) + data

        family_wild = 0xFFFF
        entry = (struct.pack(">H", family_wild) + counted(b"") + counted(b"")
                 + counted(b"MIT-MAGIC-COOKIE-1") + counted(os.urandom(16)))
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as file:
            file.write(entry)
        self.env["XAUTHORITY"] = path
        return path

    def _start_x(self):
        cookie = self._write_cookie()
        return self._start_server(
            lambda displayfd: ["Xvfb", "-displayfd", displayfd, "-noreset", "-nolisten", "tcp", "-auth", cookie,
                               "-screen", "0", self._screen],
            "xvfb.log")

    def _start_server(self, argv, log_name):
        """Starts the X server that argv(displayfd) runs; answers its display
        name, which the server chooses free and reports on that descriptor."""
        read_end, write_end = os.pipe()
        try:
            self._spawn(argv(str(write_end)), log_name, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = read_line(numbers, "the X server").strip()
        if not number:
            with open(os.path.join(self.root, log_name), errors="replace") as log:
                raise AssertionError(f"the X server did not start:\n{log.read()}")
        return ":" + number

    def _start_bus(self, name):
        folder = os.path.join(self.root, name + "-bus")
        os.mkdir(folder, 0o700)
        config = os.path.join(folder, "bus.conf")
        with open(config, "w") as file:
            file.write(BUS_CONFIG.format(dir=folder))
        with open(os.path.join(self.root, name + "-bus.log"), "ab") as log:
            daemon = subprocess.Popen(
                ["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
                env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=log,
                text=True,
            )
        self._cleanup.callback(stop_process, daemon)
        self._cleanup.callback(daemon.stdout.close)
        address = read_line(daemon.stdout, f"the {name} bus").strip()
        if not address:
            raise AssertionError(f"the {name} bus did not start")
        return address

    def connect(self, address=None):
        """A private bus connection, closed with the session."""
        connection = dbus.bus.BusConnection(address or self.env["DBUS_SESSION_BUS_ADDRESS"])
        self._cleanup.callback(connection.close)
        return connection

    # ---- the program ----

    def start_program(self, executable=STILLGATE, prefix=()):
        """Starts the program, through the command `prefix` (one that execs
        it, so that the process stays the program) where one is given."""
        # Its own process group, with its guard and any stillgate the guard
        # starts again: all of it ends with the session, and nothing of it
        # lives on into the next test's X server, which may get the same
        # display number.
        group = []
        self._cleanup.callback(lambda: [kill_group(pid) for pid in group])
        self.program = self._spawn([*prefix, executable], "stillgate.log", start_new_session=True)
        group.append(self.program.pid)
        wait_for(
            lambda: self.assert_running() or self.session_bus.name_has_owner(BUS_NAME),
            "the program's bus name",
        )

    def use_pam_stack(self, service):
        """Runs the program, and the helpers it starts, on a PAM stack of
        the test's own (pam_wrapper): `service` is the text of the service
        file of stillgate (None for none), in a folder that only this
        session reads; before start_program. Answers the folder, for what
        the stack reads."""
        folder = os.path.join(self.root, "pam.d")
        os.makedirs(folder, exist_ok=True)
        if service is not None:
            with open(os.path.join(folder, "stillgate"), "w") as file:
                file.write(service)
        self.env.update(LD_PRELOAD="libpam_wrapper.so", PAM_WRAPPER="1", PAM_WRAPPER_SERVICE_DIR=folder)
        # A sanitizer build insists on its own runtime coming first, and
        # refuses pam_wrapper's load of libpam with RTLD_DEEPBIND, which
        # Debian 12's pam_wrapper leaves out under uid_wrapper's switch.
        self.env.update(PAM_WRAPPER_DISABLE_DEEPBIND="1", UID_WRAPPER_DISABLE_DEEPBIND="1")
        options = [self.env.get("ASAN_OPTIONS", ""), "verify_asan_link_order=0"]
        self.env["ASAN_OPTIONS"] = ":".join(option for option in options if option)
        return folder

    def shift_clock(self, shown, rate=1.0, at=None):
        """Makes the program's clock show `shown` (Unix seconds) at the real
        time `at` (by default now) and run `rate` times as fast, its timers
        with it; before start_program."""
        self._clock = (time.time() if at is None else at, shown, rate)
        self.env["STILLGATE_TEST_CLOCK"] = "{!r} {!r} {!r}".format(*self._clock)

    def clock(self):
        """What the program's clock shows now, in Unix seconds."""
        real, shown, rate = self._clock
        return shown + (time.time() - real) * rate

    def end_with_session(self, pid):
        """Ends the process group of `pid` with the session: for a Stillgate
        that `stillgate --lock` started, in a session of its own."""
        self._cleanup.callback(kill_group, pid)

    def stop_program(self):
        self.assert_running()
        self.program.send_signal(signal.SIGTERM)
        self.program.wait(HANG_GUARD)

    def assert_running(self):
        code = self.program.poll()
        if code is not None:
            raise AssertionError(f"the program exited with status {code}:\n{self.log()}")

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    # ---- outside tools ----

    def run(self, argv, check=True):
        return subprocess.run(
            argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
            timeout=HANG_GUARD, check=check,
        )

    def busctl(self, *arguments, check=True):
        return self.run(["busctl", "--user", *arguments], check=check)

    def set_property(self, name, signature, *values, check=True):
        return self.busctl(
            "set-property", BUS_NAME, OBJECT_PATH, INTERFACE, name, signature, *values,
            check=check,
        )

    def get_property(self, name):
        return self.busctl("get-property", BUS_NAME, OBJECT_PATH, INTERFACE, name).stdout.strip()

    def settings(self):
        """The settings file as a dictionary, or None while it is unreadable."""
        try:
            with open(self.settings_path, "rb") as file:
                return plistlib.load(file)
        except (FileNotFoundError, plistlib.InvalidFileException, ValueError):
            return None

    def write_settings(self, settings):
        os.makedirs(self.config_dir, 0o700, exist_ok=True)
        with open(self.settings_path, "wb") as file:
            plistlib.dump(settings, file)

    @property
    def password_path(self):
        return os.path.join(self.config_dir, "settings.plist")

    def write_password(self, keys):
        """Stores the unlock sequence, one string per key."""
        os.makedirs(self.config_dir, 0o700, exist_ok=True)
        with open(self.password_path, "wb") as file:
            plistlib.dump(list(keys), file)

    def write_user_script(self, name, body):
        """Puts a hook script of the user's, which takes the place of ours
        of the same name; answers its path."""
        folder = os.path.join(self.env["XDG_DATA_HOME"], "stillgate", "scripts")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        with open(path, "w") as script:
            script.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o700)
        return path

    def wait_for_settings(self, expected):
        wait_for(
            lambda: typed(self.settings() or {}) == typed(expected),
            lambda: f"the settings file to hold\n{expected!r}\nit holds\n{self.settings()!r}",
        )

    # ---- grabs ----

    def grab_state(self, device):
        return self.run([GRAB_PROBE, device]).stdout.strip()

    @contextlib.contextmanager
    def holding(self, device):
        """Another client holds the grab of `device` until the block ends."""
        with self._holding(["hold", device], f"the {device}") as holder:
            yield holder

    def key_grab_state(self, keycode, modifiers):
        """"held" while a client has the passive grab of the key with exactly
        these X modifier bits on the root window, else "free"."""
        return self.run([GRAB_PROBE, "key", str(keycode), str(modifiers)]).stdout.strip()

    @contextlib.contextmanager
    def holding_key(self, keycode, modifiers):
        """Another client has the passive grab of the key until the block ends."""
        with self._holding(["hold", "key", str(keycode), str(modifiers)], f"key {keycode}") as holder:
            yield holder

    @contextlib.contextmanager
    def _holding(self, arguments, what):
        holder = subprocess.Popen(
            [GRAB_PROBE, *arguments], env=self.env, stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True,
        )
        try:
            if read_line(holder.stdout, "the grab holder").strip() != "holding":
                raise AssertionError(f"grab_probe could not hold {what}")
            yield holder
        finally:
            holder.stdin.close()
            holder.wait(HANG_GUARD)
            holder.stdout.close()

    def keycode(self, keysym):
        """The first key that types `keysym` in the current layout."""
        table = self.run(["xmodmap", "-pke"]).stdout
        found = re.search(r"^keycode\s+(\d+) = " + re.escape(keysym) + " ", table, re.MULTILINE)
        if not found:
            raise AssertionError(f"no key types {keysym}")
        return int(found.group(1))

    # ---- the tray ----

    def start_tray(self):
        """A tray host that embeds icons (XEmbed), a panel along the bottom."""
        self._spawn(["trayer"], "trayer.log")

    def start_status_notifier_host(self):
        """A tray host of the other kind, on the session bus: a
        StatusNotifierWatcher (a mock) that tells of a registered host and
        takes the items that register with it."""
        self._spawn(
            ["/usr/bin/python3", "-m", "dbusmock", "--session", STATUS_NOTIFIER_WATCHER,
             "/StatusNotifierWatcher", STATUS_NOTIFIER_WATCHER],
            "status-notifier-watcher.log",
        )
        wait_for(lambda: self.session_bus.name_has_owner(STATUS_NOTIFIER_WATCHER), "the StatusNotifierWatcher")
        watcher = self.session_bus.get_object(STATUS_NOTIFIER_WATCHER, "/StatusNotifierWatcher")
        watcher.AddProperties(STATUS_NOTIFIER_WATCHER, {
            "IsStatusNotifierHostRegistered": True,
            "ProtocolVersion": dbus.Int32(0),
            "RegisteredStatusNotifierItems": dbus.Array([], signature="s"),
        }, dbus_interface="org.freedesktop.DBus.Mock")
        watcher.AddMethod(STATUS_NOTIFIER_WATCHER, "RegisterStatusNotifierItem", "s", "", "",
                          dbus_interface="org.freedesktop.DBus.Mock")

    def status_notifier_items(self):
        """The items that have registered with the StatusNotifierWatcher."""
        with open(os.path.join(self.root, "status-notifier-watcher.log"), errors="replace") as log:
            return re.findall(r"RegisterStatusNotifierItem (.*)", log.read())

    def status_icon(self):
        """(x, y, width, height) of the program's icon shown in the tray, or
        None while there is none."""
        tree = self.run(["xwininfo", "-name", "panel", "-tree", "-int"], check=False).stdout
        found = re.search(r'^\s+(\d+) "stillgate": ', tree, re.MULTILINE)
        if not found:
            return None
        info = self.run(["xwininfo", "-id", found.group(1), "-int"], check=False).stdout
        return geometry(info) if "Map State: IsViewable" in info else None

    # ---- keys, clicks, windows and monitors ----

    def xdotool(self, *arguments):
        return self.run(["xdotool", *arguments]).stdout

    def find_windows(self, name):
        """Ids of the mapped windows whose whole name is `name`."""
        pattern = "^" + re.escape(name) + "$"
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return [int(window) for window in found.stdout.split()]

    def window_info(self, window):
        return self.run(["xwininfo", "-id", str(window), "-int"]).stdout

    def window_geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        return geometry(self.window_info(window))

    def screenshot(self):
        """(width, height, pixels) of the whole screen, pixels as RGB bytes row by row."""
        data = subprocess.run(
            ["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, stdin=subprocess.DEVNULL,
            capture_output=True, timeout=HANG_GUARD, check=True,
        ).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        return int(header.group(1)), int(header.group(2)), data[header.end():]


    def monitors(self):
        """(x, y, width, height) of every monitor the X server reports."""
        listing = self.run(["xrandr", "--listmonitors"]).stdout
        return [
            (int(x), int(y), int(w), int(h))
            for w, h, x, y in re.findall(r" (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+) ", listing)
        ]

    def viewable_windows(self):
        """{id: (x, y, width, height)} of the mapped top-level windows that
        show something (an input-only window shows nothing).

        In a private server the program is the only client that makes
        windows, so these are the program's, but for the panel of a tray
        host started with start_tray.
        """
        tree = self.run(["xwininfo", "-root", "-children", "-int"]).stdout
        found = {}
        for window in re.findall(r"^\s+(\d+) ", tree, re.MULTILINE):
            info = self.run(["xwininfo", "-id", window, "-int"], check=False).stdout
            if "Map State: IsViewable" not in info or "Class: InputOnly" in info:
                continue  # unmapped, destroyed in the meantime, or never seen
            found[int(window)] = geometry(info)
        return found

    def covering_windows(self):
        """The viewable windows that cover a whole monitor, or None while a
        monitor is left uncovered."""
        windows = self.viewable_windows()
        covering = set()
        for mx, my, mw, mh in self.monitors():
            over = [
                window for window, (x, y, w, h) in windows.items()
                if x <= mx and y <= my and x + w >= mx + mw and y + h >= my + mh
            ]
            if not over:
                return None
            covering.update(over)
        return covering

    def unlocked(self):
        """True once no monitor is covered and neither keyboard nor pointer is held."""
        return (
            self.covering_windows() is None
            and self.grab_state("keyboard") == "free"
            and self.grab_state("pointer") == "free"
        )

    def lock(self):
        """Locks over D-Bus; answers the windows that cover the monitors once
        every monitor is covered and the keyboard is held."""
        self.set_property("lock", "i", "1")
        return self.wait_for_lock()

    def wait_for_lock(self):
        """Answers the windows that cover the monitors once every monitor is
        covered and the keyboard is held."""
        covering = wait_for(
            self.covering_windows,
            lambda: f"every monitor {self.monitors()} to be covered; "
            f"mapped windows: {self.viewable_windows()}",
        )
        wait_for(lambda: self.grab_state("keyboard") == "held", "the keyboard grab")
        return covering

    # ---- message boxes ----

    def dialog_texts(self):
        """The texts of the program's open message boxes, read over the
        accessibility bus (the Session must be made with accessibility)."""
        if self._accessibility_bus is None:
            address = self.session_bus.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
                dbus_interface="org.a11y.Bus"
            )
            self._accessibility_bus = self.connect(str(address))
        bus = self._accessibility_bus
        texts = []

        def walk(name, path, in_alert):
            node = bus.get_object(name, path, introspect=False)
            try:
                role = int(node.GetRole(dbus_interface=ACCESSIBLE))
                if in_alert and role == ROLE_LABEL:
                    text = str(node.Get(ACCESSIBLE, "Name", dbus_interface=dbus.PROPERTIES_IFACE))
                    if text:
                        texts.append(text)
                children = node.GetChildren(dbus_interface=ACCESSIBLE)
            except dbus.DBusException:
                return  # closed in the meantime
            for child_name, child_path in children:
                walk(child_name, child_path, in_alert or role == ROLE_ALERT)

        walk("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", False)
        return texts

    # ---- the lock transition ----

    def wait_for_fade_in(self, windows):
        """Waits until the lock windows are fully opaque (no opacity, or the
        whole of it): a fade-in, the first-run lock transition, is over, and
        the lock is down with its end."""

        def opaque(window):
            shown = self.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_OPACITY"]).stdout
            found = re.search(r"= (\d+)", shown)
            return not found or int(found.group(1)) == 0xFFFFFFFF

        wait_for(lambda: all(opaque(window) for window in windows), "the lock windows to fade in")


# A dummy video card with outputs DUMMY0..DUMMY15, of which only the first is
# on, at 1024x768. Hot-plugging is turning an output on or off by xrandr.
XORG_CONFIG = """Section "ServerFlags"
    Option "AutoAddDevices" "false"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5-1000
    VertRefresh 5-200
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4096 2048
        Modes "1024x768"
    EndSubSection
EndSection
"""


class XorgSession(Session):
    """A Session whose X server is Xorg on the dummy video driver, which has
    real RandR outputs that can come and go while the program runs (Xvfb
    has one fixed output). Xorg must run as root."""

    def _start_x(self):
        if os.geteuid() != 0:
            raise unittest.SkipTest("Xorg on the dummy driver needs root")
        cookie = self._write_cookie()
        config = os.path.join(self.root, "xorg.conf")
        with open(config, "w") as file:
            file.write(XORG_CONFIG)
        # An empty folder in place of the system's, so that what other
        # packages install there does not change the server.
        config_dir = os.path.join(self.root, "xorg.conf.d")
        os.mkdir(config_dir)
        return self._start_server(
            lambda displayfd: ["Xorg", "-displayfd", displayfd, "-config", config, "-configdir", config_dir,
                               "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts", "-auth", cookie,
                               "-logfile", os.path.join(self.root, "xorg.log")],
            "xorg-output.log")


class KeyboardWatcher:
    """Another program that tries to take the keyboard again and again, while
    the block lasts; `seen` holds (monotonic time, state) of every try."""

    def __init__(self, session):
        self.session = session
        self.seen = []
        self._going = threading.Event()
        self._thread = threading.Thread(target=self._watch)

    def __enter__(self):
        self._going.set()
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._going.clear()
        self._thread.join()

    def states(self):
        return [state for _, state in self.seen]

    def _watch(self):
        while self._going.is_set():
            self.seen.append((time.monotonic(), self.session.grab_state("keyboard")))
