# SPDX-License-Identifier: GPL-3.0-or-later
"""Monitors that come, go or change their mode while the screen is locked, on
an X server with real RandR outputs: every monitor is covered again, the
keyboard stays held, nothing of the desktop shows, and the keys still unlock.
And on Xvfb's monitors, a change of one dimension alone is laid out again."""

import contextlib
import os
import signal
import unittest

from harness import FIRST_RUN_SETTINGS, TWO_MONITORS, KeyboardWatcher, Session, XorgSession, wait_for
from test_backgrounds import BLUE, halves, near, pixel, write_png
from test_unlock import moon_centre

PASSWORD = "q7wz"
DESKTOP = (255, 0, 255)
MODE = ["m1024", "65.00", "1024", "1048", "1184", "1344", "768", "771", "777", "806", "-hsync", "-vsync"]

# While locked, in this order: the xrandr arguments of the change, the
# monitors there are after it, and whether the program is busy meanwhile
# while a window of the desktop follows the change, as a panel does: the
# program then finds the news of the screen and of that window waiting
# together, as on a loaded machine or in a sanitizer build.
CHANGES = [
    ("a second monitor comes on",
     ["--output", "DUMMY1", "--mode", "m1024", "--right-of", "DUMMY0"],
     [(0, 0, 1024, 768), (1024, 0, 1024, 768)], False),
    # Both sides grow, and the second monitor moves along.
    ("the first monitor changes its mode",
     ["--output", "DUMMY0", "--mode", "1280x1024", "--output", "DUMMY1", "--right-of", "DUMMY0"],
     [(0, 0, 1280, 1024), (1280, 0, 1024, 768)], False),
    ("the second monitor goes off",
     ["--output", "DUMMY1", "--off"],
     [(0, 0, 1280, 1024)], False),
    ("a second monitor comes on while the program is busy",
     ["--output", "DUMMY1", "--mode", "m1024", "--right-of", "DUMMY0"],
     [(0, 0, 1280, 1024), (1280, 0, 1024, 768)], True),
]


def where_the_desktop_shows(session):
    """The monitors on which a screenshot finds a pixel of the desktop's colour."""
    width, _, pixels = session.screenshot()
    colour = bytes(DESKTOP)
    showing = []
    for x, y, w, h in session.monitors():
        for row in range(y, y + h):
            start = 3 * (width * row + x)
            line = pixels[start:start + 3 * w]
            found = line.find(colour)
            while found >= 0 and found % 3:
                found = line.find(colour, found + 1)
            if found >= 0:
                showing.append((x, y, w, h))
                break
    return showing


@contextlib.contextmanager
def busy(session):
    """The program reads nothing from the X server until the block ends."""
    session.program.send_signal(signal.SIGSTOP)
    try:
        yield
    finally:
        session.program.send_signal(signal.SIGCONT)


class ScreenChanges(unittest.TestCase):
    def test_monitors_changing_while_locked_never_show_the_desktop(self):
        with XorgSession() as session:
            session.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP])
            session.run(["xrandr", "--newmode", *MODE])
            session.run(["xrandr", "--addmode", "DUMMY1", "m1024"])
            self.assertEqual(session.monitors(), [(0, 0, 1024, 768)])
            session._spawn(["xmessage", "-geometry", "+0+0", "a window of the desktop"], "xmessage.log")
            (desktop_window,) = wait_for(lambda: session.find_windows("xmessage"), "the desktop's window")
            session.write_password(PASSWORD)
            session.write_settings(FIRST_RUN_SETTINGS)
            session.start_program()
            self.assertEqual(where_the_desktop_shows(session), [(0, 0, 1024, 768)])
            session.lock()
            self.assertEqual(where_the_desktop_shows(session), [])

            for name, arguments, monitors, while_busy in CHANGES:
                with self.subTest(name):
                    with KeyboardWatcher(session) as watcher:
                        with busy(session) if while_busy else contextlib.nullcontext():
                            session.run(["xrandr", *arguments])
                            self.assertEqual(sorted(session.monitors()), monitors)
                            if while_busy:
                                width = max(x + w for x, _, w, _ in monitors)
                                session.xdotool("windowsize", str(desktop_window), str(width), "20")
                                wait_for(lambda: session.window_geometry(desktop_window)[2] == width,
                                         "the desktop's window to follow")
                        session.wait_for_lock()
                    self.assertNotIn("free", watcher.states())
                    self.assertEqual(where_the_desktop_shows(session), [])
                    session.assert_running()

            session.xdotool("type", "--delay", "50", PASSWORD)
            wait_for(session.unlocked, "the screen to be free and the grabs let go")


# The two monitors of TWO_MONITORS become one as wide: only the width of
# the first monitor changes.
ONE_WIDE_MONITOR = [
    ["--delmonitor", "R"],
    ["--delmonitor", "L"],
    ["--setmonitor", "W", "2048/540x768/200+0+0", "screen"],
]
# Two rows across the monitor that no item of the lock screen reaches:
# between the time and the padlock, and between the password field and
# the music line.
CLEAR_ROWS = (250, 600)


def where_linen_shows(session):
    """The points of the clear rows that do not show the blue picture."""
    shot = session.screenshot()
    width = shot[0]
    return [(x, y) for y in CLEAR_ROWS for x in range(0, width, 32) if not near(pixel(shot, x, y), BLUE)]


class OneDimension(unittest.TestCase):
    def test_two_monitors_that_become_one_as_wide_are_laid_out_again(self):
        # A picture, which must then cover the whole monitor, and the
        # see-through background, whose lock screen must still show.
        for name, picture, compositing in [("a picture", True, False),
                                           ("see-through under a compositing manager", False, True)]:
            with self.subTest(name), Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
                if picture:
                    # Fills a monitor of 1024 x 768 and one of 2048 x 768 alike.
                    path = os.path.join(session.root, "blue.png")
                    write_png(path, 1500, 768, halves(1500, BLUE, BLUE))
                    background = dict(desktopImageType=2, desktopImageURL="file://" + path)
                else:
                    background = dict(desktopImageType=3)
                if compositing:
                    session.run(["hsetroot", "-solid", "#2e8b57"])
                    session._spawn(["xcompmgr"], "xcompmgr.log")
                    wait_for(lambda: '"xcompmgr"' in session.run(["xwininfo", "-root", "-children"]).stdout,
                             "the compositing manager")
                session.write_password(PASSWORD)
                session.write_settings(dict(FIRST_RUN_SETTINGS, **background))
                session.start_program()
                session.lock()
                wait_for(lambda: moon_centre(session), "the moon button")
                if picture:
                    wait_for(lambda: where_linen_shows(session) == [], "the picture on both monitors")
                for arguments in ONE_WIDE_MONITOR:
                    session.run(["xrandr", *arguments])
                self.assertEqual(session.monitors(), [(0, 0, 2048, 768)])
                # The icon row at the monitor's top-right corner, not where
                # the first monitor's was; drawn with it, the picture over all
                # of the monitor.
                wait_for(lambda: (moon := moon_centre(session)) and moon[0] > 2048 - 150,
                         lambda: f"the moon button at the right edge, seen at {moon_centre(session)}")
                if picture:
                    self.assertEqual(where_linen_shows(session), [])
                session.xdotool("type", "--delay", "50", PASSWORD)
                wait_for(session.unlocked, "the screen to be free and the grabs let go")

if __name__ == "__main__":
    unittest.main()
