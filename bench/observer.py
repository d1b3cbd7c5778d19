# SPDX-License-Identifier: GPL-3.0-or-later
"""The Python side of bench/probe.c, the outside observer: one command line
out, one answer line back."""

import contextlib
import subprocess

# Only guards against a hang; nothing is measured against it.
GUARD_MS = 10000


class Probe:
    def __init__(self, binary, poll_us, env):
        self.process = subprocess.Popen(
            [binary, "--interval-us", str(poll_us)], env=env,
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

    def watch_external(self):
        """Starts watching for a lock that the caller requests itself."""
        self.send(f"lock {GUARD_MS} external")
        if self.process.stdout.readline().strip() != "watching":
            raise RuntimeError("the probe did not start watching")

    def monitors(self):
        """[(x, y, width, height)] of the server's monitors."""
        self.send("monitors")
        return [tuple(int(v) for v in word.split(",")) for word in self.process.stdout.readline().split()[1:]]

    def windows(self):
        """[(pid, (x, y, width, height))] of the mapped override-redirect
        windows that show something."""
        self.send("windows")
        found = []
        for word in self.process.stdout.readline().split()[1:]:
            pid, *rect = (int(v) for v in word.split(","))
            found.append((pid, tuple(rect)))
        return found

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
