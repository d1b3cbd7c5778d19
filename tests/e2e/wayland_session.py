# SPDX-License-Identifier: GPL-3.0-or-later
"""A private Wayland desktop for end-to-end tests: a headless sway with the
session-lock protocol and two outputs, with the buses and folders of
harness.Session. Sway comes from the test tool's private prefix, named by
STILLGATE_SWAY_PREFIX; without it the tests that need it are skipped."""

import glob
import json
import os
import re
import socket
import struct
import subprocess
import threading
import unittest

from harness import HANG_GUARD, STATUS_NOTIFIER_WATCHER, Session, stop_process, wait_for

SWAY_PREFIX = os.environ.get("STILLGATE_SWAY_PREFIX", "")
SWAY = os.path.join(SWAY_PREFIX, "bin", "sway")
WAYLAND_CLICK = os.environ.get("WAYLAND_CLICK", "")

# Each output's size in the compositor's logical pixels.
OUTPUT_SIZE = (640, 480)
# What the desktop shows where nothing covers it.
DESKTOP = (0x20, 0x60, 0xC0)

CONFIG = """swaynag_command -
xwayland disable
output * bg #{desktop} solid_color
output HEADLESS-1 mode {w}x{h} position 0 0
output HEADLESS-2 mode {w}x{h} position {w} 0
output HEADLESS-3 mode {w}x{h} position {w2} 0
"""


def skip_without_sway():
    """Skips the test case where the compositor with the lock protocol is missing."""
    if not SWAY_PREFIX:
        return unittest.skip("no sway with ext-session-lock-v1: STILLGATE_SWAY_PREFIX is not set "
                             "(.ci/run builds it where ../shared/wayland is there)")
    if not os.access(SWAY, os.X_OK):
        return unittest.skip(f"no sway with ext-session-lock-v1 at {SWAY}")
    return lambda case: case


