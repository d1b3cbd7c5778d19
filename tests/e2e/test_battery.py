# SPDX-License-Identifier: GPL-3.0-or-later
"""The lock screen's battery item, fed by UPower or, when UPower is not
there, by a folder laid out as /sys/class/power_supply.

The percentage and the image are only drawn, so pictures of the icon row are
compared with one another: equal percentages must look equal, different ones
different, and an unplugging must change more than where the number stands.
"""

import contextlib
import math
import os
import signal
import unittest

import dbus

from harness import FIRST_RUN_SETTINGS, Session, wait_for

UPOWER = "org.freedesktop.UPower"
UPOWER_PATH = "/org/freedesktop/UPower"
DISPLAY_DEVICE = "/org/freedesktop/UPower/devices/DisplayDevice"
DEVICE = "org.freedesktop.UPower.Device"
MOCK = "org.freedesktop.DBus.Mock"
TYPE_BATTERY = 2
CHARGING, DISCHARGING = 1, 2

PASSWORD = "q7wz"
# The battery alone in the icon row.
SETTINGS = dict(FIRST_RUN_SETTINGS, showBattery=True, showDoNotDisturb=False, showShutDown=False,
                orderMatters=True)
SCREEN = "1280x800x24"
# (x, y, width, height): the top right corner, where the icon row hangs.
CORNER = (1040, 0, 240, 80)

FULL = 5000  # mWh
# Charges of a battery of FULL mWh and the percentage each must show; no two
# neighbours show the same. 4349 is 86.98 %: truncated, not rounded.
CHARGES = [(4321, 86), (600, 12), (4300, 86), (4350, 87), (4349, 86)]


class UPowerBattery:
    """The harness's UPower mock, its display device a battery."""

    def __init__(self, session):
        bus = session.connect(session.env["DBUS_SYSTEM_BUS_ADDRESS"])
        self._daemon = bus.get_object(UPOWER, UPOWER_PATH)
        self._device = bus.get_object(UPOWER, DISPLAY_DEVICE)

    def set(self, **properties):
        # In one change signal, so that no mixture of old and new is read.
        self._device.UpdateProperties(
            DEVICE, {"Type": dbus.UInt32(TYPE_BATTERY), "IsPresent": True, **properties},
            dbus_interface=MOCK)

    def charge(self, mwh):
        self.set(Energy=dbus.Double(mwh / 1000), EnergyFull=dbus.Double(FULL / 1000))

    def plug(self, plugged):
        # As the daemon tells it: the battery's state, and whether all runs on it.
        self.set(State=dbus.UInt32(CHARGING if plugged else DISCHARGING))
        self._daemon.Set(UPOWER, "OnBattery", not plugged, dbus_interface=dbus.PROPERTIES_IFACE)


class PowerSupplyFolder:
    """A battery and an adapter as the kernel shows them, and UPower gone."""

    def __init__(self, session):
        self._folder = os.path.join(session.root, "power_supply")
        for supply, kind in [("BAT0", "Battery"), ("AC", "Mains")]:
            os.makedirs(os.path.join(self._folder, supply))
            self._write(supply, "type", kind)
        self._write("BAT0", "energy_full", FULL * 1000)  # µWh
        session.env["STILLGATE_POWER_SUPPLY_DIR"] = self._folder
        stop_upower(session)

    def _write(self, supply, name, value):
        # Whole or not at all, as the kernel's files read.
        path = os.path.join(self._folder, supply, name)
        with open(path + ".new", "w") as file:
            file.write(f"{value}\n")
        os.replace(path + ".new", path)

    def charge(self, mwh):
        self._write("BAT0", "energy_now", mwh * 1000)

    def plug(self, plugged):
        self._write("AC", "online", int(plugged))
        self._write("BAT0", "status", "Charging" if plugged else "Discharging")


def stop_upower(session):
    """As on a machine without UPower: its name has no owner."""
    bus = session.connect(session.env["DBUS_SYSTEM_BUS_ADDRESS"])
    pid = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus").GetConnectionUnixProcessID(
        UPOWER, dbus_interface="org.freedesktop.DBus")
    os.kill(int(pid), signal.SIGTERM)
    wait_for(lambda: not bus.name_has_owner(UPOWER), "the UPower mock to go")


def corner(session):
    """The CORNER of the screen, as rows of RGB bytes."""
    width, _, pixels = session.screenshot()
    x, y, w, h = CORNER
    return tuple(pixels[3 * (width * row + x):3 * (width * row + x + w)] for row in range(y, y + h))


