# SPDX-License-Identifier: GPL-3.0-or-later
"""The set-ups of the monitors-and-sizes table: how many monitors of which
size, and how a private Xvfb is given them."""

import argparse

SETUPS = "1x1920x1080,2x1920x1080,4x1920x1080,8x1920x1080,1x3840x2160,1x7680x4320"


def parse_setups(text):
    """[(monitors, width, height)] from 'NxWxH,...'."""
    setups = []
    for word in text.split(","):
        try:
            count, width, height = (int(part) for part in word.split("x"))
        except ValueError:
            raise argparse.ArgumentTypeError(f"not NxWxH: {word!r}") from None
        if not (1 <= count <= 16 and width > 0 and height > 0):
            raise argparse.ArgumentTypeError(f"1 to 16 monitors of a positive size: {word!r}")
        setups.append((count, width, height))
    return setups


def xrandr_monitors(count, width, height):
    """xrandr arguments for `count` monitors side by side, at 96 dpi; the
    first takes the screen's one output, the others none."""

    def mm(pixels):
        return round(pixels * 25.4 / 96)

    return [["--setmonitor", f"M{index}", f"{width}/{mm(width)}x{height}/{mm(height)}+{index * width}+0",
             "screen" if index == 0 else "none"] for index in range(count)]


def setup_label(setup):
    count, width, height = setup
    return f"{count} × {width}×{height}"
