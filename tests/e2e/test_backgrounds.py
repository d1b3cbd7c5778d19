# SPDX-License-Identifier: GPL-3.0-or-later
"""What lies behind the lock image on both monitors: a custom picture filled
or fitted, the item colouring taken from it, and a picture that cannot be
shown."""

import os
import struct
import time
import unittest
import zlib

from harness import FIRST_RUN_SETTINGS, TWO_MONITORS, Session, wait_for
from test_guard import OtherClient
from test_unlock import type_keys, wait_for_unlock

FAILED = "Your background image could not be loaded, please make sure it is in your pictures folder."
PASSWORD = "q7wz"
RED, BLUE, WHITE = (255, 0, 0), (0, 0, 255), (255, 255, 255)


def write_png(path, width, height, rows):
    """A PNG of `rows(y)` (RGB bytes of one row), written a row at a time so
    that a huge picture costs no memory here."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    packer = zlib.compressobj(1)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        data = b""
        for y in range(height):
            data += packer.compress(b"\x00" + rows(y))
            if len(data) > 1 << 20:
                file.write(chunk(b"IDAT", data))
                data = b""
        file.write(chunk(b"IDAT", data + packer.flush()))
        file.write(chunk(b"IEND", b""))


def halves(width, left, right):
    row = bytes(left) * (width // 2) + bytes(right) * (width - width // 2)
    return lambda y: row


def pixel(shot, x, y):
    width, _, data = shot
    offset = 3 * (y * width + x)
    return tuple(data[offset:offset + 3])


def near(colour, wanted):
    return all(abs(a - b) <= 24 for a, b in zip(colour, wanted))


def locked_with(session, picture, **options):
    session.write_password(PASSWORD)
    session.write_settings(dict(FIRST_RUN_SETTINGS, desktopImageType=2,
                                desktopImageURL="file://" + picture, **options))
    session.start_program()
    session.lock()


class CustomPicture(unittest.TestCase):
    def test_fills_each_monitor_cut_evenly_at_the_sides(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            # 1280 x 720 on 1024 x 768 is drawn 1365 x 768: 170 cut at each side,
            # so each monitor shows red on its left half and blue on its right.
            picture = os.path.join(session.root, "halves.png")
            write_png(picture, 1280, 720, halves(1280, RED, BLUE))
            locked_with(session, picture)
            for left in (0, 1024):
                for x, y, colour in ((250, 40, RED), (470, 700, RED), (560, 40, BLUE), (990, 700, BLUE)):
                    with self.subTest(monitor=left, x=x, y=y):
                        wait_for(lambda: near(pixel(session.screenshot(), left + x, y), colour),
                                 lambda: f"{colour} at {left + x},{y}, shown: "
                                         f"{pixel(session.screenshot(), left + x, y)}")

    def test_wide_white_picture_is_shown_whole_on_linen_and_turns_the_items_black(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            # 1600 x 600 would lose 1024 points filling the screen: drawn whole,
            # 1024 x 384, with linen above and below.
            picture = os.path.join(session.root, "white.png")
            write_png(picture, 1600, 600, halves(1600, WHITE, WHITE))
            locked_with(session, picture, textColor=0)
            for left in (0, 1024):
                wait_for(lambda: near(pixel(session.screenshot(), left + 250, 384), WHITE),
                         f"the picture in the middle of the monitor at {left}")
                for y in (40, 740):
                    self.assertFalse(near(pixel(session.screenshot(), left + 250, y), WHITE),
                                     f"linen at {left + 250},{y}")
            wait_for(lambda: session.settings().get("textColor") == 1, "black items stored")


def lightest(shot, left, top, right, bottom):
    """The greatest mean of red, green and blue within the rectangle."""
    width, _, data = shot
    return max(sum(data[3 * (y * width + x):3 * (y * width + x) + 3]) // 3
               for y in range(top, bottom) for x in range(left, right))


class ItemContrast(unittest.TestCase):
    def test_black_items_on_dark_linen_are_outlined_in_white(self):
        with Session() as session:
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, desktopImageType=1, textColor=1))
            session.start_program()
            session.lock()
            # The clock's band on 1280 x 800: 400 wide in the middle, 70 to
            # 150 from the top. Black digits on linen, the darkest of greys,
            # have nothing lighter than the linen about them but an outline.
            linen = lightest(session.screenshot(), 40, 300, 240, 500)
            wait_for(lambda: lightest(session.screenshot(), 440, 70, 840, 150) > linen + 100,
                     lambda: f"an outline lighter than the linen ({linen}) about the clock, shown: "
                             f"{lightest(session.screenshot(), 440, 70, 840, 150)}")
            self.assertEqual(session.settings().get("textColor"), 1)


class ClearBackground(unittest.TestCase):
    def test_shows_the_desktop_as_it_was_at_the_lock_never_as_it_goes_on(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            before, after = (0x2e, 0x8b, 0x57), (0xd0, 0x40, 0xa0)
            session.run(["xsetroot", "-solid", "#2e8b57"])
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, desktopImageType=3))
            session.start_program()
            session.lock()
            wait_for(lambda: near(pixel(session.screenshot(), 40, 700), before), "the desktop as it was")
            # The desktop changes under the lock: the lock screen does not.
            session.run(["xsetroot", "-solid", "#d040a0"])
            time.sleep(0.5)
            width, height, _ = shot = session.screenshot()
            seen = {pixel(shot, x, y) for x in range(0, width, 16) for y in range(0, height, 16)}
            self.assertFalse(any(near(colour, after) for colour in seen), "the desktop shows as it is now")
            self.assertFalse(near(pixel(shot, 1064, 700), before), "the further monitor shows linen")


    def test_is_see_through_where_a_compositing_manager_runs(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS) as session:
            # The compositing manager paints the desktop from the root pixmap.
            session.run(["hsetroot", "-solid", "#2e8b57"])
            compositor = session._spawn(["xcompmgr"], "xcompmgr.log")
            # It claims the compositing by owning a selection, after its window is made.
            other = OtherClient(session.env)
            try:
                wait_for(lambda: other.selection_owner("_NET_WM_CM_S0") != 0, "the compositing manager")
            finally:
                other.close()
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, desktopImageType=3))
            session.start_program()
            session.lock()
            def through(name):
                # Asked only on a timeout: whether the compositing manager is still there.
                def told():
                    with open(os.path.join(session.root, "xcompmgr.log"), errors="replace") as log:
                        gone = compositor.poll()
                        return (f"{name} through the lock, seen {pixel(session.screenshot(), 40, 700)}; xcompmgr "
                                + ("runs" if gone is None else f"exited with {gone}") + f", its log:\n{log.read()}")
                return told

            # The desktop goes on showing as it changes; the input stays held.
            for colour, name in (((0x2e, 0x8b, 0x57), "#2e8b57"), ((0xd0, 0x40, 0xa0), "#d040a0")):
                session.run(["hsetroot", "-solid", name])
                wait_for(lambda: near(pixel(session.screenshot(), 40, 700), colour), through(name))
            self.assertEqual(session.grab_state("keyboard"), "held")
            self.assertFalse(near(pixel(session.screenshot(), 1064, 700), (0xd0, 0x40, 0xa0)),
                             "the further monitor shows linen")


class LargeOrBrokenPicture(unittest.TestCase):
    def test_huge_picture_is_shown_and_a_truncated_one_is_told_at_the_unlock(self):
        with Session(screen="2048x768x24", xrandr=TWO_MONITORS, accessibility=True) as session:
            # 12000 x 12000 is decoded no larger than the screen needs; square,
            # it is drawn 768 x 768 in the middle, on linen.
            huge = os.path.join(session.root, "huge.png")
            write_png(huge, 12000, 12000, halves(12000, BLUE, BLUE))
            truncated = os.path.join(session.root, "truncated.png")
            with open(huge, "rb") as whole, open(truncated, "wb") as cut:
                cut.write(whole.read(4096))
            session.write_password(PASSWORD)
            for name, picture, shown in (("huge", huge, True), ("truncated", truncated, False)):
                with self.subTest(name):
                    session.write_settings(dict(FIRST_RUN_SETTINGS, desktopImageType=2,
                                                desktopImageURL="file://" + picture))
                    session.start_program()
                    session.lock()
                    for x in (250, 1274):
                        wait_for(lambda: near(pixel(session.screenshot(), x, 40), BLUE) == shown,
                                 f"{'the picture' if shown else 'linen'} at {x},40")
                    type_keys(session, PASSWORD)
                    wait_for_unlock(session)
                    expected = [] if shown else [FAILED]
                    wait_for(lambda: session.dialog_texts() == expected,
                             lambda: f"{expected}, shown: {session.dialog_texts()}")
                    session.stop_program()


if __name__ == "__main__":
    unittest.main()
