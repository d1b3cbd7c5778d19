# SPDX-License-Identifier: GPL-3.0-or-later
"""The global shortcut: the stored combination locks, found by its character."""

import unittest

from harness import FIRST_RUN_SETTINGS, Session, wait_for

# X modifier bits.
CAPS_LOCK, ALT, SUPER = 2, 8, 64

TAKEN = "The keyboard shortcut is taken by another program; it will not lock the screen."
NO_MODIFIER = "The keyboard shortcut has no Super, Alt or Control key; it is not registered."

CONTROL_SHIFT_K = dict(
    FIRST_RUN_SETTINGS, shortcutString="K", shortcutKey=40,
    shortcutModifier1=4096, shortcutModifier2=512, shortcutModifier3=0,
)


def prepared(session, settings):
    """Stored settings and unlock keys, so that no setup window opens."""
    session.write_password("ab")
    session.write_settings(settings)


class HotKey(unittest.TestCase):
    def test_stored_combination_replaces_the_old_one_at_the_next_start(self):
        with Session() as session:
            prepared(session, FIRST_RUN_SETTINGS)
            session.start_program()
            session.xdotool("key", "super+alt+l")
            session.wait_for_lock()
            # Unlocked first: stopped while locked, the guard would start it
            # again, and that one would keep the next start from the display.
            session.xdotool("type", "ab")
            wait_for(session.unlocked, "the unlock")

            session.stop_program()
            prepared(session, CONTROL_SHIFT_K)
            session.start_program()
            session.xdotool("key", "ctrl+shift+k")
            session.wait_for_lock()
            # Nobody but a grab's owner gets the keys of the old combination.
            self.assertEqual(session.key_grab_state(session.keycode("l"), SUPER | ALT), "free")

    def test_grab_follows_the_layout_and_the_switch(self):
        for name, layout, changes, pressed, left_free in [
            # On a German layout z and y trade places.
            ("the key that types the character", "de",
             dict(shortcutString="z", shortcutKey=6), "super+alt+z", "y"),
            ("shortcut switched off", None, dict(useShortcut=False), None, "l"),
        ]:
            with self.subTest(name), Session() as session:
                if layout:
                    session.run(["setxkbmap", layout])
                prepared(session, dict(FIRST_RUN_SETTINGS, **changes))
                session.start_program()  # the grab is made before the bus name
                self.assertEqual(session.key_grab_state(session.keycode(left_free), SUPER | ALT), "free")
                if pressed:
                    session.xdotool("key", pressed)
                    session.wait_for_lock()

    def test_layout_changed_while_running_moves_the_grab_to_the_character(self):
        with Session() as session:
            prepared(session, dict(FIRST_RUN_SETTINGS, shortcutString="z", shortcutKey=6))
            session.start_program()
            us_z = session.keycode("z")
            session.run(["setxkbmap", "de"])
            wait_for(lambda: session.key_grab_state(us_z, SUPER | ALT) == "free",
                     "the grab to leave the key that typed z")
            session.xdotool("key", "super+alt+z")
            session.wait_for_lock()

    def test_combination_taken_by_another_client_is_logged_and_the_program_goes_on(self):
        with Session() as session:
            prepared(session, FIRST_RUN_SETTINGS)
            with session.holding_key(session.keycode("l"), SUPER | ALT):
                session.start_program()
                wait_for(lambda: TAKEN in session.log(), "the taken-shortcut log line")
                self.assertEqual(session.log().count(TAKEN), 1, session.log())
                # What the program did get of the combination it gave back.
                self.assertEqual(
                    session.key_grab_state(session.keycode("l"), SUPER | ALT | CAPS_LOCK), "free"
                )
                session.assert_running()
                session.lock()

    def test_a_settings_file_made_afresh_keeps_the_shortcut(self):
        with Session() as session:
            session.write_password("ab")
            session.start_program()
            session.wait_for_settings(FIRST_RUN_SETTINGS)
            self.assertEqual(session.key_grab_state(session.keycode("l"), SUPER | ALT), "held")
            self.assertEqual(session.key_grab_state(session.keycode("l"), 0), "free")

    def test_a_shortcut_without_super_alt_or_control_is_never_grabbed(self):
        with Session() as session:
            session.write_password("l")
            bare = dict(FIRST_RUN_SETTINGS, shortcutModifier1=0, shortcutModifier2=0, shortcutModifier3=512)
            session.write_settings(bare)
            session.start_program()
            wait_for(lambda: NO_MODIFIER in session.log(), "the log line of the bare shortcut")
            for modifiers in (0, 1):  # none, Shift
                self.assertEqual(session.key_grab_state(session.keycode("l"), modifiers), "free")
            self.assertEqual(session.settings(), bare)
            # On the lock screen the letter is a key of the sequence.
            session.lock()
            session.xdotool("key", "l")
            wait_for(session.unlocked, "the sequence l to unlock")


if __name__ == "__main__":
    unittest.main()
