# SPDX-License-Identifier: GPL-3.0-or-later
"""The music panel in the lower-left corner of the lock screen, told by
MPRIS players on the session bus: a real mpv playing, paused and gone, mpvs
that come and go while locked, players of our own that hear the media keys,
and one that sends hostile values while another one hangs."""

import os
import subprocess
import time
import unittest

import dbus

from harness import FIRST_RUN_SETTINGS, HANG_GUARD, Session, read_line, wait_for
from test_backgrounds import write_png
from test_unlock import type_keys, wait_for_unlock

PASSWORD = "q7wz"
PROPERTIES = "org.freedesktop.DBus.Properties"
PLAYER_PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"
MPV = ["mpv", "--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=null", "--vo=null", "--idle=no"]

# A dark, even background (white items), so that the panel's colours can be told apart.
BACKGROUND = (0, 0, 96)
ORANGE = (255, 165, 0)
GREEN = (0, 200, 0)
WHITE = (255, 255, 255)
ARTWORK_ALPHA = 0.6
# On a 1280x800 screen, y down: inside the artwork (50x50 at (2, 2) from the
# bottom left) clear of the play-state image (25x25 at (0, 0)) and of the
# rounded corners; the play-state image; and the whole panel with its line.
ARTWORK = (30, 752, 48, 770)
STATE = (0, 775, 25, 800)
PANEL = (0, 740, 500, 800)


def area(shot, rect):
    """The RGB triples of `rect` (left, top, right, bottom) of a screenshot."""
    width, _, data = shot
    left, top, right, bottom = rect
    return [tuple(data[o:o + 3]) for y in range(top, bottom) for o in range(3 * (y * width + left),
                                                                           3 * (y * width + right), 3)]


def mean(colours):
    return tuple(sum(channel) / len(colours) for channel in zip(*colours))


def near(colour, wanted, tolerance=30):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def over_background(colour, alpha):
    return tuple(alpha * c + (1 - alpha) * b for c, b in zip(colour, BACKGROUND))


def empty(shot):
    """The panel shows nothing: its corner is background throughout."""
    return all(near(colour, BACKGROUND, 12) for colour in area(shot, PANEL))


def settled(session, rect):
    """The pixels of `rect` once two screenshots in a row agree."""
    last = [None]

    def twice():
        now = area(session.screenshot(), rect)
        agreed, last[0] = now == last[0], now
        return now if agreed else None

    return wait_for(twice, "the panel to settle")


def artwork_of(session, colour):
    """The panel shows a cover of `colour`."""
    return near(mean(area(session.screenshot(), ARTWORK)), over_background(colour, ARTWORK_ALPHA))


def write_cover(session, name, colour):
    path = os.path.join(session.root, name)
    session.run(["convert", "-size", "300x300", "xc:rgb({},{},{})".format(*colour), path])
    return path


def locked_session(session):
    background = os.path.join(session.root, "background.png")
    # The screen's shape, so that it fills the screen whether filled or fitted.
    write_png(background, 160, 100, lambda y: bytes(BACKGROUND) * 160)
    session.write_password(PASSWORD)
    session.write_settings(dict(FIRST_RUN_SETTINGS, showMusic=True, desktopImageType=2,
                                desktopImageURL="file://" + background))
    session.start_program()


