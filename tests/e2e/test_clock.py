# SPDX-License-Identifier: GPL-3.0-or-later
"""The lock screen's clock: the short time of the locale, without seconds,
kept current while locked.

The time is only drawn, so the clocks of programs in several locales, taken
within one minute, are compared with one another: two pictures must be equal
exactly when the texts computed here for their locales are. The program
takes its formats from Qt's own locale data, so none needs to be installed.
Every program's clock is shifted alike to just before midnight and runs four
times as fast, so that the minute turns, and the day with it, within seconds.
"""

import contextlib
import datetime
import itertools
import time
import unittest

from harness import FIRST_RUN_SETTINGS, HANG_GUARD, Session, wait_for

SCREEN = "1280x800x24"
# (x, y, width, height): the time, across the top middle of the screen.
CLOCK = (340, 30, 600, 140)
RATE = 4.0
# The program redraws its clock every one of its seconds: a picture taken
# this close to a turn of the minute may still show the one before.
MARGIN = 4

# Each locale's short time of an hour and a minute.
LOCALES = {
    "C.UTF-8": lambda hour, minute: f"{hour:02}:{minute:02}",
    "de_DE.UTF-8": lambda hour, minute: f"{hour:02}:{minute:02}",
    "en_US.UTF-8": lambda hour, minute: f"{(hour + 11) % 12 + 1}:{minute:02} {'AM' if hour < 12 else 'PM'}",
    "fi_FI.UTF-8": lambda hour, minute: f"{hour}.{minute:02}",
}


def clock(session):
    """The CLOCK part of the screen as rows of RGB bytes, or None before the
    time is drawn: the background has no pure white, the colour of the time."""
    width, _, pixels = session.screenshot()
    x, y, w, h = CLOCK
    picture = tuple(pixels[3 * (width * row + x):3 * (width * row + x + w)] for row in range(y, y + h))
    white = b"\xff\xff\xff"
    return picture if any(row[i:i + 3] == white for row in picture for i in range(0, len(row), 3)) else None


def hour_and_minute(session):
    """The programs' hour, minute and second now."""
    return time.localtime(session.clock())[3:6]


def clocks(sessions):
    """The programs' hour and minute and the clock of every session, all
    taken well within that minute; None when it turned meanwhile or a clock
    is not drawn yet."""
    first = next(iter(sessions.values()))
    hour, minute, second = hour_and_minute(first)
    pictures = {name: clock(session) for name, session in sessions.items()}
    after = hour_and_minute(first)
    if second < MARGIN or after[:2] != (hour, minute) or after[2] > 60 - MARGIN or not all(pictures.values()):
        return None
    return (hour, minute), pictures


class LockScreenClock(unittest.TestCase):
    def test_the_time_is_the_locales_short_time_and_turns_with_the_minute(self):
        midnight = datetime.datetime.combine(datetime.date.today(), datetime.time()) + datetime.timedelta(days=1)
        shown, at = time.mktime((midnight - datetime.timedelta(minutes=1)).timetuple()), time.time()
        with contextlib.ExitStack() as stack:
            sessions = {}
            for name in LOCALES:
                session = stack.enter_context(Session(screen=SCREEN))
                session.env.update(LANG=name, LC_ALL=name)
                session.shift_clock(shown, RATE, at)
                session.write_password("q7wz")
                session.write_settings(FIRST_RUN_SETTINGS)
                session.start_program()
                sessions[name] = session
            for session in sessions.values():
                session.lock()

            now, pictures = wait_for(lambda: clocks(sessions), "every clock drawn within one minute")
            texts = {name: text(*now) for name, text in LOCALES.items()}
            for a, b in itertools.combinations(LOCALES, 2):
                with self.subTest(f"{a} and {b}"):
                    self.assertEqual(pictures[a] == pictures[b], texts[a] == texts[b],
                                     f"{texts[a]!r} and {texts[b]!r}")

            # A clock that shows seconds, or none that turns, fails here.
            name = "de_DE.UTF-8"
            wait_for(lambda: clock(sessions[name]) not in (None, pictures[name]),
                     "the clock to turn with the minute", timeout=60 / RATE + HANG_GUARD, interval=0.1)
            self.assertNotEqual(hour_and_minute(sessions[name])[:2], now, "the clock changed within the minute")


if __name__ == "__main__":
    unittest.main()
