#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora that are made rather than copied: the settings
files of a first run and of the faults met in use, and the scripts of the
protocol, key and player targets in their own encodings. Inputs that a run
found to crash are kept beside these, under the names libFuzzer gave them."""
import os
import plistlib
import shutil
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))


def put(target, name, data):
    with open(os.path.join(here, target, name), "wb") as out:
        out.write(data)


# settings_files: the first byte names the file: 0 the user's
# properties.plist, 1 an administrator's, 2 settings.plist.
first_run = {
    "showMusic": True, "showTime": True, "showBattery": True, "showDoNotDisturb": True,
    "showShutDown": True, "timeout": True, "timeoutTime": 5, "useShortcut": True,
    "shortcutModifier1": 0, "shortcutModifier2": 1048576, "shortcutModifier3": 524288,
    "shortcutKey": 37, "shortcutString": "L",
}
for prefix, kind in ((0, "properties"), (1, "system-properties")):
    for fmt, suffix in ((plistlib.FMT_XML, "xml"), (plistlib.FMT_BINARY, "binary")):
        put("settings_files", f"first-run-{kind}.{suffix}", bytes([prefix]) + plistlib.dumps(first_run, fmt=fmt))
    # Delays that ended as zero, or as a delay that turns the display off
    # at once.
    for label, minutes in (("half-minute", 0.5), ("nan", float("nan")), ("largest", 2**63 - 1),
                           ("negative", -3), ("text", "0.5 minutes")):
        put("settings_files", f"timeout-{label}-{kind}.xml",
            bytes([prefix]) + plistlib.dumps(dict(first_run, timeoutTime=minutes)))
    put("settings_files", f"large-{kind}.binary",
        bytes([prefix]) + plistlib.dumps(dict(first_run, lockImageURL="file:///" + "p" * 20000),
                                         fmt=plistlib.FMT_BINARY))
    put("settings_files", f"unsigned-{kind}.xml", bytes([prefix]) + plistlib.dumps({"big": 2**64 - 1, "top": 2**63}))
for fmt, suffix in ((plistlib.FMT_XML, "xml"), (plistlib.FMT_BINARY, "binary")):
    put("settings_files", f"sequence.{suffix}", bytes([2]) + plistlib.dumps(["a", "é", "€", "😀"], fmt=fmt))
    put("settings_files", f"sequence-empty.{suffix}", bytes([2]) + plistlib.dumps([], fmt=fmt))
    put("settings_files", f"sequence-of-words.{suffix}", bytes([2]) + plistlib.dumps(["ab", 1, True], fmt=fmt))
with open(os.path.join(root, "tests/fixtures/settings-binary.plist"), "rb") as fixture:
    put("settings_files", "fixture-settings-binary", bytes([0]) + fixture.read())
hostile = os.path.join(root, "tests/fixtures/hostile")
for name in sorted(os.listdir(hostile)):
    if not name.endswith(".plist"):
        continue
    with open(os.path.join(hostile, name), "rb") as fixture:
        data = fixture.read()
    prefix = 2 if name.startswith("password") else 0
    put("settings_files", "hostile-" + name, bytes([prefix]) + data)

# guard_side and stillgate_side: the first byte picks the socket (even: a
# packet socket); then steps, each an operation byte and its bytes.
HELLO, VERSION = 7, 1


def message(kind, detail=0, state=0, x=0, y=0, time=0, window=0):
    return struct.pack("=BBHhhII", kind, detail, state, x, y, time, window)


def say(data):  # operation 0: a piece of bytes
    return bytes([0, len(data)]) + data


guard_sessions = {
    "lock-unlock": [message(HELLO, time=VERSION), message(1), message(5, 1, window=0x400001),
                    message(3), message(4, time=77), message(2)],
    "failure": [message(HELLO, time=VERSION), message(1), message(6)],
    "other-version": [message(HELLO, time=2), message(1)],
    "no-hello": [message(1), message(4, time=5)],
}
for name, messages in guard_sessions.items():
    stream = b"".join(messages)
    for socket, label in ((0, "packets"), (1, "stream")):
        steps = b"".join(say(m) for m in messages) + bytes([2])
        put("guard_side", f"{name}-{label}", bytes([socket]) + steps)
        # The same bytes split in pieces of 7, with keys while locked.
        split = b"".join(say(stream[i:i + 7]) for i in range(0, len(stream), 7))
        keys = bytes([3, 0, 38, 0, 0, 0, 1, 0, 0, 0]) + bytes([4, 1])
        put("guard_side", f"{name}-split-{label}", bytes([socket]) + split + keys + bytes([2, 5]))

# stillgate_side: after the socket byte, the guard's first message (a kind
# index, then its fields), then steps: 0 a piece, 1 a message, 2 events,
# 3 lock, 4 unlock, 5 the guard reads, 6 the guard hangs up.
def guard_said(index, detail=0, time=0):
    return bytes([index, detail, 0, 0, 0, 0, 0 if time == VERSION else 1, time & 0xFF, 0])


hello_first = bytes([1]) + bytes([10, 0, 0, 0, 0, 0, 0, 0])  # hello, our version
for socket in (0, 1):
    put("stillgate_side", f"lock-keys-unlock-{socket}",
        bytes([socket, 1]) + bytes([10, 0, 0, 0, 0, 0, 0, 0, 0]) +
        bytes([3]) + bytes([1]) + guard_said(0) + bytes([2]) +
        bytes([1]) + guard_said(2, 38) + bytes([1]) + guard_said(3, 38) + bytes([2, 5]) +
        bytes([1]) + guard_said(9) + bytes([2, 4, 5, 6, 2]))
    put("stillgate_side", f"refused-then-held-{socket}",
        bytes([socket, 1]) + bytes([10, 0, 0, 0, 0, 0, 0, 0, 0]) +
        bytes([3, 1]) + guard_said(1, 3) + bytes([2, 1]) + guard_said(0) + bytes([1]) + guard_said(7) +
        bytes([2, 3, 2, 4, 5]))
    put("stillgate_side", f"other-version-{socket}", bytes([socket, 1]) + bytes([10, 0, 0, 0, 0, 0, 1, 2, 0]) +
        bytes([3, 2, 5]))
    put("stillgate_side", f"short-hello-{socket}", bytes([socket, 0, 9]) + b"\x07\x00\x00\x00\x00\x00\x00\x00\x01")

# key_translation: operations of a byte, 8n+0 a layout change (then its
# index), otherwise a key: odd a press, even a release; its code, its state
# (two bytes), and with 0x10 a step of the time.
def key(code, press=True, state=0):
    return bytes([1 if press else 2, code, state & 0xFF, state >> 8])


layouts = {"us": 0, "de": 1, "fr": 2, "us-intl": 3, "gb": 4, "us-ru": 5, "jp": 6, "cz": 7}
a, b, c, e, apostrophe, iso, shift, caps, y, z = 38, 56, 54, 26, 48, 94, 50, 66, 29, 52
put("key_translation", "typing-us", key(a) + key(a, False) + key(b) + key(b, False) + key(c) + key(c, False))
put("key_translation", "shifted-and-caps",
    key(shift) + key(a, True, 1) + key(a, False, 1) + key(shift, False, 1) + key(caps) + key(caps, False, 2) +
    key(a, True, 2))
put("key_translation", "dead-key-us-intl",
    bytes([0, layouts["us-intl"]]) + key(apostrophe) + key(apostrophe, False) + key(e) + key(e, False))
put("key_translation", "iso-key-de", bytes([0, layouts["de"]]) + key(iso) + key(y) + key(z) + key(iso, True, 1))
put("key_translation", "group-switch",
    bytes([0, layouts["us-ru"]]) + key(a) + key(a, True, 1 << 13) + bytes([0, layouts["fr"]]) + key(a))
put("key_translation", "repeat", key(a) + bytes([0x12, a, 0, 0, 5]) + bytes([0x11, a, 0, 0, 0]))
put("key_translation", "media-and-keypad", key(172) + key(171) + key(173) + key(87) + key(104) + key(255))

# login_entry: 0 and the text of an entry, or 1 and the name of a program
# that insert writes an entry for.
entries = {
    "through-path": "[Desktop Entry]\nExec=stillgate --flag %U\n",
    "spaced-key": "# mine\n[Desktop Entry]\nType=Application\nExec = /bin/sh\n",
    "not-in-path": "[Desktop Entry]\nExec=missing\n",
    "other-group": "[Desktop Entry]\nType=Application\n[Desktop Action New]\nExec=/bin/sh\n",
    "open-quote": "[Desktop Entry]\nExec=\"/bin/sh\n",
    "quoted": "[Desktop Entry]\nExec=\"/bin/it's \\\\\"quoted\\\\\" \\\\$HOME \\\\`x\\\\` 100%%d back\\\\\\\\slash\"\n",
    "escapes": "[Desktop Entry]\nExec=/bin/tab\\tand\\nnewline\\s%%\n",
    "field-code": "[Desktop Entry]\nExec=%f\n",
}
for name, text in entries.items():
    put("login_entry", "entry-" + name, b"\0" + text.encode())
programs = {
    "plain": "plain", "spaces": "with spaces", "quotes": "it's \"quoted\" $HOME `x` 100%d back\\slash",
    "controls": "tab\tand\nnewline", "unicode": "é€",
}
for label, name in programs.items():
    put("login_entry", "program-" + label, b"\1" + name.encode())

# mpris_metadata: four values (status, rate, position, metadata), each a
# type byte and its bytes; 11 a dictionary of a count and fields.
def text(word):  # a word of the fixed list
    return bytes([0, 0, word])


def number(index):
    return bytes([2, index])


def field(index, value):
    return bytes([1, index]) + value


track = bytes([11, 4]) + field(0, bytes([1, 1])) + field(1, bytes([0, 1, 10]) + b"\x41" * 10) + \
    field(2, bytes([3]) + struct.pack(">q", 180_000_000)) + field(3, text(3))
put("mpris_metadata", "playing", text(0) + number(9) + bytes([3]) + struct.pack(">q", 5_000_000) + track)
put("mpris_metadata", "paused-in-variant", text(1) + number(0) + number(0) + bytes([10]) + track)
controls = bytes([11, 1]) + field(1, bytes([0, 1, 6]) + bytes([150, 170, 171, 200, 0xD8, 0x3D]))
put("mpris_metadata", "controls-in-title", text(0) + number(1) + number(5) + controls)
