# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop picture behind the lock screen: the root window's pixmap that
wallpaper setters leave, and the picture a GNOME or XFCE desktop's settings
name."""

import os
import unittest

from harness import FIRST_RUN_SETTINGS, TWO_MONITORS, Session, wait_for

PASSWORD = "q7wz"
KEY_DELAY_MS = "50"

RED = b"\xff\x00\x00"
BLUE = b"\x00\x00\xff"
GREEN = b"\x00\xff\x00"
YELLOW = b"\xff\xff\x00"
MAGENTA = b"\xff\x00\xff"

XFCONF = "org.xfce.Xfconf"

# (x, width) of the two monitors of TWO_MONITORS, each 768 high.
LEFT = (0, 1024)
RIGHT = (1024, 1024)
HEIGHT = 768
# Of the points of a grid over a monitor, the share that must show the
# picture: the lock image, the items and the shadow cover the rest.
SHOWN = 0.6
GRID = 16

# Enough of GNOME's settings for the background, written at test time.
SCHEMAS = """<schemalist>
  <schema id="org.gnome.desktop.background" path="/org/gnome/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-uri-dark" type="s"><default>''</default></key>
    <key name="picture-options" type="s"><default>'zoom'</default></key>
  </schema>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="color-scheme" type="s"><default>'default'</default></key>
  </schema>
</schemalist>
"""

# GNOME's description of a picture at several sizes: a monitor of 1024 x
# 768 takes the smallest that covers it.
DESCRIPTION = """<?xml version="1.0"?>
<background>
  <static>
    <duration>8640000.0</duration>
    <file>
      <size width="640" height="480">{folder}/dark.ppm</size>
      <size width="1280" height="960">{folder}/light.ppm</size>
      <size width="4000" height="3000">{folder}/dark.ppm</size>
    </file>
  </static>
