# SPDX-License-Identifier: GPL-3.0-or-later
"""The preferences window in the desktop's own widgets: its frame follows the
tabs from wherever the window manager put it, a field tells Return from the
keypad's Enter, and the open panel's file is read back whatever its name."""

import os
import subprocess
import unittest
from urllib.parse import unquote, urlsplit

from a11y import POLL, open_preferences
from harness import HANG_GUARD, STILLGATE, Session, wait_for


TABS = ["General", "Appearance", "Animations", "Security", "Shortcuts", "Remote Lock"]


class FormWindow(unittest.TestCase):
    def test_the_keyboard_moves_between_the_tabs_and_closes_the_window(self):
        with Session(accessibility=True) as session:
            ui, _ = open_preferences(session)
            window = session.find_windows("General")[0]

            def press(keys):
                session.xdotool("windowfocus", "--sync", str(window))
                session.xdotool("key", keys)

            def shown():
                return next((tab for tab in TABS if session.find_windows(tab) == [window]), None)

            # Ctrl+Tab through all six and round to the first again; then
            # back and forth by the other keys.
            at = 0
            for keys, step in [("ctrl+Tab", 1)] * len(TABS) + [
                    ("ctrl+shift+Tab", -1), ("ctrl+shift+Tab", -1), ("ctrl+Next", 1), ("ctrl+Prior", -1),
                    ("ctrl+Prior", -1)]:
                with self.subTest(keys=keys, at=TABS[at]):
                    press(keys)
                    at = (at + step) % len(TABS)
                    wait_for(lambda: shown() == TABS[at], lambda: f"{TABS[at]!r}, shown: {shown()!r}")
                    # The tab's own widgets, not only its title; each of
                    # them named for assistive technology, but the panes
                    # that hold them.
                    widgets = ui.window(TABS[at]).widgets()
                    self.assertIn(("check box", TABS[at]), widgets)
                    self.assertEqual([role for role, name in widgets if not name and role != "filler"], [])
            self.assertEqual(TABS[at], "Security")
            # The focus is on the first control of the tab shown, and Tab
            # goes on to the next.
            security = ui.window("Security")
            for field in ("Current password", "New password"):
                wait_for(lambda: "focused" in security.widget("password text", field).states(),
                         f"{field!r} focused")
                press("Tab")

            for keys in ("Escape", "ctrl+w"):
                with self.subTest(close=keys):
                    press(keys)
                    wait_for(lambda: "Map State: IsUnMapped" in session.window_info(window), "the window closed")
                    session.assert_running()
                    subprocess.run([STILLGATE, "--preferences"], env=session.env, check=True, timeout=HANG_GUARD)
                    wait_for(lambda: "Map State: IsViewable" in session.window_info(window), "the window again")

    def test_tabs_keep_the_top_edge_where_the_window_manager_put_it(self):
        with Session(accessibility=True) as session:
            session._spawn(["openbox", "--sm-disable"], "openbox.log")
            wait_for(lambda: "window id" in session.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout, "the window manager")
            ui, general = open_preferences(session)
            window = session.find_windows("General")[0]
            session.xdotool("windowmove", "--sync", str(window), "100", "120")
            start = wait_for(lambda: (at := session.window_geometry(window))[:2] == (100, 120) and at,
                             "the window where the window manager moved it")
            seen = []

            def looked():
                seen.append(session.window_geometry(window))
                return seen[-1]

            # The Appearance tab is the taller one.
            general.widget("check box", "Appearance").click()
            wait_for(lambda: looked()[3] > start[3], "the window to grow")
            ui.window("Appearance").widget("check box", "General").click()
            wait_for(lambda: looked() == start, lambda: f"the window back at {start}, not {seen[-1]}")
            self.assertEqual({at[:3] for at in seen}, {start[:3]})

    def test_keys_and_file_names_reach_the_program_as_given(self):
        with Session(accessibility=True) as session:
            ui, general = open_preferences(session)
            dim = general.widget("check box", "Dim the display while locked, to")
            dim.click()
            field = general.widget("text", "Brightness while locked")
            wait_for(field.enabled, "the brightness field", interval=POLL)
            field.set_text("0.5")
            field.press("Return")
            wait_for(lambda: session.settings().get("lockBrightnes") == 0.5, "the brightness taken")
            # The keypad's Enter takes nothing; the check box's change is
            # written after the key was dealt with.
            field.set_text("0.25")
            field.press("KP_Enter")
            dim.click()
            wait_for(lambda: session.settings().get("dim") is False, "the dimming turned off")
            self.assertEqual(session.settings()["lockBrightnes"], 0.5)

            folder = os.path.join(session.root, "home", "Bilder och lås")
            os.mkdir(folder)
            picture = os.path.join(folder, "blå #1 100% ?🔒.png")
            session.run(["convert", "-size", "40x40", "xc:red", picture])
            general.widget("check box", "Appearance").click()
            ui.window("Appearance").widget("combo box", "Lock image").choose("Custom Image…")
            name = ui.window("Select a custom lock image.").widget("text", "File name:")
            name.set_text(picture)
            name.press("Return")
            # The type is written first, then the URL.
            wait_for(lambda: "lockImageURL" in session.settings(), "the custom lock image")
            self.assertEqual(session.settings()["lockImageType"], 5)
            url = urlsplit(session.settings()["lockImageURL"])
            self.assertEqual((url.scheme, unquote(url.path)), ("file", picture))


if __name__ == "__main__":
    unittest.main()
