# SPDX-License-Identifier: GPL-3.0-or-later
"""The lock screen on a HiDPI desktop. Whatever scale Qt is told to draw at
(QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, Xft.dpi), the lock windows cover
every monitor in the X server's device pixels, no pixel of the desktop shows,
the keys still unlock, and the lock screen is drawn at each monitor's scale:
as many times larger, and sharp, its pictures in device pixels."""

import contextlib
import os
import time
import unittest

from harness import FIRST_RUN_SETTINGS, TWO_MONITORS, Session, wait_for
from test_screen_changes import DESKTOP, where_the_desktop_shows
from test_unlock import LOCKED_DOWN, show_field

PASSWORD = "q7wz"
KEY_DELAY_MS = "50"
ONE_MONITOR = "1280x800x24"
TWO_MONITOR_SCREEN = "2048x768x24"

# Each way of telling Qt a scale: its name, the environment, the Xft.dpi of
# the X resources (None for none), whether on the two monitors of
# TWO_MONITORS (else on one), and the scale that results on each monitor,
# left to right. Qt 6 takes its scale from Xft.dpi unasked;
# QT_AUTO_SCREEN_SCALE_FACTOR, which Qt 5 wanted for it, changes nothing.
SCALES = [
    ("QT_SCALE_FACTOR 2", {"QT_SCALE_FACTOR": "2"}, None, False, [2]),
    ("Xft.dpi 192", {}, 192, False, [2]),
    ("Xft.dpi 192 and QT_SCALE_FACTOR 2", {"QT_SCALE_FACTOR": "2"}, 192, False, [4]),
    ("Xft.dpi 144 with QT_AUTO_SCREEN_SCALE_FACTOR", {"QT_AUTO_SCREEN_SCALE_FACTOR": "1"}, 144, False, [1.5]),
    ("QT_SCREEN_SCALE_FACTORS by name", {"QT_SCREEN_SCALE_FACTORS": "L=2;R=1.5"}, None, True, [2, 1.5]),
    ("QT_SCREEN_SCALE_FACTORS in order", {"QT_SCREEN_SCALE_FACTORS": "2;1.5"}, None, True, [2, 1.5]),
]
# A click's place is turned into points on the main monitor, at scale 2.
CLICKED = ("QT_SCALE_FACTOR 2", "QT_SCREEN_SCALE_FACTORS by name")

# How far a drawing at a scale may be from the unscaled drawing times the
# scale, per scale: its edges are smoothed over a pixel of the unscaled
# drawing, which the scale widens, at either end.
EDGES = 2

# The colour of the ring around the field that takes the keys.
FOCUS_RING = bytes((70, 130, 220))

# Two colours that no view of the lock screen has, one a pixel in turn.
BLUE = b"\x00\x00\xff"
YELLOW = b"\xff\xff\x00"


@contextlib.contextmanager
def scaled_session(environment, dpi, two_monitors):
    """The program with the stored PASSWORD, started at the given scale
    over a desktop of the DESKTOP colour; answers the session."""
    if two_monitors:
        session = Session(screen=TWO_MONITOR_SCREEN, xrandr=TWO_MONITORS)
    else:
        session = Session(screen=ONE_MONITOR)
    with session:
        session.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP])
        if dpi:
            resources = os.path.join(session.root, "Xresources")
            with open(resources, "w") as file:
                file.write(f"Xft.dpi: {dpi}\n")
            session.run(["xrdb", "-merge", resources])
        session.env.update(environment)
        session.write_password(PASSWORD)
        session.write_settings(FIRST_RUN_SETTINGS)
        session.start_program()
        yield session


def program_windows(session):
    """{id: (x, y, width, height)} of the viewable windows that Qt made for
    the program: its lock windows, none of the guard's covers."""
    return {
        window: place for window, place in session.viewable_windows().items()
        if '"stillgate", "stillgate"' in session.run(["xprop", "-id", str(window), "WM_CLASS"],
                                                     check=False).stdout
    }


def padlock_box(shot, monitor):
    """(width, height) in device pixels of the red body of the padlock on a
    monitor in a screenshot, or None where there is none."""
    width, _, pixels = shot
    mx, my, mw, mh = monitor
    xs, ys = [], []
    for y in range(my, my + mh):
        row = pixels[3 * (width * y + mx):3 * (width * y + mx + mw)]
        reds = row[0::3]
        if max(reds) <= 100:
            continue
        for x, (red, green, blue) in enumerate(zip(reds, row[1::3], row[2::3])):
            if red > 100 and red > 2 * max(green, blue):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def padlocks(session):
    """The padlock's box on every monitor, once two screenshots agree: the
    lock screen is drawn and no longer changes."""
    def boxes():
        shot = session.screenshot()
        return [padlock_box(shot, monitor) for monitor in session.monitors()]

    def steady():
        first = boxes()
        return first if None not in first and first == boxes() else None

    return wait_for(steady, lambda: f"the padlock drawn on every monitor, boxes {boxes()}")


def focus_ring_shows(session):
    """True while a screenshot shows the blue ring of the field that takes
    the keys."""
    _, _, pixels = session.screenshot()
    found = pixels.find(FOCUS_RING)
    while found >= 0 and found % 3:
        found = pixels.find(FOCUS_RING, found + 1)
    return found >= 0