class RealPlayer(unittest.TestCase):
    def test_the_panel_follows_mpv_playing_pausing_and_quitting(self):
        with Session() as session:
            folder = os.path.join(session.root, "music")
            os.mkdir(folder)
            tone = os.path.join(folder, "tone.wav")
            # Long enough not to run out while a busy machine shows its states,
            # short enough to run out within the hang guard after them.
            session.run(["sox", "-n", "-r", "8000", "-c", "1", tone, "synth", "20", "sine", "440"])
            session.run(["convert", "-size", "300x300", "xc:orange", os.path.join(folder, "cover.jpg")])
            locked_session(session)
            # Paused from the start, so that the track does not run out while the screen locks.
            mpv = session._spawn([*MPV, "--pause", tone], "mpv.log")
            bus = session.session_bus

            def mpv_name():
                return next((str(name) for name in bus.list_names()
                             if str(name).startswith("org.mpris.MediaPlayer2.mpv")), None)

            name = wait_for(mpv_name, "mpv on the bus")
            player = bus.get_object(name, PLAYER_PATH)
            wait_for(lambda: "mpris:artUrl" in player.Get(PLAYER, "Metadata", dbus_interface=PROPERTIES),
                     "mpv to tell of the cover")
            session.lock()

            def artwork_orange():
                colour = mean(area(session.screenshot(), ARTWORK))
                return near(colour, over_background(ORANGE, ARTWORK_ALPHA))

            def tell(method):
                session.busctl("call", name, PLAYER_PATH, PLAYER, method)

            def state(shown):
                # Asked only on a timeout: what the player itself tells then.
                def told():
                    return f"{shown}; mpv tells {player.Get(PLAYER, 'PlaybackStatus', dbus_interface=PROPERTIES)}"
                return told

            wait_for(artwork_orange, "the cover in the panel")
            paused = settled(session, STATE)
            tell("Play")
            wait_for(lambda: area(session.screenshot(), STATE) != paused, state("the playing state"))
            playing = settled(session, STATE)
            self.assertTrue(artwork_orange())
            tell("Pause")
            wait_for(lambda: area(session.screenshot(), STATE) == paused, state("the paused state"))
            tell("Play")
            wait_for(lambda: area(session.screenshot(), STATE) == playing, state("the playing state again"))
            # At the end of the track mpv quits; the panel is drawn again then.
            mpv.wait(HANG_GUARD)
            wait_for(lambda: empty(session.screenshot()), "the panel to empty")
            session.assert_running()
            self.assertEqual(session.grab_state("keyboard"), "held")


class ComingAndGoing(unittest.TestCase):
    def test_mpvs_that_go_in_every_way_or_come_while_locked_are_followed(self):
        with Session() as session:
            folder = os.path.join(session.root, "music")
            os.mkdir(folder)
            tone = os.path.join(folder, "tone.wav")
            # Ten minutes: its end, when the panel is drawn again, is not reached.
            session.run(["sox", "-n", "-r", "8000", "-b", "16", "-c", "1", tone, "synth", "600", "sine", "440"])
            session.run(["convert", "-size", "300x300", "xc:orange", os.path.join(folder, "cover.jpg")])
            locked_session(session)
            bus = session.session_bus

            def start_mpv(log):
                mpv = session._spawn([*MPV, tone], log)
                name = wait_for(lambda: next((str(name) for name in bus.list_names()
                                              if str(name).startswith("org.mpris.MediaPlayer2.mpv")), None),
                                "mpv on the bus")
                return mpv, bus.get_object(name, PLAYER_PATH)

            def sought_to_its_end(mpv, player):
                metadata = player.Get(PLAYER, "Metadata", dbus_interface=PROPERTIES)
                player.SetPosition(metadata["mpris:trackid"], metadata["mpris:length"], dbus_interface=PLAYER)

            # mpv quits once it has nothing to play, and with it its name.
            ways = [
                ("killed", lambda mpv, player: mpv.kill()),
                ("quit", lambda mpv, player: player.Quit(dbus_interface="org.mpris.MediaPlayer2")),
                ("stopped", lambda mpv, player: player.Stop(dbus_interface=PLAYER)),
                ("sought to its end", sought_to_its_end),
            ]
            for index, (way, end) in enumerate(ways):
                with self.subTest(way=way):
                    mpv, player = start_mpv(f"mpv-{index}.log")
                    wait_for(lambda: "mpris:artUrl" in player.Get(PLAYER, "Metadata", dbus_interface=PROPERTIES),
                             "mpv to tell of the cover")
                    # The first before the lock, the others while locked.
                    if index == 0:
                        session.lock()
                    wait_for(lambda: artwork_of(session, ORANGE), "the cover of the new mpv")
                    end(mpv, player)
                    mpv.wait(HANG_GUARD)
                    wait_for(lambda: empty(session.screenshot()), f"the panel to empty, mpv {way}")
            session.assert_running()
            self.assertEqual(session.grab_state("keyboard"), "held")


