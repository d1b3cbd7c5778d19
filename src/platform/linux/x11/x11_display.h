// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <QPointF>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace sg {

// The requests we make of the X server ourselves, on Qt's own connection so
// that they are ordered with Qt's requests.
class X11Display {
 public:
  static xcb_connection_t* connection();
  static xcb_window_t root();

  // Active grabs, taken on the root: no other client can destroy, unmap or
  // reparent the root, which would end a grab held on one of our windows.
  // Their events are addressed to the root; the answers are the server's.
  static bool grabKeyboard();
  static bool grabPointer();
  static void ungrabKeyboard();
  static void ungrabPointer();

  // Adds to what we hear of the root, keeping what Qt listens for.
  static void listenToRoot(uint32_t mask);
  static xcb_atom_t atom(const char* name);

  // What the server paints when the window maps, before any client does.
  static void setBackgroundPixel(xcb_window_t window, Color color);
  static void raise(xcb_window_t window);
  // Just under a sibling in the stack.
  static void stackBelow(xcb_window_t window, xcb_window_t sibling);
  static void map(xcb_window_t window);
  // Sent with the next write: Qt's at the end of the event loop's pass, or
  // the next request that waits for its answer.
  static void mapQueued(xcb_window_t window);
  static void unmap(xcb_window_t window);
  // Where the server has the window, in its parent.
  static std::optional<QRect> geometry(xcb_window_t window);
  static void configure(xcb_window_t window, QRect at);
  static void reparentToRoot(xcb_window_t window, QPoint at);
  // The children of the root, bottom first.
  static std::vector<xcb_window_t> stackingOrder();
  // The size of the whole X screen, which stays when no monitor is on.
  static QRect rootGeometry();
  // The active monitors RandR tells of, in the server's device pixels, with
  // the names Qt gives its screens; none without RandR 1.5.
  struct Monitor {
    std::string name;
    QRect area;
  };
  static std::vector<Monitor> monitors();

  // A compositing manager runs on the screen, which shows windows with an
  // alpha channel through.
  static bool compositing();
  // The same question asked now and its answer read later, by when the
  // server has sent it: 0 when it could not be asked.
  static unsigned askCompositing();
  static bool compositingAnswer(unsigned question);

  // _NET_WM_WINDOW_OPACITY, which compositors honour: nothing while unset.
  static std::optional<double> opacity(xcb_window_t window);
  static void setOpacity(xcb_window_t window, double opacity);
  static xcb_atom_t opacityAtom();
  // Tells Qt that the window has focus, which a grab alone does not.
  static void sendFocusIn(xcb_window_t window);

  // A change of the keyboard's mapping or layout: XKB tells of these as
  // its own events, not as core ones.
  static bool isKeymapChange(const xcb_generic_event_t* event);

  static QPointF pointerPosition();
  // Synthetic pointer input through XTest, at global y-down coordinates.
  static void fakeMotion(QPointF at);
  static void fakeButton(bool press);
  static void flush();

  // A number kept on the root window, which lives as long as the X server:
  // what a stillgate that dies leaves for the next one.
  static std::optional<std::uint32_t> rootNumber(xcb_atom_t name);
  static void setRootNumber(xcb_atom_t name, std::uint32_t value);
  static void deleteRootProperty(xcb_atom_t name);
};

}  // namespace sg