def unlock_by_keys(session):
    session.xdotool("type", "--delay", KEY_DELAY_MS, PASSWORD)
    wait_for(session.unlocked, "the screen to be free and the grabs let go")


def write_picture(path, width, height, pixel):
    """A PPM picture whose colour at (x, y) is pixel(x, y)."""
    rows = b"".join(b"".join(pixel(x, y) for x in range(width)) for y in range(height))
    with open(path, "wb") as file:
        file.write(b"P6\n%d %d\n255\n" % (width, height) + rows)
    return path


def stripes(x, _):
    return BLUE if x % 2 else YELLOW


def squares(x, y):
    return BLUE if (x + y) % 2 else YELLOW


def alternates(session, area):
    """True when every pixel of an area of the screen is BLUE or YELLOW and
    differs from the pixel right of it: a picture of one-pixel stripes or
    squares shown one picture pixel a device pixel, neither blurred nor
    scaled."""
    width, _, pixels = session.screenshot()
    x0, y0, w, h = area
    for y in range(y0, y0 + h):
        row = pixels[3 * (width * y + x0):3 * (width * y + x0 + w)]
        colours = [row[i:i + 3] for i in range(0, len(row), 3)]
        if any(c not in (BLUE, YELLOW) for c in colours):
            return False
        if any(a == b for a, b in zip(colours, colours[1:])):
            return False
    return True


class Covering(unittest.TestCase):
    def test_every_monitor_is_covered_in_device_pixels_and_the_keys_unlock(self):
        for name, environment, dpi, two_monitors, _ in SCALES:
            with self.subTest(name), scaled_session(environment, dpi, two_monitors) as session:
                session.lock()
                self.assertEqual(where_the_desktop_shows(session), [])
                # The program's own windows cover, each a whole monitor to
                # the pixel, and none of their places is taken for another
                # program's doing.
                ours = program_windows(session).values()
                for monitor in session.monitors():
                    self.assertIn(monitor, ours)
                padlocks(session)
                self.assertEqual(where_the_desktop_shows(session), [])
                self.assertNotIn("Another program", session.log())
                unlock_by_keys(session)

    def test_a_click_finds_the_password_field_at_its_scale(self):
        for name, environment, dpi, two_monitors, _ in [case for case in SCALES if case[0] in CLICKED]:
            with self.subTest(name), scaled_session(environment, dpi, two_monitors) as session:
                session.lock()
                locked_at = time.monotonic()
                x, y = show_field(session)
                self.assertFalse(focus_ring_shows(session))
                session.xdotool("mousemove", str(x), str(y), "click", "1")
                wait_for(lambda: focus_ring_shows(session), "the field to take the keys")
                # Typed into the field, the keys are no unlock sequence:
                # only the field's Return unlocks.
                time.sleep(max(0.0, locked_at + LOCKED_DOWN - time.monotonic()))
                session.xdotool("type", "--delay", KEY_DELAY_MS, PASSWORD)
                session.xdotool("key", "Return")
                wait_for(session.unlocked, "the typed password to unlock")


class Drawing(unittest.TestCase):
    def test_the_padlock_is_as_many_times_larger_as_the_scale(self):
        unscaled = {}
        for two_monitors in (False, True):
            with scaled_session({}, None, two_monitors) as session:
                session.lock()
                unscaled[two_monitors] = padlocks(session)
                unlock_by_keys(session)
        for name, environment, dpi, two_monitors, scales in SCALES:
            with self.subTest(name), scaled_session(environment, dpi, two_monitors) as session:
                session.lock()
                for (width, height), (base_width, base_height), scale in zip(
                        padlocks(session), unscaled[two_monitors], scales):
                    self.assertLessEqual(abs(width - scale * base_width), EDGES * scale, (width, base_width))
                    self.assertLessEqual(abs(height - scale * base_height), EDGES * scale,
                                         (height, base_height))
                unlock_by_keys(session)

    def test_pictures_are_shown_in_device_pixels(self):
        # At scale 2 on 1280 x 800 device pixels: a background of one's own,
        # the desktop's picture or the desktop itself of the screen's size in
        # stripes, a lock image of its 107 x 159 points' size in squares.
        bottom = (10, 740, 1260, 50)
        middle = (590, 330, 100, 140)
        for name, picture, settings, area, wallpaper in [
            ("the desktop's picture", (1280, 800, stripes), {"desktopImageType": 0}, bottom, True),
            ("a background of one's own", (1280, 800, stripes), {"desktopImageType": 2}, bottom, False),
            ("the desktop seen through a clear background", (1280, 800, stripes), {"desktopImageType": 3},
             bottom, True),
            ("a lock image of one's own", (214, 318, squares), {"lockImageType": 5}, middle, False),
        ]:
            with self.subTest(name), Session(screen=ONE_MONITOR) as session:
                path = write_picture(os.path.join(session.root, "picture.ppm"), *picture)
                url = "file://" + path
                if wallpaper:
                    session.run(["hsetroot", "-root", "-full", path])
                else:
                    session.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP])
                session.env["QT_SCALE_FACTOR"] = "2"
                session.write_password(PASSWORD)
                session.write_settings(dict(FIRST_RUN_SETTINGS, desktopImageURL=url, lockImageURL=url,
                                            **settings))
                session.start_program()
                session.lock()
                wait_for(lambda: alternates(session, area), f"the picture's pixels in {area}")
                unlock_by_keys(session)


if __name__ == "__main__":
    unittest.main()
