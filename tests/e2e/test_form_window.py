# SPDX-License-Identifier: GPL-3.0-or-later
"""The preferences window in the desktop's own widgets: its frame follows the
tabs from wherever the window manager put it, a field tells Return from the
keypad's Enter, and the open panel's file is read back whatever its name."""

import os
import unittest
from urllib.parse import unquote, urlsplit

from a11y import POLL, open_preferences
from harness import Session, wait_for


class FormWindow(unittest.TestCase):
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
