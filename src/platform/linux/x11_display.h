#pragma once

#include <xcb/xcb.h>

#include <QPointF>

#include "platform/geometry.h"

namespace sg {

// The requests we make of the X server ourselves, on Qt's own connection so
// that they are ordered with Qt's requests.
class X11Display {
 public:
  static xcb_connection_t* connection();
  static xcb_window_t root();

  // Active grabs for the window; the answers are the server's.
  static bool grabKeyboard(xcb_window_t window);
  static bool grabPointer(xcb_window_t window);
  static void ungrabKeyboard();
  static void ungrabPointer();

  // What the server paints when the window maps, before any client does.
  static void setBackgroundPixel(xcb_window_t window, Color color);
  static void raise(xcb_window_t window);
  static void map(xcb_window_t window);
  // Tells Qt that the window has focus, which a grab alone does not.
  static void sendFocusIn(xcb_window_t window);

  static QPointF pointerPosition();
  // Synthetic pointer input through XTest, at global y-down coordinates.
  static void fakeMotion(QPointF at);
  static void fakeButton(bool press);
  static void flush();
};

}  // namespace sg
