# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings file: first run, keys of others kept, corrupt or hostile file
set aside, large files and every integer kept, links of a dotfile manager
kept, a link to what cannot be read set aside itself, a FIFO in place of a
file never waited on."""

import os
import plistlib
import stat
import struct
import unittest
import zlib

from harness import FIRST_RUN_SETTINGS, Session, fixture, typed, wait_for

SETUP_TITLE = "Welcome to Stillgate"
MAGENTA = b"\xff\x00\xff"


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
        hostile = [
            # A NUL in a string or a key, which libplist asserts against.
            "nul-in-string.xml.plist", "nul-in-key.xml.plist",
            "nul-in-string.binary.plist", "nul-in-key.binary.plist",
            # Values that would be written back other than they are.
            "invalid-utf8.xml.plist", "integer-beyond-64-bits.xml.plist",
            # More values than a settings file may hold, from a few bytes.
            "values-beyond-the-limit.binary.plist",
        ]
        for name, content in [
            ("garbage", b"not a plist"),
            ("truncated XML", valid[: len(valid) // 2]),
            *[(name, fixture("hostile/" + name)) for name in hostile],
        ]:
            with self.subTest(name), Session() as session:
                os.mkdir(session.config_dir, 0o700)
                with open(session.settings_path, "wb") as file:
                    file.write(content)
                session.start_program()
                session.wait_for_settings(FIRST_RUN_SETTINGS)
                session.assert_running()
                self.assertEqual(session.log().count("The settings file could not be read;"), 1, session.log())
                aside = [
                    entry for entry in os.listdir(session.config_dir)
                    if entry.startswith("properties.plist.unreadable")
                ]
                self.assertEqual(len(aside), 1, os.listdir(session.config_dir))
                with open(os.path.join(session.config_dir, aside[0]), "rb") as file:
                    self.assertEqual(file.read(), content)


class EveryValueKept(unittest.TestCase):
    def test_large_files_and_integers_beyond_the_signed_range_come_back_as_they_were(self):
        stored = dict(FIRST_RUN_SETTINGS, showBattery=True,
                      userLargest=2**64 - 1, userHalf=2**63, userLeast=-2**63)
        for name, form, large in [
            # Larger than the 16 KiB that binary files were held to.
            ("binary", plistlib.FMT_BINARY, {"userPicture": bytes(range(256)) * 256}),
            # Larger than the 4 MiB that XML files were held to.
            ("XML", plistlib.FMT_XML, {"userNote": "n" * (5 * 1024 * 1024)}),
        ]:
            with self.subTest(name), Session() as session:
                content = dict(stored, **large)
                os.mkdir(session.config_dir, 0o700)
                with open(session.settings_path, "wb") as file:
                    plistlib.dump(content, file, fmt=form)
                session.start_program()
                # Without a battery start-up writes showBattery false, and
                # the whole file with it.
                session.wait_for_settings(dict(content, showBattery=False))
                self.assertEqual(set_aside(session.config_dir, "properties.plist"), [])


def write_garbage(path):
    with open(path, "wb") as file:
        file.write(b"garbage")


def make_device_or_fifo(path):
    """A device node (as /dev/null) where the test may make one, as root,
    and a FIFO elsewhere: neither is a file to read or to move."""
    if os.geteuid() == 0:
        os.mknod(path, stat.S_IFCHR | 0o600, os.makedev(1, 3))
    else:
        os.mkfifo(path, 0o600)


def dotfiles(session):
    """A folder of a dotfile manager, outside the settings folder."""
    folder = os.path.join(session.root, "dotfiles", "stillgate")
    os.makedirs(folder, exist_ok=True)
    return folder


def link_relatively(target, link):
    """A relative link at `link` to `target`; answers what the link says."""
    text = os.path.relpath(target, os.path.dirname(link))
    os.symlink(text, link)
    return text


def set_aside(folder, name):
    return [entry for entry in os.listdir(folder) if entry.startswith(name + ".")]


def write_png(path, width, height, rgb):
    """A plain one-colour PNG."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\x00" + rgb * width for _ in range(height))
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(rows)))
        file.write(chunk(b"IEND", b""))