# A player that records the media keys it is told, and plays one of the
# tracks whose covers it is given: PlayPause turns playing and paused, Next
# and Previous go round the tracks, each told in PropertiesChanged. Its own
# interface answers the calls it had, and releases its name.
KEYED_PLAYER = r'''
import sys
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

name, status, *covers = sys.argv[1:]
PLAYER = "org.mpris.MediaPlayer2.Player"

class Player(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/mpris/MediaPlayer2")
        self.bus = bus
        self.status = status
        self.track = 0
        self.calls = []

    def metadata(self):
        return dbus.Dictionary({
            "mpris:trackid": dbus.ObjectPath(f"/track/{self.track}"),
            "xesam:title": f"Track {self.track}",
            "mpris:artUrl": "file://" + covers[self.track],
            "mpris:length": dbus.Int64(600000000),
        }, signature="sv")

    def values(self):
        return {"PlaybackStatus": self.status, "Metadata": self.metadata(),
                "Rate": dbus.Double(1), "Position": dbus.Int64(0)}

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.values()[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.values() if interface == PLAYER else {}

    @dbus.service.signal(dbus.PROPERTIES_IFACE, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.method(PLAYER)
    def PlayPause(self):
        self.calls.append("PlayPause")
        self.status = "Paused" if self.status == "Playing" else "Playing"
        self.PropertiesChanged(PLAYER, {"PlaybackStatus": self.status}, [])

    def go(self, call, step):
        self.calls.append(call)
        self.track = (self.track + step) % len(covers)
        self.PropertiesChanged(PLAYER, {"Metadata": self.metadata()}, [])

    @dbus.service.method(PLAYER)
    def Next(self):
        self.go("Next", 1)

    @dbus.service.method(PLAYER)
    def Previous(self):
        self.go("Previous", -1)

    @dbus.service.method("org.stillgate.Test", out_signature="as")
    def Calls(self):
        return self.calls

    @dbus.service.method("org.stillgate.Test")
    def Release(self):
        self.bus.release_name(name)

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
player = Player(bus)
bus.request_name(name)
print("ready", flush=True)
GLib.MainLoop().run()
'''


class MediaKeys(unittest.TestCase):
    def test_the_keys_reach_the_player_shown_once_a_press_and_the_panel_follows_its_answer(self):
        with Session() as session:
            orange = write_cover(session, "orange.jpg", ORANGE)
            green = write_cover(session, "green.jpg", GREEN)
            white = write_cover(session, "white.jpg", WHITE)
            # The idle one sorts first; the playing one is shown.
            start_player(session, KEYED_PLAYER, "org.mpris.MediaPlayer2.aaa", "Paused", white)
            start_player(session, KEYED_PLAYER, "org.mpris.MediaPlayer2.keyed", "Playing", orange, green)
            locked_session(session)
            covering = session.lock()
            bus = session.session_bus

            def calls(name):
                return [str(call) for call in bus.get_object(name, PLAYER_PATH).Calls(
                    dbus_interface="org.stillgate.Test")]

            def key(name, told):
                session.xdotool("key", name)
                wait_for(lambda: calls("org.mpris.MediaPlayer2.keyed") == told,
                         lambda: f"the player to be told {told} (it had {calls('org.mpris.MediaPlayer2.keyed')})")

            wait_for(lambda: artwork_of(session, ORANGE), "the playing player's cover")
            playing = settled(session, STATE)
            key("XF86AudioPlay", ["PlayPause"])
            wait_for(lambda: area(session.screenshot(), STATE) != playing, "the paused state")
            # Paused, it is still the one shown, and the one the next key starts.
            key("XF86AudioPlay", ["PlayPause"] * 2)
            wait_for(lambda: area(session.screenshot(), STATE) == playing, "the playing state again")
            key("XF86AudioNext", ["PlayPause"] * 2 + ["Next"])
            wait_for(lambda: artwork_of(session, GREEN), "the next track's cover")
            key("XF86AudioPrev", ["PlayPause"] * 2 + ["Next", "Previous"])
            wait_for(lambda: artwork_of(session, ORANGE), "the previous track's cover")
            # Held, the key repeats; the player hears it once. The key after it
            # comes in order behind anything that the repeats told.
            session.xdotool("keydown", "XF86AudioNext")
            time.sleep(1)
            session.xdotool("keyup", "XF86AudioNext")
            key("XF86AudioPrev", ["PlayPause"] * 2 + ["Next", "Previous"] * 2)
            self.assertEqual(calls("org.mpris.MediaPlayer2.aaa"), [])

            # Its name leaves the bus while its process stays: the other is shown.
            bus.get_object("org.mpris.MediaPlayer2.keyed", PLAYER_PATH).Release(
                dbus_interface="org.stillgate.Test")
            wait_for(lambda: artwork_of(session, WHITE), "the other player's cover")
            self.assertEqual(session.covering_windows(), covering)
            self.assertEqual(session.grab_state("keyboard"), "held")
            type_keys(session, PASSWORD)
            wait_for_unlock(session)


