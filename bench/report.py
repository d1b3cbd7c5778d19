# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures into the text of a table: the statistics and the layout, apart
from any X server, so that they can be checked on their own."""

import statistics


def percentile(values, fraction):
    """The value at `fraction` of the sorted values, nearest rank."""
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, round(fraction * (len(ordered) - 1))))
    return ordered[index]


def median_text(values, digits=2, failures=0):
    """'median', '—' without values, with ' !N' for N runs not seen."""
    text = f"{statistics.median(values):.{digits}f}" if values else "—"
    return text + (f" !{failures}" if failures else "")


def median_max_text(values, digits=1):
    """'median/max', so that one large run (the first) is not hidden."""
    if not values:
        return "—"
    return f"{statistics.median(values):.{digits}f}/{max(values):.{digits}f}"


def layout(header, rows):
    """Lines of a table: the first column left-aligned, the others right;
    `header` is a list of header lines, each a list of cells, a row of
    dashes under them. A header cell may span the next columns: (text, n)."""
    count = len(rows[0]) if rows else len(header[-1])
    widths = [0] * count
    spans = []
    for line in header:
        column = 0
        for cell in line:
            text, span = cell if isinstance(cell, tuple) else (cell, 1)
            if span == 1:
                widths[column] = max(widths[column], len(text))
            else:
                spans.append((column, span, len(text)))
            column += span
    for row in rows:
        for column, text in enumerate(row):
            widths[column] = max(widths[column], len(text))
    for column, span, length in spans:
        # A spanning title wider than its columns widens the last of them.
        short = length - (sum(widths[column:column + span]) + 2 * (span - 1))
        if short > 0:
            widths[column + span - 1] += short

    def show(cells):
        parts, column = [], 0
        for cell in cells:
            text, span = cell if isinstance(cell, tuple) else (cell, 1)
            width = sum(widths[column:column + span]) + 2 * (span - 1)
            if column == 0:
                parts.append(text.ljust(width))
            elif span > 1:
                parts.append(text.center(width))
            else:
                parts.append(text.rjust(width))
            column += span
        return "  ".join(parts).rstrip()

    lines = [show(line) for line in header]
    lines.append("  ".join("-" * width for width in widths))
    lines.extend(show(row) for row in rows)
    return lines
