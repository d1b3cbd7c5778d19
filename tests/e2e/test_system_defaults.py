# SPDX-License-Identifier: GPL-3.0-or-later
"""Options an administrator sets for every user: a properties.plist in
$XDG_CONFIG_DIRS/stillgate gives a first run its options; the user's own file,
once written, wins."""

import os
import plistlib
import unittest

from harness import FIRST_RUN_SETTINGS, Session, typed


class SystemDefaults(unittest.TestCase):
    def test_a_first_run_takes_the_system_file_and_the_users_file_wins_after(self):
        with Session() as session:
            folders = [os.path.join(session.root, name) for name in ("xdg-site", "xdg-vendor", "xdg-default")]
            # The first folder with the file is the one taken; a relative
            # entry does not count.
            session.env["XDG_CONFIG_DIRS"] = ":".join(["relative/xdg", *folders])
            for folder, options in [(folders[1], {"showTime": False, "timeoutTime": 10, "adminNote": "site"}),
                                    (folders[2], {"showMusic": False})]:
                os.makedirs(os.path.join(folder, "stillgate"))
                with open(os.path.join(folder, "stillgate", "properties.plist"), "wb") as file:
                    plistlib.dump(options, file)

            session.start_program()
            first_run = dict(FIRST_RUN_SETTINGS, showTime=False, timeoutTime=10, adminNote="site")
            session.wait_for_settings(first_run)
            session.stop_program()

            with open(os.path.join(folders[1], "stillgate", "properties.plist"), "wb") as file:
                plistlib.dump({"showTime": True, "showMusic": False}, file)
            session.start_program()
            # Read as the program has come up on the bus, past its start-up.
            self.assertEqual(typed(session.settings()), typed(first_run))
            self.assertNotIn("settings file", session.log())


if __name__ == "__main__":
    unittest.main()