class LinkedSettingsFile(unittest.TestCase):
    def test_link_into_another_folder_is_read_written_through_and_kept(self):
        stored = dict(FIRST_RUN_SETTINGS, userNote="keep me", showBattery=True)
        for name, content, expected in [
            # Without a battery start-up writes showBattery false.
            ("stored settings", stored, dict(stored, showBattery=False)),
            # A link whose target is not there yet: the first run creates it.
            ("dangling link", None, FIRST_RUN_SETTINGS),
        ]:
            with self.subTest(name), Session() as session:
                os.mkdir(session.config_dir, 0o700)
                folder = dotfiles(session)
                target = os.path.join(folder, "properties.plist")
                if content is not None:
                    with open(target, "wb") as file:
                        plistlib.dump(content, file)
                link = link_relatively(target, session.settings_path)
                # And again at the next start, which finds the file written.
                for _ in range(2):
                    session.start_program()
                    session.wait_for_settings(expected)
                    session.stop_program()
                    self.assertEqual(os.readlink(session.settings_path), link)
                    with open(target, "rb") as file:
                        self.assertEqual(typed(plistlib.load(file)), typed(expected))
                    self.assertEqual(mode(target), 0o600)
                    self.assertEqual(os.listdir(folder), ["properties.plist"])
                    self.assertEqual(set_aside(session.config_dir, "properties.plist"), [])

    def test_a_link_to_what_cannot_be_read_is_set_aside_itself_and_its_target_left_alone(self):
        for name, make in [
            ("device or FIFO", make_device_or_fifo),
            ("FIFO", lambda path: os.mkfifo(path, 0o600)),
            ("garbage", write_garbage),
        ]:
            with self.subTest(name), Session() as session:
                os.mkdir(session.config_dir, 0o700)
                folder = dotfiles(session)
                target = os.path.join(folder, "properties.plist")
                make(target)
                before = os.lstat(target)
                link = link_relatively(target, session.settings_path)
                session.start_program()
                session.wait_for_settings(FIRST_RUN_SETTINGS)
                self.assertEqual(os.readlink(session.settings_path + ".unreadable"), link)
                self.assertFalse(os.path.islink(session.settings_path))
                self.assertEqual(os.listdir(folder), ["properties.plist"])
                after = os.lstat(target)
                self.assertEqual((after.st_ino, after.st_mode, after.st_rdev, after.st_size),
                                 (before.st_ino, before.st_mode, before.st_rdev, before.st_size))
                self.assertEqual(session.log().count("The settings file "), 1, session.log())

    def test_a_password_file_that_links_to_a_device_is_set_aside_itself_for_the_new_one(self):
        with Session() as session:
            os.mkdir(session.config_dir, 0o700)
            target = os.path.join(dotfiles(session), "settings.plist")
            make_device_or_fifo(target)
            before = os.lstat(target)
            link = link_relatively(target, session.password_path)
            session.start_program()
            setup = wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")[0]
            session.xdotool("windowfocus", "--sync", str(setup))
            session.xdotool("type", "ab")
            session.xdotool("key", "Tab")
            session.xdotool("type", "ab")
            session.xdotool("key", "Return")
            wait_for(lambda: os.path.isfile(session.password_path) and not os.path.islink(session.password_path),
                     "a new password file in place of the link")
            self.assertEqual(os.readlink(session.password_path + ".unreadable"), link)
            after = os.lstat(target)
            self.assertEqual((after.st_ino, after.st_mode, after.st_rdev),
                             (before.st_ino, before.st_mode, before.st_rdev))
            with open(session.password_path, "rb") as file:
                self.assertEqual(plistlib.load(file), ["a", "b"])

    def test_custom_lock_image_behind_a_link_is_shown(self):
        with Session() as session:
            folder = dotfiles(session)
            picture = os.path.join(folder, "padlock.png")
            write_png(picture, 64, 64, MAGENTA)
            os.makedirs(session.config_dir, 0o700)
            link = os.path.join(session.config_dir, "padlock.png")
            link_relatively(picture, link)
            session.write_password("q7wz")
            session.write_settings(dict(FIRST_RUN_SETTINGS, lockImageType=5, lockImageURL=link))
            session.start_program()
            session.lock()
            wait_for(lambda: MAGENTA * 8 in session.screenshot()[2], "the custom lock image")


class NotARegularFile(unittest.TestCase):
    def test_fifo_as_the_settings_file_is_kept_aside_and_start_up_goes_on(self):
        with Session() as session:
            session.write_password("q7wz")
            os.mkfifo(session.settings_path, 0o600)
            session.start_program()
            session.wait_for_settings(FIRST_RUN_SETTINGS)
            aside = set_aside(session.config_dir, "properties.plist")
            self.assertEqual(aside, ["properties.plist.unreadable"])
            self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(session.config_dir, aside[0])).st_mode))
            self.assertEqual(session.log().count("is not a regular file"), 1, session.log())
            session.lock()

    def test_fifo_as_the_password_file_asks_for_a_new_password(self):
        with Session() as session:
            os.mkdir(session.config_dir, 0o700)
            os.mkfifo(session.password_path, 0o600)
            session.start_program()
            wait_for(lambda: session.find_windows(SETUP_TITLE), "the setup window")
            session.wait_for_settings(FIRST_RUN_SETTINGS)
            self.assertTrue(stat.S_ISFIFO(os.lstat(session.password_path).st_mode))
            self.assertEqual(session.log().count("is not a regular file"), 1, session.log())


if __name__ == "__main__":
    unittest.main()
