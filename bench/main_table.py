# SPDX-License-Identifier: GPL-3.0-or-later
"""The first table: Stillgate beside i3lock, xsecurelock and slock on two
small monitors, every measure of a lock, an unlock and a crash."""

import statistics

from observer import GUARD_MS
from report import layout, median_max_text, percentile

PASSWORD_ONLY = "n/a: unlocks only with the user's password (PAM or shadow)"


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


def once(stillgate, others, measure):
    values = stillgate.samples.get(measure)
    return [(None, f"{values[0]:.2f}" if values else "—")] + [(None, "—")] * len(others)


def print_table(bench, lockers, monitors, args, elapsed):
    stillgate, others = lockers[0], lockers[1:]
    rows = []  # (label, [(value, text) per locker], with ratios)

    def lock_row(label, part):
        return label, [cell_time(locker, f"{locker.prefix} {part}") for locker in lockers], True

    rows.append(lock_row("lock → covered + held, ms", "both"))
    rows.append(lock_row("  screens covered, ms", "covered"))
    rows.append(lock_row("  keyboard held, ms", "held"))
    hot = [cell_time(stillgate, "hotkey both")] + [(None, "—")] * len(others)
    if not stillgate.samples.get("hotkey both"):
        hot[0] = (None, "skipped ¹")
    rows.append(("hot key → covered + held, ms", hot, False))
    rows.append(("first lock of the process (1 run), ms", once(stillgate, others, "first"), False))
    rows.append(("SIGKILL while locked → screens covered again (1 run), ms",
                 once(stillgate, others, "crash covered"), False))
    for label, measure in (("last key → keyboard free, ms", "unlock free"),
                           ("last key → screens clear, ms", "unlock clear")):
        rows.append((label, [cell_time(stillgate, measure)] + [(None, "n/a ²")] * len(others), False))
    rows.append(("memory locked, RSS MiB", [cell_plain(locker, "rss") for locker in lockers], True))
    rows.append(("  of which stillgate-guard, RSS MiB",
                 [cell_plain(stillgate, "guard rss")] + [(None, "—")] * len(others), False))
    rows.append(("memory locked, USS MiB", [cell_plain(locker, "uss") for locker in lockers], True))
    rows.append(("  X server growth while locked, median/max MiB",
                 [(None, median_max_text(locker.samples.get("x growth"))) for locker in lockers], False))
    rows.append(("CPU idle-locked, %", [cell_cpu(locker, "cpu") for locker in lockers], True))
    rows.append(("  X server meanwhile, %", [cell_cpu(locker, "x_cpu") for locker in lockers], False))

    header = ["", *(locker.name for locker in lockers), *(f"{other.name}/SG" for other in others)]
    table = []
    for label, cells, ratio in rows:
        line = [label, *(text for _, text in cells)]
        base = cells[0][0]
        for value, _ in cells[1:]:
            line.append(f"×{value / base:.1f}" if ratio and value is not None and base else "")
        table.append(line)

    shown = [f"{w}x{h}+{x}+{y}" for x, y, w, h in monitors]
    print(f"\n{args.runs} runs each, Xvfb 2048x768 with two monitors "
          f"({', '.join(shown)}); times: median (p90)")
    for line in layout([header], table):
        print(line)
    print()
    print("Stillgate: resident, locked by a D-Bus write of 'lock' (and the hot key by XTest);")
    print("the others: lock request = starting the process. CPU and X server: total CPU time")
    print(f"over {args.idle:g} s idle-locked in the first run (after {args.settle:g} s), as a share of one core;")
    print(f"children included, also those that start and end in it ({bench.clock.how}).")
    print("The root is painted once before the first lock.")
    if bench.poll_us() is not None:
        print(f"Probe resolution: one look (grab try; windows from the server's events) every "
              f"{bench.poll_us():.0f} µs (median).")
    print("Unlock: the sequence's keys by XTest 0.1 s apart, after every lock of Stillgate.")
    notes = []
    if not stillgate.samples.get("hotkey both"):
        notes.append(f"¹ {stillgate.note or 'hot key not measured'}")
    notes.append(f"² {PASSWORD_ONLY}; killing the process is no unlock")
    if args.picture:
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
