# SPDX-License-Identifier: GPL-3.0-or-later
"""The benchmark's pure parts: statistics, table layout and set-ups.
Run with: python3 -m unittest discover -s bench -p 'test_*.py'"""

import argparse
import unittest

from report import layout, median_max_text, median_text, percentile
from setups import parse_setups, xrandr_monitors


class StatisticsTest(unittest.TestCase):
    def test_median_and_max_show_a_single_large_run(self):
        # The first lock's growth must not vanish in the median.
        self.assertEqual(median_max_text([28.0, 0.1, 0.2, 0.1, 0.3]), "0.2/28.0")
        self.assertEqual(median_max_text([]), "—")

    def test_median_marks_runs_not_seen(self):
        self.assertEqual(median_text([1.0, 3.0, 2.0]), "2.00")
        self.assertEqual(median_text([1.0], failures=2), "1.00 !2")
        self.assertEqual(median_text([], failures=1), "— !1")

    def test_percentile_is_nearest_rank(self):
        values = [5, 1, 4, 2, 3, 10, 6, 7, 8, 9]
        self.assertEqual(percentile(values, 0.9), 9)
        self.assertEqual(percentile(values, 0), 1)
        self.assertEqual(percentile(values, 1), 10)


class LayoutTest(unittest.TestCase):
    def test_columns_line_up_under_spanning_titles(self):
        header = [["", ("covered, ms", 2), "RSS"], ["set-up", "floor", "Stillgate", "MiB"]]
        lines = layout(header, [["1 × 1920×1080", "0.50", "12.25", "40.1"], ["8 × 1920×1080", "6.06", "7.00", "97"]])
        self.assertEqual(len({len(line) for line in lines[1:]}), 1, lines)
        dashes = lines[2].split("  ")
        ends = [sum(len(part) + 2 for part in dashes[:i + 1]) - 2 for i in range(len(dashes))]
        # Numbers are right-aligned to their column's end, the label left.
        for line in lines[3:]:
            self.assertTrue(line.startswith("1 × 1920×1080") or line.startswith("8 × 1920×1080"))
            for end in ends[1:]:
                self.assertNotEqual(line[end - 1], " ", line)
        # The spanning title lies over its two columns.
        title = lines[0].index("covered, ms")
        self.assertGreaterEqual(title, ends[0] + 2)
        self.assertLessEqual(title + len("covered, ms"), ends[2])

    def test_a_wide_title_widens_its_columns(self):
        lines = layout([["", ("a very wide title", 2)], ["", "a", "b"]], [["x", "1", "2"]])
        self.assertIn("a very wide title", lines[0])
        self.assertGreaterEqual(len(lines[-1]), len("x  ") + len("a very wide title"))


class SetupsTest(unittest.TestCase):
    def test_monitors_lie_side_by_side(self):
        arguments = xrandr_monitors(3, 1920, 1080)
        self.assertEqual([a[2] for a in arguments], ["1920/508x1080/286+0+0", "1920/508x1080/286+1920+0",
                                                     "1920/508x1080/286+3840+0"])
        self.assertEqual([a[3] for a in arguments], ["screen", "none", "none"])
        self.assertEqual(len({a[1] for a in arguments}), 3)

    def test_set_ups_are_parsed_and_bad_ones_refused(self):
        self.assertEqual(parse_setups("1x7680x4320,8x1920x1080"), [(1, 7680, 4320), (8, 1920, 1080)])
        for bad in ("1x1920", "0x1920x1080", "17x10x10", "ax1x1"):
            with self.assertRaises(argparse.ArgumentTypeError, msg=bad):
                parse_setups(bad)


if __name__ == "__main__":
    unittest.main()