class WaylandSession(Session):
    """A Session whose display is a headless sway with two outputs
    (HEADLESS-1 and HEADLESS-2, side by side), and no X server."""

    def __init__(self, **options):
        super().__init__(**options)
        self._prefix = SWAY_PREFIX

    def _start(self):
        super()._start()
        for name in ("DISPLAY", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env["QT_QPA_PLATFORM"] = "wayland"
        self.env["XDG_SESSION_TYPE"] = "wayland"
        self.create_output()

    def _start_x(self):
        runtime = self.env["XDG_RUNTIME_DIR"]
        config = os.path.join(self.root, "sway.config")
        w, h = OUTPUT_SIZE
        with open(config, "w") as file:
            file.write(CONFIG.format(desktop="%02x%02x%02x" % DESKTOP, w=w, h=h, w2=2 * w))
        self.env.update(WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        sway_env = dict(self.env, LD_LIBRARY_PATH=os.path.join(self._prefix, "lib"))
        with open(os.path.join(self.root, "sway.log"), "ab") as log:
            self.sway = subprocess.Popen([os.path.join(self._prefix, "bin", "sway"), "-d", "-c", config],
                                         env=sway_env, stdin=subprocess.DEVNULL,
                                         stdout=log, stderr=log)
        self._cleanup.callback(stop_process, self.sway)
        socket = wait_for(lambda: glob.glob(os.path.join(runtime, "sway-ipc.*.sock")), "sway's IPC socket")[0]
        self.env["SWAYSOCK"] = socket
        display = wait_for(lambda: [name for name in os.listdir(runtime) if re.fullmatch(r"wayland-\d+", name)],
                           "sway's Wayland socket")[0]
        self.env["WAYLAND_DISPLAY"] = display
        wait_for(lambda: self.swaymsg("-t", "get_outputs", check=False).returncode == 0, "sway to answer")
        return ""

    def swaymsg(self, *arguments, check=True):
        return self.run([os.path.join(self._prefix, "bin", "swaymsg"), *arguments], check=check)

    def create_output(self):
        """Adds an output, placed right of the others; answers its name."""
        before = set(self.outputs())
        self.swaymsg("create_output")
        return wait_for(lambda: set(self.outputs()) - before, "a new output").pop()

    def unplug(self, name):
        self.swaymsg("output", name, "unplug")
        wait_for(lambda: name not in self.outputs(), f"{name} to go")

    def outputs(self):
        """The names of the outputs that sway has, with their places."""
        listing = json.loads(self.swaymsg("-t", "get_outputs", "-r").stdout)
        return {output["name"]: (output["rect"]["x"], output["rect"]["y"], output["rect"]["width"],
                                 output["rect"]["height"]) for output in listing if output.get("active")}

    def screenshot(self, output=None):
        """(width, height, pixels) of what an output shows, or all of them,
        pixels as RGB bytes row by row."""
        argv = ["grim", "-t", "ppm"] + (["-o", output] if output else []) + ["-"]
        data = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=HANG_GUARD, check=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        return int(header.group(1)), int(header.group(2)), data[header.end():]

    def type(self, text):
        # Each wtype is a new virtual keyboard, whose first key is lost
        # without a pause first.
        self.run(["wtype", "-s", "50", text])

    def key(self, name, times=1):
        self.run(["wtype", "-s", "50"] + ["-k", name] * times)

    def hold(self, name, seconds):
        """Holds a key down for `seconds`, then lets it go."""
        self.run(["wtype", "-s", "50", "-P", name, "-s", str(int(seconds * 1000)), "-p", name])

    def monitors(self):
        """(x, y, width, height) of every output, as harness.Session answers of X's monitors."""
        return list(self.outputs().values())

    def click(self, x, y):
        """A click of the main button at a point of the layout, through a virtual pointer."""
        right = max(x + w for x, _, w, _ in self.monitors())
        bottom = max(y + h for _, y, _, h in self.monitors())
        self.run([WAYLAND_CLICK, str(x), str(y), str(right), str(bottom)])

    def start_waybar(self):
        """A bar with a tray, which is the session bus's StatusNotifier host;
        before the program, which asks for a host only as it starts."""
        config = os.path.join(self.root, "waybar.json")
        with open(config, "w") as file:
            json.dump({"layer": "top", "modules-right": ["tray"]}, file)
        self._spawn(["waybar", "-c", config], "waybar.log")
        wait_for(lambda: self.session_bus.name_has_owner(STATUS_NOTIFIER_WATCHER), "waybar's StatusNotifierWatcher")

    def activate_status_item(self):
        """Activates the program's tray item, as a click on it in the bar does."""
        watcher = self.session_bus.get_object(STATUS_NOTIFIER_WATCHER, "/StatusNotifierWatcher")
        items = wait_for(lambda: watcher.Get(STATUS_NOTIFIER_WATCHER, "RegisteredStatusNotifierItems",
                                              dbus_interface="org.freedesktop.DBus.Properties"),
                         "a tray item")
        service, _, path = str(items[0]).partition("/")
        self.session_bus.get_object(service, "/" + (path or "StatusNotifierItem")).Activate(
            0, 0, dbus_interface="org.kde.StatusNotifierItem")

    def sway_log(self):
        with open(os.path.join(self.root, "sway.log"), errors="replace") as log:
            return log.read()


class CompositorWithoutLock:
    """A Wayland display that answers as GNOME's and KDE's compositors do
    for what matters here: its registry offers no session lock. It speaks
    just enough of the wire protocol for a client to list the globals
    (get_registry, then sync); on `folder`, named `name`."""

    GLOBALS = [("wl_compositor", 4), ("wl_shm", 1), ("wl_seat", 5), ("wl_output", 4)]

    def __init__(self, folder, name="wayland-nolock"):
        self.name = name
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(os.path.join(folder, name))
        self._listener.listen()
        threading.Thread(target=self._serve, daemon=True).start()

    def close(self):
        self._listener.close()

    @staticmethod
    def _message(target, opcode, payload):
        return struct.pack("=II", target, (8 + len(payload)) << 16 | opcode) + payload

    @staticmethod
    def _string(text):
        data = text.encode() + b"\0"
        return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)

    def _serve(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            threading.Thread(target=self._answer, args=(client,), daemon=True).start()

    def _answer(self, client):
        with client:
            buffer = b""
            while True:
                data = client.recv(4096)
                if not data:
                    return
                buffer += data
                while len(buffer) >= 8:
                    target, header = struct.unpack("=II", buffer[:8])
                    size, opcode = header >> 16, header & 0xFFFF
                    if len(buffer) < size:
                        break
                    arguments, buffer = buffer[8:size], buffer[size:]
                    if target != 1:
                        continue
                    (new_id,) = struct.unpack("=I", arguments[:4])
                    if opcode == 1:  # get_registry
                        for number, (interface, version) in enumerate(self.GLOBALS, 1):
                            client.sendall(self._message(new_id, 0, struct.pack("=I", number)
                                                         + self._string(interface) + struct.pack("=I", version)))
                    elif opcode == 0:  # sync: done, then the callback's id is free
                        client.sendall(self._message(new_id, 0, struct.pack("=I", 0))
                                       + self._message(1, 1, struct.pack("=I", new_id)))
