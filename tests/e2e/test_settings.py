"""The settings file: first run, keys of others kept, corrupt file set aside."""

import os
import plistlib
import stat
import unittest

from harness import FIRST_RUN_SETTINGS, Session


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


class SettingsFile(unittest.TestCase):
    def test_first_run_writes_the_defaults_owner_only(self):
        with Session() as session:
            session.start_program()
            session.wait_for_settings(FIRST_RUN_SETTINGS)
            with open(session.settings_path, "rb") as file:
                self.assertTrue(file.read().startswith(b"<?xml"), "not an XML property list")
            self.assertEqual(mode(session.settings_path), 0o600)
            self.assertEqual(mode(session.config_dir), 0o700)

    def test_unknown_keys_survive_a_restart(self):
        with Session() as session:
            session.start_program()
            session.wait_for_settings(FIRST_RUN_SETTINGS)
            session.stop_program()
            edited = dict(FIRST_RUN_SETTINGS, userNote="keep me", showBattery=True)
            with open(session.settings_path, "wb") as file:
                plistlib.dump(edited, file)
            session.start_program()
            # Without a battery showBattery is written false again at start.
            session.wait_for_settings(dict(edited, showBattery=False))

    def test_unreadable_file_is_set_aside_and_replaced(self):
        valid = plistlib.dumps(FIRST_RUN_SETTINGS)
        for name, content in [
            ("garbage", b"not a plist"),
            ("truncated XML", valid[: len(valid) // 2]),
        ]:
            with self.subTest(name), Session() as session:
                os.mkdir(session.config_dir, 0o700)
                with open(session.settings_path, "wb") as file:
                    file.write(content)
                session.start_program()
                session.wait_for_settings(FIRST_RUN_SETTINGS)
                aside = [
                    entry for entry in os.listdir(session.config_dir)
                    if entry.startswith("properties.plist.unreadable")
                ]
                self.assertEqual(len(aside), 1, os.listdir(session.config_dir))
                with open(os.path.join(session.config_dir, aside[0]), "rb") as file:
                    self.assertEqual(file.read(), content)


if __name__ == "__main__":
    unittest.main()
