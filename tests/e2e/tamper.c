// SPDX-License-Identifier: GPL-3.0-or-later
/* Another client that tampers with a window of the program under test, and
 * watches it being put right.
 *
 *   tamper ACTION WINDOW
 *
 * ACTION is destroy, reparent (into an unmapped window of its own), unmap,
 * lower (below a window of its own over the same place, once WINDOW has
 * risen above that), resize (to 10x10), move (by 300, 200), transparent
 * (_NET_WM_WINDOW_OPACITY 0), shape (a bounding shape of one pixel), child
 * (a window of its own made inside WINDOW, over all of it, and mapped) or
 * adopt (a mapped window of its own reparented into WINDOW, over all of
 * it); the windows of its own are magenta, the colour of the tests'
 * desktop. In the same write as the
 * tampering it asks for the keyboard and pointer grabs, so that no reply of
 * the program can come between them, and prints
 *
 *   keyboard free|held
 *   pointer free|held
 *
 * letting go at once of any grab it got. Then it looks again and again until
 * the place of WINDOW before the tampering is covered again, on top of the
 * stack, unchanged, unshaped and opaque, by WINDOW or (after destroy) by a
 * new window, with no window of its own shown inside, and prints
 * "recovered ID MS": the window and the milliseconds since the
 * tampering request was written, late by at most one look. It gives up with
 * "not recovered" after 20 seconds (a hang guard, nothing measured).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "probe_atom.h"

#define GIVE_UP_SECONDS 20.0
#define MAGENTA 0xFF00FFu

struct place {
  int x, y, width, height;
};

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The window's place on the root, or 0 when it is gone. */
static int place_of(xcb_connection_t *c, xcb_window_t root, xcb_window_t window, struct place *place) {
  xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), NULL);
  xcb_translate_coordinates_reply_t *t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), NULL);
  int ok = g && t;
  if (ok) *place = (struct place){t->dst_x, t->dst_y, g->width, g->height};
  free(g);
  free(t);
  return ok;
}

/* Opaque: no opacity property, or full opacity. */
static int opaque(xcb_connection_t *c, xcb_window_t window, xcb_atom_t opacity) {
  xcb_get_property_reply_t *p =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, opacity, XCB_ATOM_CARDINAL, 0, 1), NULL);
  int yes =
      !p || xcb_get_property_value_length(p) < 4 || *(uint32_t *)xcb_get_property_value(p) == 0xFFFFFFFFu;
  free(p);
  return yes;
}

/* The topmost viewable child of the root that covers the place, if it is
 * unchanged there, opaque and not our own; else XCB_NONE. The questions of
 * one look go out together, so that a look costs about one round trip. */
static xcb_window_t covering(xcb_connection_t *c, xcb_window_t root, struct place want, xcb_atom_t opacity,
                             xcb_window_t ours) {
  xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), NULL);
  if (!tree) return XCB_NONE;
  xcb_window_t *children = xcb_query_tree_children(tree);
  int count = xcb_query_tree_children_length(tree);
  xcb_get_window_attributes_cookie_t *attributes = calloc((size_t)count + 1, sizeof *attributes);
  xcb_get_geometry_cookie_t *geometries = calloc((size_t)count + 1, sizeof *geometries);
  for (int i = 0; i < count; ++i) {
    attributes[i] = xcb_get_window_attributes(c, children[i]);
    geometries[i] = xcb_get_geometry(c, children[i]);
  }
  xcb_window_t found = XCB_NONE;
  int decided = 0;
  /* Children come bottom first; every reply is collected. */
  for (int i = count - 1; i >= 0; --i) {
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(c, attributes[i], NULL);
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, geometries[i], NULL);
    /* An input-only window shows nothing. */
    if (!decided && a && g && a->map_state == XCB_MAP_STATE_VIEWABLE &&
        a->_class != XCB_WINDOW_CLASS_INPUT_ONLY) {
      int overlaps = g->x < want.x + want.width && want.x < g->x + g->width && g->y < want.y + want.height &&
                     want.y < g->y + g->height;
      /* The first overlapping window from the top must be the cover itself. */
      if (overlaps) {
        decided = 1;
        if (children[i] != ours && g->x == want.x && g->y == want.y && g->width == want.width &&
            g->height == want.height)
          found = children[i];
      }
    }
    free(a);
    free(g);
  }
  free(attributes);
  free(geometries);
  free(tree);
  return found != XCB_NONE && opaque(c, found, opacity) ? found : XCB_NONE;
}

/* Unshaped, or shaped to no less than its whole place. */
static int whole(xcb_connection_t *c, xcb_window_t window, struct place want) {
  xcb_shape_query_extents_reply_t *e =
      xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), NULL);
  int yes =
      !e || !e->bounding_shaped ||
      (e->bounding_shape_extents_x <= 0 && e->bounding_shape_extents_y <= 0 &&
       e->bounding_shape_extents_width >= want.width && e->bounding_shape_extents_height >= want.height);
  free(e);
  return yes;
}

/* The window of its own no longer shows inside WINDOW. */
static int intruder_gone(xcb_connection_t *c, xcb_window_t window, xcb_window_t intruder) {
  xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, intruder), NULL);
  xcb_get_window_attributes_reply_t *a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, intruder), NULL);
  int gone = !tree || !a || tree->parent != window || a->map_state == XCB_MAP_STATE_UNMAPPED;
  free(tree);
  free(a);
  return gone;
}

