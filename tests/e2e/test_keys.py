# SPDX-License-Identifier: GPL-3.0-or-later
"""Every key reaches the lock screen, on a German keyboard: the ISO key,
characters made with dead keys and compose sequences, and keys that type
nothing."""

import contextlib
import unittest

from harness import FIRST_RUN_SETTINGS, Session, wait_for
from test_unlock import stays_locked, wait_for_unlock


@contextlib.contextmanager
def locked(sequence, *layout):
    """A program with the stored sequence, to be typed in order, locked
    under the given `setxkbmap` layout; answers the session and the lock
    windows."""
    with Session() as session:
        # Compose tables follow the locale: one that every system has.
        session.env["LC_ALL"] = "C.UTF-8"
        session.run(["setxkbmap", *layout])
        session.write_password(sequence)
        session.write_settings(dict(FIRST_RUN_SETTINGS, orderMatters=True))
        session.start_program()
        yield session, session.lock()


def press(session, *keys):
    """Keys by keysym name, or by X key code where a number is given."""
    session.xdotool("key", "--delay", "50", *keys)



class GermanKeyboard(unittest.TestCase):
    def test_what_the_keys_type_unlocks(self):
        for name, sequence, layout, keys in [
            ("the ISO key", ["<", "a"], ["de"], ["less", "a"]),
            ("the ISO key with AltGr", ["|", "a"], ["de"], ["bar", "a"]),
            # The dead key's own press is no key of the sequence.
            ("a dead key", ["a", "é"], ["de"], ["a", "dead_acute", "e"]),
            ("a compose sequence", ["a", "ñ"], ["de", "-option", "compose:rctrl"],
             ["a", "Multi_key", "asciitilde", "n"]),
        ]:
            with self.subTest(name), locked(sequence, *layout) as (session, _):
                press(session, *keys)
                wait_for_unlock(session)

    def test_a_layout_changed_while_locked_types_what_it_shows(self):
        # German has z where US has y: the key is read with the new keymap.
        with locked(["z", "a"], "us") as (session, _):
            session.run(["setxkbmap", "de"])
            # The change reaches the program as news of the X server, the
            # keys through the guard, and nothing outside tells when it has
            # come: the keys go again until they unlock. Read with the old
            # keymap they type y and a, which never unlock.
            wait_for(lambda: session.unlocked() or press(session, "z", "a"),
                     "z and a to unlock with the new keymap")

    def test_keys_without_text_reach_the_lock_screen(self):
        # Each breaks an attempt in order as a wrong key would; a key that
        # was dropped would let the attempt through.
        with locked(["q", "w"], "de") as (session, lock_windows):
            for name, keycode in [
                ("Print", 107), ("Scroll Lock", 78), ("Pause", 127), ("Insert", 118),
                ("Menu", 135), ("Num Lock", 77), ("keypad =", 125), ("F13", 191),
                ("JIS Ro", 97), ("Katakana, without a virtual key code", 98),
            ]:
                with self.subTest(name):
                    if session.covering_windows() is None:
                        lock_windows = session.lock()  # a row before let it through
                    press(session, "q", str(keycode), "w")
                    self.assertTrue(stays_locked(session, lock_windows))
            press(session, "q", "w")
            wait_for_unlock(session)


if __name__ == "__main__":
    unittest.main()
