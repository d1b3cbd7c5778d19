# SPDX-License-Identifier: GPL-3.0-or-later
"""Lock and unlock latency, memory and idle CPU of Stillgate beside other
X11 screen lockers, all under one private X server with two monitors.

Started by bench/run, which installs and builds first. Everything is
observed from outside by bench/probe.c; this script sends the D-Bus
request, reads /proc and prints the table. It prints figures and asserts
nothing about them.
"""

import argparse
import contextlib
import os
import plistlib
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

# The unlock sequence stored for the benchmark, typed as X keysyms.
SEQUENCE = ["a", "b", "c"]
# Super+Alt+L, the program's default shortcut.
HOT_KEY = [0xFFEB, 0xFFE9, ord("l")]
# Between typed keys, about a quick typist's pace; well inside the
# one-second window in which keys of an any-order sequence belong together.
KEY_GAP_MS = 100
# Only guards against a hang; nothing is measured against it.
GUARD_MS = 10000
HOT_KEY_GUARD_MS = 3000


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stillgate", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=20, help="runs per locker (default 20)")
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds after a lock before memory and CPU are read (default 0.5)")
    parser.add_argument("--idle", type=float, default=10,
                        help="seconds of idle-locked CPU accounting, in each locker's first run (default 10)")
    parser.add_argument("--poll-us", type=int, default=100,
                        help="pause of the probe between two looks, in microseconds (default 100)")
    parser.add_argument("--picture", action="store_true",
                        help="Stillgate shows a 3840 x 2160 picture behind the lock on both monitors")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs must be at least 1")
    return arguments


ARGS = parse_arguments()
os.environ["STILLGATE"] = ARGS.stillgate
# The harness wants its grab probe named; the benchmark has its own probe.
os.environ.setdefault("GRAB_PROBE", ARGS.probe)

import dbus  # noqa: E402

from harness import BUS_NAME, FIRST_RUN_SETTINGS, INTERFACE, OBJECT_PATH, TWO_MONITORS, Session  # noqa: E402


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


# ---- /proc ----

def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def process_tree(pid):
    """The process and its descendants (xsecurelock runs its saver as children)."""
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(children_of(current))
    return tree


def memory_kib(pids):
    """(RSS, USS) in KiB summed over the processes. USS, the pages only the
    process has, does not move with other processes of the same libraries,
    as PSS does."""
    rss = uss = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    name, _, rest = line.partition(":")
                    if name == "Rss":
                        rss += int(rest.split()[0])
                    elif name in ("Private_Clean", "Private_Dirty"):
                        uss += int(rest.split()[0])
        except OSError:
            pass
    return rss, uss