/* A magenta window of its own, unmapped. */
static xcb_window_t own_window(xcb_connection_t *c, xcb_screen_t *screen, xcb_window_t parent,
                               struct place at) {
  xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {MAGENTA, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent, (int16_t)at.x, (int16_t)at.y, (uint16_t)at.width,
                    (uint16_t)at.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  return window;
}

static void print_grabs(xcb_connection_t *c, xcb_grab_keyboard_cookie_t keyboard,
                        xcb_grab_pointer_cookie_t pointer) {
  xcb_grab_keyboard_reply_t *k = xcb_grab_keyboard_reply(c, keyboard, NULL);
  xcb_grab_pointer_reply_t *p = xcb_grab_pointer_reply(c, pointer, NULL);
  int got_keyboard = k && k->status == XCB_GRAB_STATUS_SUCCESS;
  int got_pointer = p && p->status == XCB_GRAB_STATUS_SUCCESS;
  free(k);
  free(p);
  if (got_keyboard) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  if (got_pointer) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_flush(c);
  printf("keyboard %s\npointer %s\n", got_keyboard ? "free" : "held", got_pointer ? "free" : "held");
  fflush(stdout);
}

int main(int argc, char **argv) {
  static const char *actions[] = {"destroy", "reparent",    "unmap", "lower", "resize",
                                  "move",    "transparent", "shape", "child", "adopt"};
  int action = -1;
  for (int i = 0; argc == 3 && i < (int)(sizeof actions / sizeof *actions); ++i)
    if (strcmp(argv[1], actions[i]) == 0) action = i;
  char *end;
  xcb_window_t window = argc == 3 ? (xcb_window_t)strtoul(argv[2], &end, 0) : 0;
  if (action < 0 || !window || *end) {
    fputs("usage: tamper destroy|reparent|unmap|lower|resize|move|transparent|shape|child|adopt WINDOW\n",
          stderr);
    return 2;
  }

  xcb_connection_t *c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fputs("tamper: cannot open the display\n", stderr);
    return 2;
  }
  xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t root = screen->root;
  xcb_atom_t opacity = atom(c, "_NET_WM_WINDOW_OPACITY");
  xcb_window_t parent_of_window = XCB_NONE, other = XCB_NONE, intruder = XCB_NONE;
  struct place before;
  if (!place_of(c, root, window, &before)) {
    fputs("tamper: no such window\n", stderr);
    return 2;
  }

  if (action == 1) {
    xcb_window_t parent = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, parent, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, NULL);
    parent_of_window = parent;
  }
  if (action == 3) {
    /* Something to be lowered below; the program raises its window over it. */
    other = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, other, root, (int16_t)before.x, (int16_t)before.y,
                      (uint16_t)before.width, (uint16_t)before.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, other);
    xcb_flush(c);
  }
  if (action == 9) {
    /* Shown on the root first, where the program's stacking keeps it under. */
    intruder = own_window(c, screen, root, before);
    xcb_map_window(c, intruder);
    xcb_flush(c);
  }
  /* Until the window is settled: on top, in its place and opaque. */
  const double waited = now();
  while (covering(c, root, before, opacity, other) != window) {
    if (now() - waited > GIVE_UP_SECONDS) {
      puts("not settled to begin with");
      return 1;
    }
  }
  const double start = now();
  switch (action) {
    case 0:
      xcb_destroy_window(c, window);
      break;
    case 1:
      xcb_reparent_window(c, window, parent_of_window, 0, 0);
      break;
    case 2:
      xcb_unmap_window(c, window);
      break;
    case 3: {
      const uint32_t below = XCB_STACK_MODE_BELOW;
      xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
      break;
    }
    case 4: {
      const uint32_t size[] = {10, 10};
      xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
      break;
    }
    case 5: {
      const uint32_t at[] = {(uint32_t)(before.x + 300), (uint32_t)(before.y + 200)};
      xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
      break;
    }
    case 6: {
      const uint32_t zero = 0;
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, opacity, XCB_ATOM_CARDINAL, 32, 1, &zero);
      break;
    }
    case 7: {
      const xcb_rectangle_t pixel = {0, 0, 1, 1};
      xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, window, 0,
                           0, 1, &pixel);
      break;
    }
    case 8:
      intruder = own_window(c, screen, window, (struct place){0, 0, before.width, before.height});
      xcb_map_window(c, intruder);
      break;
    case 9:
      xcb_reparent_window(c, intruder, window, 0, 0);
      break;
  }
  xcb_grab_keyboard_cookie_t keyboard =
      xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_grab_pointer_cookie_t pointer = xcb_grab_pointer(
      c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  xcb_flush(c);
  print_grabs(c, keyboard, pointer);

  for (;;) {
    xcb_window_t cover = covering(c, root, before, opacity, other);
    /* A destroyed window cannot come back; a new one must take its place. */
    if (cover != XCB_NONE && (action != 0 || cover != window) && whole(c, cover, before) &&
        (intruder == XCB_NONE || intruder_gone(c, cover, intruder))) {
      printf("recovered %u %.3f\n", cover, 1000 * (now() - start));
      break;
    }
    if (now() - start > GIVE_UP_SECONDS) {
      puts("not recovered");
      xcb_disconnect(c);
      return 1;
    }
  }
  xcb_disconnect(c);
  return 0;
}
