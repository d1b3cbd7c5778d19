# SPDX-License-Identifier: GPL-3.0-or-later
"""The icon in the tray: a left click locks; the menu opens without locking;
without a tray host, the log tells the ways to the preferences."""

import os
import unittest

from harness import FIRST_RUN_SETTINGS, Session, wait_for

TRAY_ANNOUNCE = os.environ["TRAY_ANNOUNCE"]

NO_TRAY = ("No tray to show Stillgate's icon in (no StatusNotifier host on the session bus, no system tray on "
           "the display): `stillgate --preferences`, or starting `stillgate` again, opens the preferences.")

# Each gesture starts at the icon's centre and ends with the menu open.
MENU_GESTURES = [
    # name, key held down until the menu shows, xdotool steps
    ("right click", None, ["click", "3"]),
    ("control-click", "Control_L", ["click", "1"]),
    # The right click shows that the release outside has been dealt with.
    ("left button let go outside, then a right click", None,
     ["mousedown", "1", "mousemove_relative", "--", "0", "-300", "mouseup", "1",
      "mousemove_relative", "0", "300", "click", "3"]),
]


def prepared(session):
    """Stored settings and unlock keys, so that no setup window opens."""
    session.write_password("ab")
    session.write_settings(FIRST_RUN_SETTINGS)


def point_at_icon(session, corner=False):
    """Moves the pointer to the icon's centre, or near its top left corner."""
    x, y, width, height = wait_for(session.status_icon, "the icon in the tray")
    dx, dy = (3, 3) if corner else (width // 2, height // 2)
    session.xdotool("mousemove", "--sync", str(x + dx), str(y + dy))


def popups(session, windows):
    return {
        window for window in windows
        if "Override Redirect State: yes" in session.window_info(window)
    }


class StatusItem(unittest.TestCase):
    def test_left_click_locks_whether_the_tray_comes_first_or_later(self):
        for tray_first in (True, False):
            with self.subTest(tray_first=tray_first), Session() as session:
                prepared(session)
                if tray_first:
                    session.start_tray()
                session.start_program()
                if not tray_first:
                    session.start_tray()
                point_at_icon(session)
                session.xdotool("click", "1")
                session.wait_for_lock()

    def test_menu_opens_without_locking_and_escape_closes_it(self):
        for name, held_key, steps in MENU_GESTURES:
            with self.subTest(name), Session() as session:
                prepared(session)
                session.start_tray()
                session.start_program()
                point_at_icon(session)
                before = session.viewable_windows().keys()
                if held_key:
                    session.xdotool("keydown", held_key)
                session.xdotool(*steps)

                def menu_open():
                    if session.covering_windows() is not None:
                        raise AssertionError("the screen locked")
                    return (session.grab_state("keyboard") == "held"
                            and popups(session, session.viewable_windows().keys() - before))

                wait_for(menu_open, "the menu to open")
                if held_key:
                    session.xdotool("keyup", held_key)
                session.xdotool("key", "Escape")
                wait_for(session.unlocked, "the menu to close and let the grabs go")

                # Locking still works once the menu has gone. Away from the
                # control-click, which would make this a double click.
                point_at_icon(session, corner=True)
                session.xdotool("click", "1")
                session.wait_for_lock()

    def test_without_a_tray_host_the_log_tells_once_the_ways_to_the_preferences(self):
        for host in ("none", "system tray", "StatusNotifier host"):
            with self.subTest(host), Session() as session:
                prepared(session)
                if host == "system tray":
                    session.start_tray()
                elif host == "StatusNotifier host":
                    session.start_status_notifier_host()
                session.start_program()
                if host == "none":
                    wait_for(lambda: NO_TRAY in session.log(), "the line of the missing tray")
                    # A tray that announces itself and is gone, then one that
                    # stays: the icon comes, and the line is not said again.
                    session.run([TRAY_ANNOUNCE])
                    session.start_tray()
                if host == "StatusNotifier host":
                    wait_for(session.status_notifier_items, "the icon's registration with the host")
                else:
                    wait_for(session.status_icon, "the icon in the tray")
                self.assertEqual(session.log().count(NO_TRAY), 1 if host == "none" else 0, session.log())


if __name__ == "__main__":
    unittest.main()