def cpu_ns(pids):
    """Time on a CPU so far, summed over every thread, in nanoseconds."""
    total = 0
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                    total += int(stat.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return total


def find_x_server():
    for pid in children_of(os.getpid()):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() == "Xvfb":
                    return pid
        except OSError:
            pass
    return None


def stop_group(pid):
    """Stops a locker the probe started, with its helpers (its own group)."""
    for target in reversed(process_tree(pid)):
        with contextlib.suppress(ProcessLookupError):
            os.kill(target, signal.SIGKILL)
    with contextlib.suppress(ProcessLookupError):
        os.killpg(pid, signal.SIGKILL)


# ---- the probe ----

class Probe:
    def __init__(self, env):
        self.process = subprocess.Popen(
            [ARGS.probe, "--interval-us", str(ARGS.poll_us)], env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
        )

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the probe exited")
        if line.startswith("error"):
            raise RuntimeError(f"probe: {line.strip()}")
        words = line.split()
        # "name value name value ...", values in nanoseconds or counts
        return dict(zip(words[0::2], (int(value) for value in words[1::2])))

    def ask(self, line):
        self.send(line)
        return self.read()

    def settle(self):
        self.send(f"settle {GUARD_MS}")
        if self.process.stdout.readline().split()[0] != "settled":
            raise RuntimeError("the screens or the keyboard stayed taken")

    def monitors(self):
        self.send("monitors")
        return self.process.stdout.readline().split()[1:]

    def reap(self):
        """Collects the lockers that ended (the probe is their parent)."""
        self.send("reap")
        self.process.stdout.readline()

    def close(self):
        with contextlib.suppress(BrokenPipeError):
            self.send("quit")
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()


def keysyms(keys):
    return " ".join(hex(key if isinstance(key, int) else ord(key)) for key in keys)


def ms(value_ns):
    return None if value_ns is None or value_ns < 0 else value_ns / 1e6


# ---- lockers ----

class Locker:
    name = ""
    note = None

    def __init__(self):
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

    def idle_locked(self, bench, pid, first):
        time.sleep(ARGS.settle)
        tree = process_tree(pid)
        rss, uss = memory_kib(tree)
        self.add("rss", rss / 1024)
        self.add("uss", uss / 1024)
        # What the lock costs the X server (pixmaps, windows) is counted too.
        self.add("x growth", (memory_kib([bench.x_server])[0] - bench.x_rss_unlocked) / 1024)
        for helper in tree[1:]:
            with contextlib.suppress(OSError), open(f"/proc/{helper}/comm") as comm:
                if comm.read().strip() == "stillgate-guard":
                    self.add("guard rss", memory_kib([helper])[0] / 1024)
        if not first:
            return
        # Children included, and long enough to take in the slow timers.
        x_before, before, wall = cpu_ns([bench.x_server]), cpu_ns(process_tree(pid)), monotonic_ns()
        time.sleep(ARGS.idle)
        x_after, after, wall_after = cpu_ns([bench.x_server]), cpu_ns(process_tree(pid)), monotonic_ns()
        self.cpu[0] += after - before
        self.cpu[1] += wall_after - wall
        self.x_cpu[0] += x_after - x_before
        self.x_cpu[1] += wall_after - wall


class Stillgate(Locker):
    name = "Stillgate"

    def __init__(self, bench):
        super().__init__()
        self.bench = bench
        self.hot_key = True
        self.dead = None
        config = bench.session.config_dir
        os.makedirs(config, 0o700, exist_ok=True)
        # A set-up user: the unlock sequence and the options of a first run
        # are stored, so no setup window opens.
        settings = dict(FIRST_RUN_SETTINGS)
        if ARGS.picture:
            picture = os.path.join(bench.session.root, "picture.jpg")
            bench.session.run(["convert", "-size", "3840x2160", "gradient:#204060-#c08040", picture])
            settings.update(desktopImageType=2, desktopImageURL="file://" + picture)
        for name, value in (("settings.plist", SEQUENCE), ("properties.plist", settings)):
            path = os.path.join(config, name)
            with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as file:
                plistlib.dump(value, file, fmt=plistlib.FMT_XML)
        self.log = os.path.join(bench.session.root, "bench-stillgate.log")
        self.pid = bench.probe.ask(f"spawn {self.log} {ARGS.stillgate}")["pid"]
        bus = bench.session.connect()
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

    def run(self, first):
        if self.dead:
            return
        probe = self.bench.probe
        probe.settle()
        self.bench.note_unlocked()
        probe.send(f"lock {GUARD_MS} external")
        if probe.process.stdout.readline().strip() != "watching":
            raise RuntimeError("the probe did not start watching")
        t0 = monotonic_ns()
        self.properties.Set(INTERFACE, "lock", dbus.Int32(1), signature="ssv")
        figures = self.bench.lock_figures(probe.read(), t0)
        self.add_lock("dbus", figures)
        if first:
            self.add("first", figures["both"])
        self.idle_locked(self.bench, self.pid, first)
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
        time.sleep(ARGS.settle)
        self.unlock()

    def unlock(self):
        answer = self.bench.probe.ask(f"unlock {GUARD_MS} {KEY_GAP_MS} {keysyms(SEQUENCE)}")
        self.add("unlock free", ms(answer["free"]))
        self.add("unlock clear", ms(answer["clear"]))
        if answer["free"] < 0 or answer["clear"] < 0:
            # Still locked: the other lockers could not grab; stop here.
            self.dead = "stayed locked after its sequence; stopped"
            self.stop()
        time.sleep(0.3)

    def run_crash(self):
        """Once, after the runs: from a SIGKILL of a locked Stillgate to
        every monitor covered again, by windows made after the kill (the
        guard's). Its restarted Stillgate is stopped with the group."""
        if self.dead:
            return
        probe = self.bench.probe
        probe.settle()
        probe.send(f"lock {GUARD_MS} external")
        if probe.process.stdout.readline().strip() != "watching":
            raise RuntimeError("the probe did not start watching")
        self.properties.Set(INTERFACE, "lock", dbus.Int32(1), signature="ssv")
        if self.bench.lock_figures(probe.read())["both"] is None:
            return
        time.sleep(ARGS.settle)
        self.add("crash covered", self.bench.lock_figures(probe.ask(f"lock {GUARD_MS} kill {self.pid}"))["covered"])

    def stop(self):
        with contextlib.suppress(ProcessLookupError):
            os.kill(self.pid, signal.SIGTERM)
            deadline = time.monotonic() + 5
            while os.path.exists(f"/proc/{self.pid}/task") and time.monotonic() < deadline:
                self.bench.probe.reap()
                time.sleep(0.05)
        stop_group(self.pid)


class Other(Locker):
    def __init__(self, bench, name, argv, note=None):
        super().__init__()
        self.bench = bench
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
            self.add_lock("start", self.bench.lock_figures(answer))
            self.idle_locked(self.bench, pid, first)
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


# ---- the run ----

class Bench:
    def __init__(self, session, probe):
        self.session = session
        self.probe = probe
        self.x_server = find_x_server()
        self.x_rss_unlocked = 0

    def note_unlocked(self):
        self.x_rss_unlocked = memory_kib([self.x_server])[0]
        self.poll_ns = []  # time per look of the probe, its resolution

    def lock_figures(self, answer, t0=0):
        """Milliseconds from the request (at t0) to covered, held and both."""
        covered = answer["covered"] - t0 if answer["covered"] >= 0 else -1
        held = answer["held"] - t0 if answer["held"] >= 0 else -1
        both = max(covered, held) if covered >= 0 and held >= 0 else -1
        if both > 0 and answer.get("polls"):
            self.poll_ns.append(both / answer["polls"])
        return {"covered": ms(covered), "held": ms(held), "both": ms(both)}


PASSWORD_ONLY = "n/a: unlocks only with the user's password (PAM or shadow)"


def percentile(values, fraction):
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, round(fraction * (len(ordered) - 1))))
    return ordered[index]


