# SPDX-License-Identifier: GPL-3.0-or-later
"""The mail script that runs while locked, seen in the log: a Stillgate
installed without one says so once, naming where it looked, however many
locks and tries there are, and again only after one was found meanwhile."""

import os
import shutil
import unittest

from harness import FIRST_RUN_SETTINGS, STILLGATE, Session, wait_for
from test_unlock import type_keys, wait_for_unlock

PASSWORD = "q7wz"
GUARD = os.environ["GUARD"]
LOAD_ERROR = "Mail script load error: "


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def guard_in(prefix):
    """Where a Stillgate in prefix/bin looks for its guard: where the build
    put it, from the build's stillgate."""
    built = os.path.relpath(os.path.realpath(GUARD), os.path.dirname(os.path.realpath(STILLGATE)))
    return os.path.normpath(os.path.join(prefix, "bin", built))


def install_without_mail(session):
    """Stillgate and its guard in a folder of their own, beside the data of
    the build but for the mail script; answers the executable. Linked, not
    symbolically: the data is looked for beside the executable's own path."""
    prefix = os.path.join(session.root, "prefix")
    built = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(STILLGATE))), "share", "stillgate")
    share = os.path.join(prefix, "share", "stillgate")
    os.makedirs(os.path.join(prefix, "bin"))
    os.makedirs(os.path.join(share, "scripts"))
    os.symlink(os.path.join(built, "images"), os.path.join(share, "images"))
    for name in os.listdir(os.path.join(built, "scripts")):
        if name != "Mail":
            os.symlink(os.path.join(built, "scripts", name), os.path.join(share, "scripts", name))
    link_or_copy(STILLGATE, os.path.join(prefix, "bin", os.path.basename(STILLGATE)))
    guard = guard_in(prefix)
    os.makedirs(os.path.dirname(guard), exist_ok=True)
    link_or_copy(GUARD, guard)
    return os.path.join(prefix, "bin", os.path.basename(STILLGATE))


class MissingScript(unittest.TestCase):
    def test_a_missing_mail_script_is_logged_once_until_one_is_found(self):
        with Session() as session:
            executable = install_without_mail(session)
            # No system data folder holds one either.
            system = os.path.join(session.root, "system-data")
            os.mkdir(system)
            session.env["XDG_DATA_DIRS"] = system
            folders = [os.path.join(session.env["XDG_DATA_HOME"], "stillgate"),
                       os.path.join(session.root, "prefix", "share", "stillgate"),
                       os.path.join(system, "stillgate")]
            missing = LOAD_ERROR + "scripts/Mail was found in none of " + ", ".join(folders)
            session.write_password(PASSWORD)
            session.write_settings(dict(FIRST_RUN_SETTINGS, showShutDown=True))
            session.start_program(executable)

            def lines():
                return [line for line in session.log().splitlines() if LOAD_ERROR in line]

            def lock_and_unlock():
                session.lock()
                type_keys(session, PASSWORD)
                wait_for_unlock(session)

            session.lock()
            wait_for(lambda: lines(), "the line of the missing script")
            self.assertEqual(lines(), [missing])
            type_keys(session, PASSWORD)
            wait_for_unlock(session)
            lock_and_unlock()
            lock_and_unlock()

            # A script of the user's, which marks its runs: once it has run,
            # the tries of the locks before have all been answered.
            marks = os.path.join(session.root, "mail-runs")
            mail = session.write_user_script("Mail", f"echo ran >> '{marks}'\n")
            session.lock()
            wait_for(lambda: os.path.exists(marks), "a run of the user's mail script")
            self.assertEqual(lines(), [missing])

            # Gone again after it was found: told again.
            os.remove(mail)
            type_keys(session, PASSWORD)
            wait_for_unlock(session)
            session.lock()
            wait_for(lambda: len(lines()) == 2, "the line of the script gone again")
            self.assertEqual(lines(), [missing, missing])
            type_keys(session, PASSWORD)
            wait_for_unlock(session)


if __name__ == "__main__":
    unittest.main()