# A player that tells its track with the metadata of one of METADATA, chosen
# by Show(case, status) on its own interface; its rate and position are of
# the wrong types, and every Show also signals a seek of the wrong type.
FAKE_PLAYER = r'''
import sys
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

fifo = sys.argv[1]
METADATA = [
    dbus.Dictionary({
        "mpris:trackid": dbus.ObjectPath("/track/0"),
        "xesam:title": "\x1b[2J\x07Title\r\n" + "\x01\x7f\u0085x" * 25000,
        "mpris:artUrl": "file://" + fifo,
        "mpris:length": dbus.Int64(-5),
    }, signature="sv"),
    dbus.Dictionary({
        "mpris:trackid": dbus.Int32(1),
        "xesam:title": dbus.Int32(7),
        "mpris:length": "600000000",
        "mpris:artUrl": dbus.Array(["file://" + fifo], signature="s"),
    }, signature="sv"),
    dbus.Dictionary({
        "xesam:title": "Network",
        "mpris:artUrl": "http://127.0.0.1:9/cover.jpg",
        "mpris:length": dbus.UInt64(600000000),
    }, signature="sv"),
    "no dictionary",
]
PLAYER = "org.mpris.MediaPlayer2.Player"

class Player(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/mpris/MediaPlayer2")
        self.values = {"PlaybackStatus": "Paused", "Metadata": METADATA[0],
                       "Rate": "fast", "Position": "here"}

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.values[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.values if interface == PLAYER else {}

    @dbus.service.signal(dbus.PROPERTIES_IFACE, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.signal(PLAYER, signature="s")
    def Seeked(self, position):
        pass

    @dbus.service.method("org.stillgate.Test", in_signature="is")
    def Show(self, case, status):
        self.values.update(Metadata=METADATA[case], PlaybackStatus=status)
        self.PropertiesChanged(PLAYER, {"Metadata": METADATA[case]}, [])
        self.PropertiesChanged(PLAYER, {"PlaybackStatus": status}, [])
        self.Seeked("soon")

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
player = Player(bus)
bus.request_name("org.mpris.MediaPlayer2.fake")
print("ready", flush=True)
GLib.MainLoop().run()
'''

# A player that takes its name first and then never answers.
HUNG_PLAYER = r'''
import os, signal, dbus
bus = dbus.SessionBus()
bus.request_name("org.mpris.MediaPlayer2.aaa")
print("ready", flush=True)
os.kill(os.getpid(), signal.SIGSTOP)
'''


def start_player(session, source, *arguments):
    """Runs a player of ours until the session ends; a stopped one is killed."""
    player = subprocess.Popen(["/usr/bin/python3", "-c", source, *arguments], env=session.env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)

    def stop():
        player.kill()
        player.wait()
        player.stdout.close()

    session._cleanup.callback(stop)
    if read_line(player.stdout, "a player").strip() != "ready":
        raise AssertionError("a player did not start")


class HostilePlayer(unittest.TestCase):
    def test_odd_values_leave_the_lock_running_and_a_hung_player_holds_up_nothing(self):
        with Session() as session:
            fifo = os.path.join(session.root, "cover.fifo")
            os.mkfifo(fifo)
            start_player(session, HUNG_PLAYER)
            start_player(session, FAKE_PLAYER, fifo)
            locked_session(session)
            covering = session.lock()
            fake = session.session_bus.get_object("org.mpris.MediaPlayer2.fake", PLAYER_PATH)
            # The hung player sorts first, but only a player that answers is shown.
            # Each step changes between playing and paused as the panel last drew
            # it, so that the panel is drawn again within a second.
            for case, status, shown in [(0, "Paused", True), (1, "Playing", False),
                                        (2, "Playing", True), (3, "Paused", False)]:
                with self.subTest(case=case):
                    fake.Show(case, status, dbus_interface="org.stillgate.Test")
                    wait_for(lambda: empty(session.screenshot()) != shown,
                             "the panel " + ("to show the track" if shown else "to empty"))
                    session.assert_running()
            self.assertEqual(session.covering_windows(), covering)
            self.assertEqual(session.grab_state("keyboard"), "held")
            type_keys(session, PASSWORD)
            wait_for_unlock(session)

if __name__ == "__main__":
    unittest.main()
