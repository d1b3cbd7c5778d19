# SPDX-License-Identifier: GPL-3.0-or-later
"""The lockers the benchmark runs on one private X server, and what each run
of them records: Stillgate, resident and locked over D-Bus; the floor
client, resident and told to lock on its stdin; the others, started."""

import contextlib
import os
import plistlib
import shutil
import signal
import statistics
import subprocess
import time

import dbus

from harness import BUS_NAME, FIRST_RUN_SETTINGS, INTERFACE, OBJECT_PATH
from observer import GUARD_MS
from proc import command_name, memory_kib, process_tree, stop_group

# The unlock sequence stored for the benchmark, typed as X keysyms.
SEQUENCE = ["a", "b", "c"]
# Super+Alt+L, the program's default shortcut.
HOT_KEY = [0xFFEB, 0xFFE9, ord("l")]
# Between typed keys, about a quick typist's pace; well inside the
# one-second window in which keys of an any-order sequence belong together.
KEY_GAP_MS = 100
# Only guards against a hang; nothing is measured against it.
HOT_KEY_GUARD_MS = 3000


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def keysyms(keys):
    return " ".join(hex(key if isinstance(key, int) else ord(key)) for key in keys)


def ms(value_ns):
    return None if value_ns is None or value_ns < 0 else value_ns / 1e6


class Bench:
    """One private X server with its probe, and what the lockers on it share."""

    def __init__(self, session, probe, args, clock, x_server):
        self.session = session
        self.probe = probe
        self.args = args
        self.clock = clock
        self.x_server = x_server
        self.x_rss_unlocked = 0
        self.poll_ns = []  # time per look of the probe, its resolution

    def note_unlocked(self):
        self.x_rss_unlocked = memory_kib([self.x_server])[0]

    def lock_figures(self, answer, t0=0):
        """Milliseconds from the request (at t0) to covered, held and both."""
        covered = answer["covered"] - t0 if answer["covered"] >= 0 else -1
        held = answer["held"] - t0 if answer["held"] >= 0 else -1
        both = max(covered, held) if covered >= 0 and held >= 0 else -1
        if both > 0 and answer.get("polls"):
            self.poll_ns.append(both / answer["polls"])
        return {"covered": ms(covered), "held": ms(held), "both": ms(both)}

    def poll_us(self):
        return statistics.median(self.poll_ns) / 1000 if self.poll_ns else None


class Locker:
    name = ""
    note = None
    prefix = "start"  # of the lock measures: how the lock was asked for

    def __init__(self, bench):
        self.bench = bench
        self.samples = {}
        self.failures = {}
        self.cpu = [0, 0]  # locker's CPU ns, wall ns
        self.x_cpu = [0, 0]

    def add(self, measure, value):
        if value is None:
            self.failures[measure] = self.failures.get(measure, 0) + 1
        else:
            self.samples.setdefault(measure, []).append(value)

    def add_lock(self, prefix, figures):
        for part in ("both", "covered", "held"):
            self.add(f"{prefix} {part}", figures[part])

    def add_unlock(self, answer):
        self.add("unlock free", ms(answer["free"]))
        self.add("unlock clear", ms(answer["clear"]))

    def idle_locked(self, pid, first):
        bench = self.bench
        time.sleep(bench.args.settle)
        tree = process_tree(pid)
        rss, uss = memory_kib(tree)
        self.add("rss", rss / 1024)
        self.add("uss", uss / 1024)
        # What the lock costs the X server (pixmaps, windows) is counted too.
        self.add("x growth", (memory_kib([bench.x_server])[0] - bench.x_rss_unlocked) / 1024)
        for helper in tree[1:]:
            if command_name(helper) == "stillgate-guard":
                self.add("guard rss", memory_kib([helper])[0] / 1024)
        if not first or not bench.args.idle:
            return
        # Children included, and long enough to take in the slow timers.
        used, wall, (x_used,), x_wall = bench.clock.measure(pid, bench.args.idle, [bench.x_server])
        self.cpu = [self.cpu[0] + used, self.cpu[1] + wall]
        self.x_cpu = [self.x_cpu[0] + x_used, self.x_cpu[1] + x_wall]


