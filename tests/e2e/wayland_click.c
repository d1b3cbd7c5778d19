// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks the main button at a point of a Wayland compositor's layout
// through a virtual pointer (zwlr_virtual_pointer_v1), as wtype types:
//
//   wayland_click X Y WIDTH HEIGHT
//
// X and Y are in the layout's logical pixels, WIDTH and HEIGHT its extent.
// The protocol's two interfaces are declared here: Debian ships no XML of
// it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static const struct wl_interface virtual_pointer_interface;
static const struct wl_interface* create_types[] = {&wl_seat_interface, &virtual_pointer_interface};
static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
static const struct wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL,
};

enum { MOTION_ABSOLUTE = 1, BUTTON = 2, FRAME = 4, DESTROY = 8 };
static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},   {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},   {"axis", "uuf", no_types},
    {"frame", "", no_types},       {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types}, {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL,
};

static const unsigned left_button = 0x110;

struct globals {
  struct wl_seat* seat;
  struct wl_proxy* manager;
};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  struct globals* found = data;
  (void)version;
  if (strcmp(interface, "wl_seat") == 0 && !found->seat)
    found->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  else if (strcmp(interface, manager_interface.name) == 0 && !found->manager)
    found->manager = wl_registry_bind(registry, name, &manager_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

// A client that binds the seat's new pointer needs a moment to do so, as
// with each virtual keyboard of wtype.
static void settle(struct wl_display* display) {
  wl_display_roundtrip(display);
  const struct timespec pause = {0, 50 * 1000 * 1000};
  nanosleep(&pause, NULL);
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fputs("usage: wayland_click X Y WIDTH HEIGHT\n", stderr);
    return 2;
  }
  const unsigned x = (unsigned)atoi(argv[1]), y = (unsigned)atoi(argv[2]);
  const unsigned width = (unsigned)atoi(argv[3]), height = (unsigned)atoi(argv[4]);
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fputs("wayland_click: no compositor\n", stderr);
    return 1;
  }
  struct globals found = {NULL, NULL};
  static const struct wl_registry_listener listener = {global, global_remove};
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &found);
  wl_display_roundtrip(display);
  if (!found.seat || !found.manager) {
    fputs("wayland_click: no virtual pointer\n", stderr);
    return 1;
  }
  struct wl_proxy* pointer =
      wl_proxy_marshal_constructor(found.manager, 0, &virtual_pointer_interface, found.seat, NULL);
  settle(display);
  wl_proxy_marshal(pointer, MOTION_ABSOLUTE, 0u, x, y, width, height);
  wl_proxy_marshal(pointer, FRAME);
  settle(display);
  // Pressed, then released: a press alone would leave the button held.
  static const unsigned states[] = {1, 0};
  for (unsigned i = 0; i < 2; ++i) {
    wl_proxy_marshal(pointer, BUTTON, 0u, left_button, states[i]);
    wl_proxy_marshal(pointer, FRAME);
    settle(display);
  }
  wl_proxy_marshal(pointer, DESTROY);
  wl_proxy_destroy(pointer);
  wl_proxy_destroy(found.manager);
  wl_seat_destroy(found.seat);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
