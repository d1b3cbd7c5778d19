// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_window.h"

#include "platform/linux/qt/linux_events.h"
#include "platform/linux/wayland/wayland_scene.h"

namespace sg {

WaylandWindow::WaylandWindow(Rect frame, WaylandScene& scene, const LinuxEvents& events)
    : Window(frame, WindowStyle::borderless), scene_(scene), events_(events) {
  scene_.add(this);
}

WaylandWindow::~WaylandWindow() { scene_.remove(this); }

void WaylandWindow::paint(QPainter& painter) { painter_.paint(painter, *this); }

void WaylandWindow::deliverKey(const Event& event) {
  events_.post(event);
  if (event.type == Event::keyDown)
    keyDown(event);
  else if (event.type == Event::flagsChanged)
    flagsChanged(event);
}

void WaylandWindow::frameDidChange() { scene_.changed(); }
void WaylandWindow::levelDidChange() { scene_.changed(); }
void WaylandWindow::alphaDidChange() { scene_.changed(); }
void WaylandWindow::backgroundDidChange() { scene_.changed(); }

void WaylandWindow::contentDidChange() {
  painter_.noteChanges(*this);
  scene_.changed();
}

void WaylandWindow::didOrderFront() { scene_.changed(); }
void WaylandWindow::didOrderOut() { scene_.changed(); }
void WaylandWindow::keyStatusDidChange() { scene_.changed(); }

}  // namespace sg
