# SPDX-License-Identifier: GPL-3.0-or-later
"""The display while locked, dimmed and turned off: by the backlight where
there is one, else by the monitors' gamma (Xvfb has no DPMS, and neither
has any X server in Debian that runs without a graphics card), and given
back exactly, also after a crash. Looked at from outside: the gamma ramps
of the CRTCs as another client reads them, and a backlight's file."""

import os
import time
import unittest

from harness import FIRST_RUN_SETTINGS, Session, kill_group, wait_for
from test_crash import lock_screen_back, the_guard, unlock, wait_for_the_crash

GAMMA_PROBE = os.environ["GAMMA_PROBE"]
PASSWORD = "q7wz"
LOCK_BRIGHTNESS = 0.25
# The program's minutes pass in three seconds.
RATE = 20.0
# Typed in order: in any order a pause of a second, 50 ms here, would begin a
# new attempt, which a busy machine makes between two keys.
SETTINGS = dict(FIRST_RUN_SETTINGS, dim=True, lockBrightnes=LOCK_BRIGHTNESS, timeout=True, timeoutTime=1,
                orderMatters=True)


def ramps(session):
    """{CRTC: [red..., green..., blue...]} of every CRTC that drives a monitor."""
    shown = session.run([GAMMA_PROBE, "show"]).stdout.split("\n")
    found = {}
    for line in filter(None, shown):
        crtc, _, *values = (int(word) for word in line.split())
        found[crtc] = values
    return found


def scaled(own, level):
    """The ramps `own` times `level`, as each value may round."""
    return lambda now: now.keys() == own.keys() and all(
        abs(value - level * mine) <= 1 for crtc in own for value, mine in zip(now[crtc], own[crtc]))


def wait_for_ramps(session, wanted, what):
    wait_for(lambda: wanted(ramps(session)), lambda: f"{what}; the ramps begin {str(ramps(session))[:200]}")


def started(session, settings=SETTINGS):
    """A session whose monitors have uneven ramps of their own, which only
    the very ramps can give back, with the program started."""
    session.shift_clock(time.time(), RATE)
    session.run([GAMMA_PROBE, "uneven"])
    session.write_password(PASSWORD)
    session.write_settings(settings)
    session.start_program()
    return ramps(session)


def crashed_and_dimmed_again(session, dimmed):
    """Kills stillgate while locked and dimmed, and waits until the guard has
    started it again and it has dimmed again, saying `dimmed` once more."""
    guard = the_guard(session)
    pid = session.program.pid
    session.program.kill()
    session.program.wait()
    wait_for_the_crash(session, pid)
    wait_for(lambda: lock_screen_back(session, guard), "the lock screen to come back")
    wait_for(lambda: session.log().count(dimmed) == 2, "the restarted stillgate to dim")