def main():
    started = time.monotonic()
    scratch = tempfile.mkdtemp(prefix="stillgate-bench-")
    try:
        slock, slock_note = slock_argv(scratch)
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session, contextlib.ExitStack() as stack:
            env = dict(session.env)
            # With Composite present xsecurelock draws into the composite
            # overlay window, which no other client can see in the window
            # tree; a plain override-redirect window makes it measurable.
            env["XSECURELOCK_NO_COMPOSITE"] = "1"
            # A fresh server's first paint of a screen costs a framebuffer's
            # worth of work that no real desktop makes a locker pay.
            session.run(["xsetroot", "-solid", "#3a5f7f"])
            probe = Probe(env)
            stack.callback(probe.close)
            monitors = probe.monitors()
            if len(monitors) != 2:
                raise RuntimeError(f"expected two monitors, the server reports {monitors}")
            bench = Bench(session, probe)
            stillgate = Stillgate(bench)
            stack.callback(stillgate.stop)
            lockers = [
                stillgate,
                Other(bench, "i3lock", ["i3lock", "-n"]),
                Other(bench, "xsecurelock", ["xsecurelock"],
                      "xsecurelock: XSECURELOCK_NO_COMPOSITE=1; figures include its helper processes"),
                Other(bench, "slock", slock, slock_note),
            ]
            try:
                for run in range(ARGS.runs):
                    if sys.stderr.isatty():
                        print(f"\rrun {run + 1}/{ARGS.runs}", end="", file=sys.stderr, flush=True)
                    for locker in lockers:
                        locker.run(run == 0)
                stillgate.run_crash()
            except BaseException:
                for locker in lockers:
                    with contextlib.suppress(OSError), open(locker.log, errors="replace") as log:
                        sys.stderr.write(f"\n--- {locker.name} log ---\n{log.read()}")
                raise
            if sys.stderr.isatty():
                print(file=sys.stderr)
            print_table(bench, lockers, monitors, time.monotonic() - started)
            if stillgate.dead:
                sys.stderr.write(stillgate.read_log())
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


# ---- the table ----

def cell_time(locker, measure):
    values = locker.samples.get(measure)
    if not values:
        return None, "—"
    median = statistics.median(values)
    text = f"{median:.2f} ({percentile(values, 0.9):.2f})"
    if locker.failures.get(measure):
        text += f" !{locker.failures[measure]}"
    return median, text


def cell_plain(locker, measure, digits=1):
    values = locker.samples.get(measure)
    if not values:
        return None, "—"
    median = statistics.median(values)
    return median, f"{median:.{digits}f}"


def cell_cpu(locker, which):
    used, wall = getattr(locker, which)
    if not wall:
        return None, "—"
    value = 100 * used / wall
    return value, f"{value:.2f}"


