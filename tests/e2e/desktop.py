# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program locked over a magenta desktop, for the tests of what
another client can do to the lock: helpers that look from outside."""

import contextlib
import re

from harness import FIRST_RUN_SETTINGS, Session, wait_for
from test_crash import the_guard
from test_screen_changes import DESKTOP, where_the_desktop_shows

PASSWORD = "q7wz"
GUARD_NAME = "stillgate-guard"
GAP_NAME = "stillgate-guard gap"

__all__ = ["DESKTOP", "GAP_NAME", "GUARD_NAME", "PASSWORD", "prepared_session", "where_the_desktop_shows", "the_guard",
           "lock_window", "unlock"]


@contextlib.contextmanager
def prepared_session(settings=None, **options):
    """A session with a magenta desktop and a program with a stored
    password, started and unlocked."""
    with Session(**options) as session:
        session.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP])
        session.write_password(PASSWORD)
        session.write_settings(dict(FIRST_RUN_SETTINGS, **(settings or {})))
        session.start_program()
        yield session


def lock_window(session, covering):
    """The topmost of the windows that cover the monitors."""
    tree = session.run(["xwininfo", "-root", "-children", "-int"]).stdout
    for window in re.findall(r"^\s+(\d+) ", tree, re.MULTILINE):  # top first
        if int(window) in covering:
            return int(window)
    raise AssertionError(f"none of {covering} is a child of the root")


def unlock(session):
    session.xdotool("type", "--delay", "50", PASSWORD)
    wait_for(session.unlocked, "the screen to be free and the grabs let go")