def drawn(picture):
    """The picture once the battery is drawn in it: the background, which
    comes first, has no pure white, the colour of the items on it."""
    white = b"\xff\xff\xff"
    return picture if any(row[x:x + 3] == white for row in picture for x in range(0, len(row), 3)) else None


def differing(a, b):
    """The points (x, y) where two pictures differ."""
    return {
        (x, y)
        for y, (row_a, row_b) in enumerate(zip(a, b)) if row_a != row_b
        for x in range(len(row_a) // 3) if row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]
    }


def around(points, margin):
    return {(x + dx, y + dy) for x, y in points
            for dx in range(-margin, margin + 1) for dy in range(-margin, margin + 1)}


@contextlib.contextmanager
def locked_with(battery_kind, prepare):
    """A locked session whose battery, made by `battery_kind`, was set up by
    `prepare` before the program started; answers the session and the battery."""
    with Session(screen=SCREEN) as session:
        battery = battery_kind(session)
        prepare(battery)
        session.write_password(PASSWORD)
        session.write_settings(SETTINGS)
        session.start_program()
        session.lock()
        yield session, battery


def unlock(session):
    session.xdotool("type", "--delay", "50", PASSWORD)
    wait_for(session.unlocked, "the screen to be free and the grabs let go")


def plugged_in_at(mwh):
    def prepare(battery):
        battery.charge(mwh)
        battery.plug(True)
    return prepare


def walk(test, session, battery):
    """Takes the locked session's battery through CHARGES, then unplugs it
    and plugs it in again; answers the pictures of the icon row by
    percentage, and the unplugged one."""
    pictures = {}
    for mwh, percent in CHARGES:
        battery.charge(mwh)
        if percent in pictures:
            wait_for(lambda: corner(session) == pictures[percent], f"{mwh} mWh to look as {percent} % did")
        else:
            pictures[percent] = wait_for(
                lambda: (p := drawn(corner(session))) not in pictures.values() and p,
                f"{mwh} mWh to look unlike {sorted(pictures)} %")

    battery.plug(False)
    unplugged = wait_for(lambda: (p := corner(session)) != pictures[86] and p, "the unplugged battery")
    # Where the number can be, with its shadow and its move by one point.
    number = around(differing(pictures[86], pictures[12]), 2)
    test.assertTrue(differing(pictures[86], unplugged) - number, "only the number moved; the image stayed")
    battery.plug(True)
    wait_for(lambda: corner(session) == pictures[86], "the plugged-in picture again")
    pictures["unplugged"] = unplugged
    return pictures


class BatteryItem(unittest.TestCase):
    def test_percentage_and_adapter_image_follow_the_battery_while_locked(self):
        pictures = {}
        for name, kind in [("UPower", UPowerBattery), ("power-supply folder", PowerSupplyFolder)]:
            with self.subTest(name), locked_with(kind, plugged_in_at(CHARGES[0][0])) as (session, battery):
                pictures[name] = walk(self, session, battery)
                unlock(session)
        self.assertTrue(pictures["UPower"] == pictures["power-supply folder"],
                        "the same battery looks different from the folder")

    def test_odd_values_from_upower_keep_the_lock_working(self):
        with locked_with(UPowerBattery, plugged_in_at(4321)) as (session, battery):
            looks = {86: wait_for(lambda: drawn(corner(session)), "the battery")}
            battery.charge(600)
            looks[12] = wait_for(lambda: (p := corner(session)) != looks[86] and p, "another charge")

        full = dbus.Double(FULL / 1000)
        for name, values in [
            ("a negative charge", {"Energy": dbus.Double(-4.321), "EnergyFull": full}),
            ("a charge that is no number", {"Energy": dbus.Double(math.nan), "EnergyFull": full}),
            ("a full charge of 0", {"Energy": dbus.Double(4.321), "EnergyFull": dbus.Double(0)}),
            ("an endless full charge", {"Energy": dbus.Double(4.321), "EnergyFull": dbus.Double(math.inf)}),
            ("charges beyond any count", {"Energy": dbus.Double(1e300), "EnergyFull": dbus.Double(1e300)}),
        ]:
            with self.subTest(name), \
                    locked_with(UPowerBattery, lambda battery: battery.set(**values)) as (session, battery):
                # Read at the start and at the lock, then once more while
                # locked; each time a good charge that follows must show.
                for mwh, percent in [(4321, 86), (600, 12)]:
                    battery.charge(mwh)
                    wait_for(lambda: corner(session) == looks[percent], f"{mwh} mWh to show")
                    battery.set(**values)
                session.assert_running()
                unlock(session)


if __name__ == "__main__":
    unittest.main()