def print_table(bench, lockers, monitors, elapsed):
    stillgate, others = lockers[0], lockers[1:]
    rows = []  # (label, [(value, text) per locker], with ratios)

    def lock_row(label, part):
        cells = [cell_time(stillgate, f"dbus {part}")]
        cells += [cell_time(other, f"start {part}") for other in others]
        return label, cells, True

    rows.append(lock_row("lock → covered + held, ms", "both"))
    rows.append(lock_row("  screens covered, ms", "covered"))
    rows.append(lock_row("  keyboard held, ms", "held"))
    hot = [cell_time(stillgate, "hotkey both")] + [(None, "—")] * len(others)
    if not stillgate.samples.get("hotkey both"):
        hot[0] = (None, "skipped ¹")
    rows.append(("hot key → covered + held, ms", hot, False))
    first = stillgate.samples.get("first")
    rows.append(("first lock of the process (1 run), ms",
                 [(None, f"{first[0]:.2f}" if first else "—")] + [(None, "—")] * len(others), False))
    crash = stillgate.samples.get("crash covered")
    rows.append(("SIGKILL while locked → screens covered again (1 run), ms",
                 [(None, f"{crash[0]:.2f}" if crash else "—")] + [(None, "—")] * len(others), False))
    for label, measure in (("last key → keyboard free, ms", "unlock free"),
                           ("last key → screens clear, ms", "unlock clear")):
        rows.append((label, [cell_time(stillgate, measure)] + [(None, "n/a ²")] * len(others), False))
    rows.append(("memory locked, RSS MiB", [cell_plain(l, "rss") for l in lockers], True))
    rows.append(("  of which stillgate-guard, RSS MiB",
                 [cell_plain(stillgate, "guard rss")] + [(None, "—")] * len(others), False))
    rows.append(("memory locked, USS MiB", [cell_plain(l, "uss") for l in lockers], True))
    rows.append(("  X server growth while locked, MiB", [cell_plain(l, "x growth") for l in lockers], False))
    rows.append(("CPU idle-locked, %", [cell_cpu(l, "cpu") for l in lockers], True))
    rows.append(("  X server meanwhile, %", [cell_cpu(l, "x_cpu") for l in lockers], False))

    header = ["", *(l.name for l in lockers), *(f"{o.name}/SG" for o in others)]
    table = []
    for label, cells, ratio in rows:
        line = [label, *(text for _, text in cells)]
        for value, _ in cells[1:]:
            base = cells[0][0]
            line.append(f"×{value / base:.1f}" if ratio and value is not None and base else "")
        table.append(line)
    widths = [max(len(row[i]) for row in [header, *table]) for i in range(len(header))]

    def show(row):
        print("  ".join(
            text.ljust(widths[i]) if i == 0 else text.rjust(widths[i]) for i, text in enumerate(row)
        ).rstrip())

    shown = []
    for monitor in monitors:
        x, y, w, h = monitor.split(",")
        shown.append(f"{w}x{h}+{x}+{y}")
    print(f"\n{ARGS.runs} runs each, Xvfb 2048x768 with two monitors "
          f"({', '.join(shown)}); times: median (p90)")
    show(header)
    print("  ".join("-" * w for w in widths))
    for row in table:
        show(row)
    print()
    print("Stillgate: resident, locked by a D-Bus write of 'lock' (and the hot key by XTest);")
    print("the others: lock request = starting the process. CPU and X server: total CPU time")
    print(f"over {ARGS.idle:g} s idle-locked in the first run (after {ARGS.settle:g} s), children included,")
    print("as a share of one core. The root is painted once before the first lock.")
    if bench.poll_ns:
        print(f"Probe resolution: one look (grab try; windows from the server's events) every "
              f"{statistics.median(bench.poll_ns) / 1000:.0f} µs (median).")
    print("Unlock: the sequence's keys by XTest 0.1 s apart, after every lock of Stillgate.")
    notes = []
    if not stillgate.samples.get("hotkey both"):
        notes.append(f"¹ {stillgate.note or 'hot key not measured'}")
    notes.append(f"² {PASSWORD_ONLY}; killing the process is no unlock")
    if ARGS.picture:
        notes.append("Stillgate shows a 3840 x 2160 JPEG behind the lock on both monitors (--picture)")
    for locker in lockers:
        if locker.note and locker is not stillgate:
            notes.append(locker.note)
        for measure, count in sorted(locker.failures.items()):
            notes.append(f"{locker.name}: '{measure}' not seen within {GUARD_MS / 1000:g} s in {count} run(s)"
                         " (marked !N)")
    if stillgate.dead:
        notes.append(f"Stillgate {stillgate.dead}")
    for note in notes:
        print(note)
    print(f"(took {elapsed:.0f} s)")


if __name__ == "__main__":
    main()
