# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings folder on a full disk, a small file system of its own: the
changes made meanwhile stay in effect, the preferences window tells once
that they could not be saved, and the next change that can be written
stores every one of them, so that the next start has them."""

import errno
import os
import subprocess
import unittest

from a11y import POLL, open_preferences
from harness import Session, wait_for

NOTICE = "Your settings could not be saved: No space left on device."
WRITE_FAILED = "The settings file could not be written: No space left on device."


def small_file_system(session, folder):
    """Mounts a file system of a few pages at `folder`, taken away with the
    session, before its folders are."""
    os.makedirs(folder, 0o700, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k,mode=0700", "tmpfs", folder], check=True)
    session._cleanup.callback(subprocess.run, ["umount", "--lazy", folder], check=False)


def fill(folder):
    """Fills the file system of `folder`; answers the file that does it."""
    path = os.path.join(folder, "filler")
    with open(path, "wb", buffering=0) as filler:
        try:
            while True:
                filler.write(b"\0" * 4096)
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
    return path


def settled(widget):
    """Waits until the widget stays where it is over two looks: a window
    grows to a new tab's size in an animation, which a click may miss."""
    places = []

    def still():
        places.append(widget.find()["extents"])
        return len(places) > 1 and places[-1] == places[-2]

    wait_for(still, lambda: f"the widget to stay where it is, not {places[-3:]}", interval=0.3)


def notices(session):
    return [text for text in session.dialog_texts() if NOTICE in text]


class FullDisk(unittest.TestCase):
    def test_changes_on_a_full_disk_are_told_once_and_stored_by_the_next_write(self):
        if os.geteuid() != 0:
            raise unittest.SkipTest("mounting a file system of our own needs root")
        with Session(accessibility=True) as session:
            small_file_system(session, session.config_dir)
            ui, general = open_preferences(session)
            general.widget("check box", "Appearance").click()
            appearance = ui.window("Appearance")
            time_check = appearance.widget("check box", "The time")
            mail_check = appearance.widget("check box", "Unread mail")
            wait_for(time_check.checked, "the time shown", interval=POLL)
            settled(time_check)
            before = session.settings()
            filler = fill(session.config_dir)

            time_check.click()
            wait_for(lambda: notices(session), "the notice on the preferences window", interval=POLL)
            ui.window("Stillgate").widget("push button", "OK").click()
            wait_for(lambda: not notices(session), "the notice closed", interval=POLL)
            # A second change on the full disk is not told again.
            mail_check.click()
            wait_for(lambda: not mail_check.checked(), "the mail icon off", interval=POLL)
            self.assertEqual(notices(session), [])
            self.assertEqual(session.log().count(WRITE_FAILED), 1, session.log())
            self.assertEqual(session.settings(), before)

            # Room again: the next change stores the two before it too.
            os.remove(filler)
            appearance.widget("check box", "Flat look, without shadows").click()
            changed = dict(before, showTime=False, showShutDown=False, flat=True)
            session.wait_for_settings(changed)
            self.assertEqual(notices(session), [])

            # The next start has them (and writes no other).
            session.stop_program()
            session.start_program()
            session.wait_for_settings(changed)


if __name__ == "__main__":
    unittest.main()