class Stillgate(Locker):
    name = "Stillgate"
    prefix = "dbus"

    def __init__(self, bench, binary, hot_key=True, picture=False):
        super().__init__(bench)
        self.hot_key = hot_key
        self.dead = None
        self.windows = []  # what showed at its first lock
        session = bench.session
        config = session.config_dir
        os.makedirs(config, 0o700, exist_ok=True)
        # A set-up user: the unlock sequence and the options of a first run
        # are stored, so no setup window opens.
        settings = dict(FIRST_RUN_SETTINGS)
        if picture:
            path = os.path.join(session.root, "picture.jpg")
            session.run(["convert", "-size", "3840x2160", "gradient:#204060-#c08040", path])
            settings.update(desktopImageType=2, desktopImageURL="file://" + path)
        for name, value in (("settings.plist", SEQUENCE), ("properties.plist", settings)):
            path = os.path.join(config, name)
            with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as file:
                plistlib.dump(value, file, fmt=plistlib.FMT_XML)
        self.log = os.path.join(session.root, "bench-stillgate.log")
        self.pid = bench.probe.ask(f"spawn {self.log} {binary}")["pid"]
        bus = session.connect()
        deadline = time.monotonic() + GUARD_MS / 1000
        while not bus.name_has_owner(BUS_NAME):
            if time.monotonic() > deadline or not os.path.exists(f"/proc/{self.pid}/task"):
                raise RuntimeError(f"Stillgate did not start:\n{self.read_log()}")
            time.sleep(0.02)
        self.properties = dbus.Interface(
            bus.get_object(BUS_NAME, OBJECT_PATH, introspect=False), dbus.PROPERTIES_IFACE)
        self.properties.Get(INTERFACE, "lock")  # the connection and the peer warmed once
        time.sleep(1.0)  # start-up work (windows created and painted once) is done

    def read_log(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def request_lock(self):
        self.bench.probe.watch_external()
        t0 = monotonic_ns()
        self.properties.Set(INTERFACE, "lock", dbus.Int32(1), signature="ssv")
        return t0

    def run(self, first):
        if self.dead:
            return
        bench = self.bench
        bench.probe.settle()
        bench.note_unlocked()
        self.add("rss unlocked", memory_kib(process_tree(self.pid))[0] / 1024)
        t0 = self.request_lock()
        figures = bench.lock_figures(bench.probe.read(), t0)
        self.add_lock(self.prefix, figures)
        if first:
            self.add("first", figures["both"])
            self.windows = bench.probe.windows()
        self.idle_locked(self.pid, first)
        self.unlock()
        if self.hot_key and not self.dead:
            self.run_hot_key()

    def run_hot_key(self):
        probe = self.bench.probe
        probe.settle()
        first_try = "hotkey both" not in self.samples
        guard = HOT_KEY_GUARD_MS if first_try else GUARD_MS
        figures = self.bench.lock_figures(probe.ask(f"lock {guard} keys {keysyms(HOT_KEY)}"))
        if first_try and figures["both"] is None:
            self.hot_key = False
            self.note = "hot key: Super+Alt+L did not lock this build; only the D-Bus path is measured"
            if figures["covered"] is None and figures["held"] is None:
                return
        else:
            self.add_lock("hotkey", figures)
        time.sleep(self.bench.args.settle)
        self.unlock()

    def unlock(self):
        answer = self.bench.probe.ask(f"unlock {GUARD_MS} {KEY_GAP_MS} {keysyms(SEQUENCE)}")
        self.add_unlock(answer)
        if answer["free"] < 0 or answer["clear"] < 0:
            # Still locked: the other lockers could not grab; stop here.
            self.dead = "stayed locked after its sequence; stopped"
            self.stop()
        time.sleep(0.3)

    def monitors_shown(self, monitors):
        """How many of the monitors one of its own windows fits exactly: as
        many as Qt and the program see, when every one is covered."""
        own = {rect for pid, rect in self.windows if pid == self.pid}
        return sum(1 for monitor in monitors if monitor in own)

    def run_crash(self):
        """Once, after the runs: from a SIGKILL of a locked Stillgate to
        every monitor covered again, by windows made after the kill (the
        guard's). Its restarted Stillgate is stopped with the group."""
        if self.dead:
            return
        probe = self.bench.probe
        probe.settle()
        self.request_lock()
        if self.bench.lock_figures(probe.read())["both"] is None:
            return
        time.sleep(self.bench.args.settle)
        self.add("crash covered", self.bench.lock_figures(probe.ask(f"lock {GUARD_MS} kill {self.pid}"))["covered"])

    def stop(self):
        with contextlib.suppress(ProcessLookupError):
            os.kill(self.pid, signal.SIGTERM)
            deadline = time.monotonic() + 5
            while os.path.exists(f"/proc/{self.pid}/task") and time.monotonic() < deadline:
                self.bench.probe.reap()
                time.sleep(0.05)
        stop_group(self.pid)


class Floor(Locker):
    """bench/floor.c: a keyboard grab and windows with a background pixel,
    nothing more; it unlocks on the sequence's last key."""

    name = "floor"
    prefix = "request"

    def __init__(self, bench, binary, env):
        super().__init__(bench)
        self.log = os.path.join(bench.session.root, "bench-floor.log")
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen([binary, str(len(SEQUENCE)), str(GUARD_MS)], env=env,
                                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
                                            text=True, bufsize=1)

    def said(self, expected):
        """The time the floor client tells with its answer, in ns."""
        words = self.process.stdout.readline().split()
        if len(words) != 2 or words[0] != expected:
            raise RuntimeError(f"the floor client said {' '.join(words) or 'nothing'!r}, not {expected!r}")
        return int(words[1])

    def run(self, first):
        bench = self.bench
        bench.probe.settle()
        bench.note_unlocked()
        bench.probe.watch_external()
        t0 = monotonic_ns()
        self.process.stdin.write("lock\n")
        self.process.stdin.flush()
        self.add_lock(self.prefix, bench.lock_figures(bench.probe.read(), t0))
        # The server paints the windows mapped just after the grab before
        # it answers an outside look: the floor's own clock tells the grab.
        self.add("own held", ms(self.said("locked") - t0))
        self.idle_locked(self.process.pid, first)
        answer = bench.probe.ask(f"unlock {GUARD_MS} {KEY_GAP_MS} {keysyms(SEQUENCE)}")
        self.add_unlock(answer)
        self.add("own free", ms(self.said("unlocked") - answer["start"]))

    def stop(self):
        self.process.stdin.close()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()


class Other(Locker):
    def __init__(self, bench, name, argv, note=None):
        super().__init__(bench)
        self.name = name
        self.argv = argv
        self.note = note
        self.log = os.path.join(bench.session.root, f"bench-{name}.log")

    def run(self, first):
        probe = self.bench.probe
        probe.settle()
        self.bench.note_unlocked()
        answer = probe.ask(f"lock {GUARD_MS} spawn {self.log} {' '.join(self.argv)}")
        pid = answer.pop("pid")
        try:
            self.add_lock(self.prefix, self.bench.lock_figures(answer))
            self.idle_locked(pid, first)
        finally:
            # Not an unlock: these lockers unlock only with the user's password.
            stop_group(pid)
        probe.settle()


def slock_argv(scratch):
    """slock as Debian installs it carries file capabilities; where they lie
    outside the bounding set (containers) exec is refused, so a copy without
    them is run instead. It then only warns that it cannot shield itself
    from the out-of-memory killer."""
    binary = shutil.which("slock")
    try:
        subprocess.run([binary], env={"PATH": "/usr/bin:/bin"}, capture_output=True, timeout=10)
        return [binary], None
    except PermissionError:
        copy = os.path.join(scratch, "slock")
        shutil.copyfile(binary, copy)
        os.chmod(copy, 0o755)
        return [copy], "slock: run from a copy without its file capabilities (exec refused here)"