class Gamma(unittest.TestCase):
    def test_without_a_backlight_the_gamma_dims_and_darkens_the_monitors_and_gives_back_their_own(self):
        with Session() as session:
            own = started(session)
            self.assertTrue(own, "Xvfb has a CRTC with a gamma ramp")
            for cycle in range(2):
                session.lock()
                wait_for_ramps(session, scaled(own, LOCK_BRIGHTNESS), "the monitors dimmed")
                wait_for_ramps(session, scaled(own, 0), "the monitors darkened by the display-off timeout")
                # A key brings back the light of before the lock, not the dimmed one.
                session.xdotool("key", "x")
                wait_for_ramps(session, lambda now: now == own, "the monitors' own ramps after a key")
                unlock(session)
                self.assertEqual(ramps(session), own, f"after unlock {cycle}")
            log = session.log()
            self.assertEqual(log.count("The monitors are dimmed by their gamma: there is no backlight."), 1)
            self.assertEqual(log.count("The monitors are darkened by their gamma: there is no backlight and no DPMS."),
                             1)

    def test_a_crash_while_dimmed_is_not_taken_for_the_monitors_own_gamma(self):
        with Session() as session:
            own = started(session, dict(SETTINGS, timeout=False))

            # The guard starts stillgate again, which comes back locked and
            # dimmed, and gives the monitors their own ramps at the unlock,
            # not the dimmed ones it found.
            session.lock()
            wait_for_ramps(session, scaled(own, LOCK_BRIGHTNESS), "the monitors dimmed")
            crashed_and_dimmed_again(session, "The monitors are dimmed by their gamma: there is no backlight.")
            unlock(session)
            self.assertEqual(ramps(session), own)

            # Killed with its guard while dimmed: the next start gives the
            # monitors their own ramps back before any lock.
            session.set_property("lock", "i", "1")
            wait_for_ramps(session, scaled(own, LOCK_BRIGHTNESS), "the monitors dimmed")
            kill_group(session.program.pid)
            session.program.wait()
            self.assertTrue(scaled(own, LOCK_BRIGHTNESS)(ramps(session)), "a dead stillgate left the monitors dimmed")
            session.start_program()
            wait_for_ramps(session, lambda now: now == own, "the monitors' own ramps after the start")


def with_backlight(session):
    """A backlight of the session's own at 800 of 1000, which logind
    writes as on a real machine; answers a reader of its level."""
    device = os.path.join(session.root, "backlight", "panel")
    os.makedirs(device)
    level = os.path.join(device, "brightness")
    for name, value in (("max_brightness", 1000), ("brightness", 800)):
        with open(os.path.join(device, name), "w") as file:
            file.write(f"{value}\n")
    session.login_session.AddMethod(
        "org.freedesktop.login1.Session", "SetBrightness", "ssu", "",
        f"open({level!r}, 'w').write(str(args[2]) + '\\n') if args[:2] == ['backlight', 'panel'] else None",
        dbus_interface="org.freedesktop.DBus.Mock")
    session.env["STILLGATE_BACKLIGHT_DIR"] = os.path.dirname(device)

    def backlight():
        # Empty for the moment that logind's stand-in rewrites it.
        with open(level) as file:
            text = file.read()
        return int(text) if text.strip() else None
    return backlight


class Backlight(unittest.TestCase):
    def test_a_backlight_is_dimmed_and_turned_off_and_the_gamma_left_alone(self):
        with Session(logind=True) as session:
            backlight = with_backlight(session)
            own = started(session)
            session.lock()
            wait_for(lambda: backlight() == 250, "the backlight dimmed")
            wait_for(lambda: backlight() == 0, "the backlight turned off by the display-off timeout")
            session.xdotool("key", "x")
            wait_for(lambda: backlight() == 800, "the backlight back after a key")
            unlock(session)
            wait_for(lambda: backlight() == 800, "the backlight back after the unlock")
            self.assertEqual(ramps(session), own)
            self.assertIn("The display is dimmed by its backlight.", session.log())
            self.assertIn("The display is turned off by its backlight.", session.log())

    def test_a_crash_while_dimmed_is_not_taken_for_the_panels_own_level(self):
        with Session(logind=True) as session:
            backlight = with_backlight(session)
            started(session, dict(SETTINGS, timeout=False))
            session.lock()
            wait_for(lambda: backlight() == 250, "the backlight dimmed")
            crashed_and_dimmed_again(session, "The display is dimmed by its backlight.")
            unlock(session)
            wait_for(lambda: backlight() == 800, "the panel's own level after the unlock")

            # Killed with its guard while dimmed: the next start gives the
            # panel its own level back before any lock.
            session.set_property("lock", "i", "1")
            wait_for(lambda: backlight() == 250, "the backlight dimmed")
            kill_group(session.program.pid)
            session.program.wait()
            session.start_program()
            wait_for(lambda: backlight() == 800, "the panel's own level after the start")


if __name__ == "__main__":
    unittest.main()
