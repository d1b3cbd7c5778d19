# SPDX-License-Identifier: GPL-3.0-or-later
"""What /proc (and perf, where the kernel lets us) tells of the lockers and
the X server: their process trees, memory and time on a CPU."""

import contextlib
import os
import signal
import subprocess
import time

TICK_NS = 1_000_000_000 // os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    """The fields of /proc/PID/stat after the command name, or None."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            fields = stat_fields(entry)
            if fields and int(fields[1]) == pid:
                found.append(int(entry))
    return found


def process_tree(pid):
    """The process and its descendants (xsecurelock runs its saver as
    children, Stillgate its guard and hook scripts); exited children not yet
    collected by their parent are included."""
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


def tree_cpu_ns(pid):
    """Time on a CPU of the process and of every descendant it ever had that
    stayed in its tree: the live ones from their threads, the collected ones
    from the cutime and cstime of their parents (in clock ticks). Its growth
    over a window is the tree's CPU in it, a child that ended meanwhile
    included once."""
    total = 0
    for member in process_tree(pid):
        total += cpu_ns([member])
        fields = stat_fields(member)
        if fields:
            total += (int(fields[13]) + int(fields[14])) * TICK_NS
    return total


def perf_works():
    """Whether perf may count the task clock of our own processes here
    (kernel.perf_event_paranoid and a container's limits decide)."""
    try:
        done = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "-p", str(os.getpid()), "--", "true"],
                              capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return False
    return done.returncode == 0 and parse_perf(done.stderr) is not None


def parse_perf(text):
    """Nanoseconds of task clock from perf stat's CSV output, or None."""
    for line in text.splitlines():
        fields = line.split(",")
        if len(fields) > 2 and fields[2].startswith("task-clock"):
            if fields[0] == "<not counted>":  # no thread ran in the window
                return 0
            try:
                return round(float(fields[0]) * 1e6)
            except ValueError:
                return None
    return None


class TreeClock:
    """The CPU a process tree spends over a window, children included even
    when they start and end inside it (a hook script run every few
    seconds). perf counts it to the nanosecond, following every new
    descendant; without perf, /proc counts the collected children to a
    clock tick."""

    def __init__(self, use_perf):
        self.use_perf = use_perf
        self.how = ("perf stat task-clock, new descendants followed" if use_perf
                    else f"/proc, children that ended to {TICK_NS / 1e6:g} ms")

    def measure(self, pid, seconds, others=()):
        """(tree's CPU ns, its window's ns, [CPU ns of each other pid], their
        window's ns) over about `seconds`."""
        others_before = [cpu_ns([other]) for other in others]
        start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        if self.use_perf:
            members = ",".join(str(member) for member in process_tree(pid))
            done = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "-p", members, "--",
                                   "sleep", str(seconds)], capture_output=True, text=True, timeout=seconds + 60)
            used = parse_perf(done.stderr)
            if used is None:
                raise RuntimeError(f"perf stat failed: {done.stderr.strip()}")
            # perf counts while its sleep runs, not while perf itself starts.
            wall = round(seconds * 1e9)
        else:
            before = tree_cpu_ns(pid)
            time.sleep(seconds)
            used = tree_cpu_ns(pid) - before
            wall = time.clock_gettime_ns(time.CLOCK_MONOTONIC) - start
        others_used = [cpu_ns([other]) - before for other, before in zip(others, others_before)]
        return used, wall, others_used, time.clock_gettime_ns(time.CLOCK_MONOTONIC) - start


def find_x_server():
    for pid in children_of(os.getpid()):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() == "Xvfb":
                    return pid
        except OSError:
            pass
    return None


def command_name(pid):
    with contextlib.suppress(OSError), open(f"/proc/{pid}/comm") as comm:
        return comm.read().strip()
    return None


def stop_group(pid):
    """Stops a locker the probe started, with its helpers (its own group)."""
    for target in reversed(process_tree(pid)):
        with contextlib.suppress(ProcessLookupError):
            os.kill(target, signal.SIGKILL)
    with contextlib.suppress(ProcessLookupError):
        os.killpg(pid, signal.SIGKILL)
