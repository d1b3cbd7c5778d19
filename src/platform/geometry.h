// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace sg {

// Points, origin at the bottom-left of the main screen, y growing upward.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;
  // Compares the doubles exactly, without tolerance, so rounding differences make two frames
  // unequal.
  bool operator==(const Rect&) const = default;
  double maxX() const { return origin.x + size.width; }
  // The top edge, as y grows upward.
  double maxY() const { return origin.y + size.height; }
  // The left and bottom edges belong to the rectangle, the right and top ones do not: from 0 with
  // width 10, x = 0 is inside and x = 10 is not. A zero or negative width or height contains no
  // point.
  bool contains(Point p) const { return p.x >= origin.x && p.x < maxX() && p.y >= origin.y && p.y < maxY(); }
};

inline Rect makeRect(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  // Opaque unless told otherwise, so a default Color, also the one in a default Shadow, is solid
  // black.
  double alpha = 1;
  bool operator==(const Color&) const = default;
  static Color white(double alpha = 1) { return {1, 1, 1, alpha}; }
  static Color black(double alpha = 1) { return {0, 0, 0, alpha}; }
};

struct Shadow {
  Color color;
  double blurRadius = 0;
  Size offset;
  bool operator==(const Shadow&) const = default;
};

struct Font {
  std::string family;
  double size = 0;
  bool operator==(const Font&) const = default;
};

}  // namespace sg