</background>
"""


def write_picture(path, width, height, colors):
    """A PPM picture in equal vertical bands of `colors`, left to right."""
    band = width // len(colors)
    row = b"".join(color * band for color in colors)
    with open(path, "wb") as file:
        file.write(b"P6\n%d %d\n255\n" % (width, height) + row * height)
    return path


def share(shot, monitor, color):
    """The share of a grid of points over `monitor` that show `color`."""
    width, _, pixels = shot
    x0, span = monitor
    points = [(x, y) for x in range(x0 + GRID // 2, x0 + span, GRID) for y in range(GRID // 2, HEIGHT, GRID)]
    hits = sum(pixels[3 * (y * width + x):3 * (y * width + x) + 3] == color for x, y in points)
    return hits / len(points)


def showing(session, left, right):
    """True once the left monitor shows `left` and the right one `right`."""
    shot = session.screenshot()
    return share(shot, LEFT, left) >= SHOWN and share(shot, RIGHT, right) >= SHOWN


def set_wallpaper(session, name, colors):
    """Paints the root pixmap as a wallpaper setter does, one picture over
    both monitors."""
    path = write_picture(os.path.join(session.root, name), 2048, HEIGHT, colors)
    session.run(["hsetroot", "-root", "-full", path])


def start_locked(session):
    session.write_password(PASSWORD)
    session.write_settings(dict(FIRST_RUN_SETTINGS, orderMatters=True, desktopImageType=0))
    session.start_program()
    session.lock()


def wait_for_picture(session, left, right):
    wait_for(lambda: showing(session, left, right),
             lambda: f"{left} on the left monitor and {right} on the right, shares "
             f"{[share(session.screenshot(), m, c) for m, c in ((LEFT, left), (RIGHT, right))]}")


def root_pixmap(session):
    return session.run(["xprop", "-root", "_XROOTPMAP_ID"]).stdout.split()[-1]


class RootPixmap(unittest.TestCase):
    def test_each_monitor_shows_its_part_and_a_new_wallpaper_shows_at_the_next_lock(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            set_wallpaper(session, "first.ppm", [RED, BLUE])
            first = root_pixmap(session)
            start_locked(session)
            wait_for_picture(session, RED, BLUE)

            session.xdotool("type", "--delay", KEY_DELAY_MS, PASSWORD)
            wait_for(session.unlocked, "the screen to be free")
            # Each hsetroot frees the pixmap of the one before, and the next
            # gets the lowest free client slot: the third picture comes in a
            # pixmap of the first one's id, told apart only by its pixels.
            set_wallpaper(session, "second.ppm", [GREEN, YELLOW])
            set_wallpaper(session, "third.ppm", [MAGENTA, GREEN])
            self.assertEqual(root_pixmap(session), first, "the pixmap id was not reused")
            session.lock()
            wait_for_picture(session, MAGENTA, GREEN)


class GnomeSettings(unittest.TestCase):
    def test_a_gnome_desktop_shows_its_setting_over_the_root_pixmap(self):
        for name, desktop, scheme, light, expected in [
            ("the picture", "ubuntu:GNOME", "default", "light.ppm", (GREEN, GREEN)),
            ("the dark picture under a dark scheme", "GNOME", "prefer-dark", "light.ppm", (MAGENTA, MAGENTA)),
            ("a missing picture leaves the root pixmap", "GNOME", "default", "missing.ppm", (RED, BLUE)),
            ("another desktop's root pixmap", "i3", "default", "light.ppm", (RED, BLUE)),
            ("a description of its pictures", "GNOME", "default", "pictures.xml", (GREEN, GREEN)),
        ]:
            with self.subTest(name), Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
                schemas = os.path.join(session.root, "schemas")
                os.mkdir(schemas)
                with open(os.path.join(schemas, "test.gschema.xml"), "w") as file:
                    file.write(SCHEMAS)
                session.run(["glib-compile-schemas", schemas])
                write_picture(os.path.join(session.root, "light.ppm"), 640, 480, [GREEN])
                write_picture(os.path.join(session.root, "dark.ppm"), 640, 480, [MAGENTA])
                with open(os.path.join(session.root, "pictures.xml"), "w") as file:
                    file.write(DESCRIPTION.format(folder=session.root))
                settings = os.path.join(session.env["XDG_CONFIG_HOME"], "glib-2.0", "settings")
                os.makedirs(settings)
                with open(os.path.join(settings, "keyfile"), "w") as file:
                    file.write(f"[org/gnome/desktop/background]\n"
                               f"picture-uri='file://{session.root}/{light}'\n"
                               f"picture-uri-dark='file://{session.root}/dark.ppm'\n"
                               f"[org/gnome/desktop/interface]\n"
                               f"color-scheme='{scheme}'\n")
                session.env.update(XDG_CURRENT_DESKTOP=desktop, GSETTINGS_SCHEMA_DIR=schemas,
                                   GSETTINGS_BACKEND="keyfile")
                set_wallpaper(session, "root.ppm", [RED, BLUE])
                start_locked(session)
                wait_for_picture(session, *expected)

class XfceSettings(unittest.TestCase):
    def test_each_monitor_shows_its_backdrop_over_the_root_pixmap(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            backdrops = {
                "/backdrop/screen0/monitorL/workspace0/last-image": write_picture(
                    os.path.join(session.root, "left.ppm"), 640, 480, [GREEN]),
                "/backdrop/screen0/monitorR/workspace0/last-image": write_picture(
                    os.path.join(session.root, "right.ppm"), 640, 480, [MAGENTA]),
            }
            session._spawn(["/usr/bin/python3", "-m", "dbusmock", XFCONF, "/org/xfce/Xfconf", XFCONF],
                           "xfconf-mock.log")
            wait_for(lambda: session.session_bus.name_has_owner(XFCONF), "the xfconf mock")
            session.session_bus.get_object(XFCONF, "/org/xfce/Xfconf").AddMethod(
                XFCONF, "GetProperty", "ss", "v", f"ret = {backdrops!r}.get(args[1], '')",
                dbus_interface="org.freedesktop.DBus.Mock")
            session.env["XDG_CURRENT_DESKTOP"] = "XFCE"
            set_wallpaper(session, "root.ppm", [RED, BLUE])
            start_locked(session)
            wait_for_picture(session, GREEN, MAGENTA)


if __name__ == "__main__":
    unittest.main()
