// SPDX-License-Identifier: GPL-3.0-or-later
/* Another client that takes the keyboard and the pointer through a master
 * device pair of its own (XInput2), and tells what reaches it.
 *
 *   thief
 *
 * adds the master pair "thief", moves every slave device onto it that the
 * server lets it move (all but XTest's, which stay with their masters),
 * makes the thief pointer its own client pointer, so that its XTest input
 * goes through the thief pair as the real devices' would, and gives the
 * thief keyboard's focus to a window of its own. It prints "moved" and
 * then reads commands, one a line:
 *
 *   settle  waits until another client holds both thief masters and no
 *           slave but XTest's is off the core pair, trying to grab the
 *           masters itself and letting go at once; prints "settled", or
 *           after 10 seconds (a hang guard, nothing measured) "unsettled"
 *           and what is not yet so
 *   type    grabs the thief masters if it can, presses and releases a key
 *           and a button through XTest, and prints
 *           "got keyboard|- pointer|- keys N buttons M": the grabs it got
 *           and the presses that reached it since it began, as master
 *           device events (XInput2, on its window, the root or its grabs)
 *           or core events on its window
 *
 * At the end of its input it removes the thief pair, whose slaves go back
 * to the core pair. The events of slave devices, which any client can read
 * through XInput2 whoever holds the masters, are not counted.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#define GIVE_UP_SECONDS 10.0
#define KEY_A 38
#define VIRTUAL_CORE_POINTER 2

static xcb_connection_t *c;
static xcb_window_t root, own;
static uint8_t input_opcode;
static int keys, buttons;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void pause_a_little(void) {
  const struct timespec pause = {0, 10 * 1000 * 1000};
  nanosleep(&pause, NULL);
}

static void round_trip(void) { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); }

static void count_events(void) {
  xcb_generic_event_t *event;
  while ((event = xcb_poll_for_event(c))) {
    uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) ++keys;
    if (type == XCB_BUTTON_PRESS) ++buttons;
    if (type == XCB_GE_GENERIC && ((xcb_ge_generic_event_t *)event)->extension == input_opcode) {
      uint16_t kind = ((xcb_ge_generic_event_t *)event)->event_type;
      if (kind == XCB_INPUT_KEY_PRESS) ++keys;
      if (kind == XCB_INPUT_BUTTON_PRESS) ++buttons;
    }
    free(event);
  }
}

/* The id of the device of this name, or 0. */
static uint16_t device_named(const char *name) {
  xcb_input_xi_query_device_reply_t *r =
      xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), NULL);
  uint16_t found = 0;
  for (xcb_input_xi_device_info_iterator_t it = xcb_input_xi_query_device_infos_iterator(r); r && it.rem;
       xcb_input_xi_device_info_next(&it)) {
    size_t length = (size_t)xcb_input_xi_device_info_name_length(it.data);
    if (strlen(name) == length && memcmp(xcb_input_xi_device_info_name(it.data), name, length) == 0)
      found = it.data->deviceid;
  }
  free(r);
  return found;
}

static int xtest(uint16_t device) {
  const char *name = "XTEST Device";
  xcb_intern_atom_reply_t *atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, (uint16_t)strlen(name), name), NULL);
  xcb_input_xi_get_property_reply_t *p =
      atom ? xcb_input_xi_get_property_reply(
                 c, xcb_input_xi_get_property(c, device, 0, atom->atom, XCB_ATOM_ANY, 0, 1), NULL)
           : NULL;
  int yes = p && p->type != XCB_NONE;
  free(atom);
  free(p);
  return yes;
}

static void attach(uint16_t slave, uint16_t master) {
  xcb_input_attach_slave_t change = {XCB_INPUT_HIERARCHY_CHANGE_TYPE_ATTACH_SLAVE, sizeof change / 4, slave,
                                     master};
  xcb_input_xi_change_hierarchy(c, 1, (const xcb_input_hierarchy_change_t *)&change);
}

/* Moves the slaves onto the pair, or counts those off it, XTest's aside. */
static int slaves_off(uint16_t pointer, uint16_t keyboard, int move) {
  xcb_input_xi_query_device_reply_t *r =
      xcb_input_xi_query_device_reply(c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), NULL);
  int off = 0;
  for (xcb_input_xi_device_info_iterator_t it = xcb_input_xi_query_device_infos_iterator(r); r && it.rem;
       xcb_input_xi_device_info_next(&it)) {
    xcb_input_xi_device_info_t *d = it.data;
    uint16_t master = d->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER    ? pointer
                      : d->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD ? keyboard
                                                                        : 0;
    if (!master || xtest(d->deviceid)) continue;
    if (move)
      attach(d->deviceid, master);
    else if (d->attachment != master)
      ++off;
  }
  free(r);
  return off;
}

/* Answers whether the grab was had. */
static int grab(uint16_t device, uint32_t mask) {
  xcb_input_xi_grab_device_reply_t *r = xcb_input_xi_grab_device_reply(
      c,
      xcb_input_xi_grab_device(c, root, XCB_CURRENT_TIME, XCB_NONE, device, XCB_GRAB_MODE_ASYNC,
                               XCB_GRAB_MODE_ASYNC, 0, 1, &mask),
      NULL);
  int got = r && r->status == XCB_GRAB_STATUS_SUCCESS;
  free(r);
  return got;
}

static void select_masters(xcb_window_t window) {
  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask = {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
            XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS};
  xcb_input_xi_select_events(c, window, 1, &mask.head);
}

static const uint32_t key_mask = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS;
static const uint32_t button_mask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS;

int main(void) {
  c = xcb_connect(NULL, NULL);
  const xcb_query_extension_reply_t *input = xcb_get_extension_data(c, &xcb_input_id);
  if (xcb_connection_has_error(c) || !input || !input->present) {
    fputs("thief: no display with XInput\n", stderr);
    return 2;
  }
  input_opcode = input->major_opcode;
  free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), NULL));
  xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  root = screen->root;

  struct {
    xcb_input_add_master_t head;
    char name[8];
  } add = {{XCB_INPUT_HIERARCHY_CHANGE_TYPE_ADD_MASTER, sizeof add / 4, 5, 1, 1}, "thief"};
  xcb_input_xi_change_hierarchy(c, 1, (const xcb_input_hierarchy_change_t *)&add);
  round_trip();
  uint16_t pointer = device_named("thief pointer"), keyboard = device_named("thief keyboard");
  if (!pointer || !keyboard) {
    fputs("thief: the master pair was not made\n", stderr);
    return 2;
  }
  slaves_off(pointer, keyboard, 1);
  xcb_input_xi_set_client_pointer(c, XCB_NONE, pointer);

  own = xcb_generate_id(c);
  const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, own, root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c, own);
  select_masters(own);
  select_masters(root);
  xcb_input_xi_set_focus(c, own, XCB_CURRENT_TIME, keyboard);
  round_trip();
  puts("moved");
  fflush(stdout);

  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    count_events();
    if (strcmp(line, "settle\n") == 0) {
      const double start = now();
      int settled = 0, taken_pointer = 0, taken_keyboard = 0, off = 0;
      while (!settled && now() - start < GIVE_UP_SECONDS) {
        taken_pointer = grab(pointer, button_mask);
        taken_keyboard = grab(keyboard, key_mask);
        if (taken_pointer) xcb_input_xi_ungrab_device(c, XCB_CURRENT_TIME, pointer);
        if (taken_keyboard) xcb_input_xi_ungrab_device(c, XCB_CURRENT_TIME, keyboard);
        off = slaves_off(VIRTUAL_CORE_POINTER, device_named("Virtual core keyboard"), 0);
        settled = !taken_pointer && !taken_keyboard && off == 0;
        if (!settled) pause_a_little();
      }
      if (settled)
        puts("settled");
      else
        printf("unsettled: pointer %s, keyboard %s, %d slaves off the core pair\n",
               taken_pointer ? "free" : "held", taken_keyboard ? "free" : "held", off);
    } else if (strcmp(line, "type\n") == 0) {
      int got_pointer = grab(pointer, button_mask), got_keyboard = grab(keyboard, key_mask);
      xcb_test_fake_input(c, XCB_KEY_PRESS, KEY_A, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(c, XCB_KEY_RELEASE, KEY_A, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      round_trip();
      count_events();
      if (got_pointer) xcb_input_xi_ungrab_device(c, XCB_CURRENT_TIME, pointer);
      if (got_keyboard) xcb_input_xi_ungrab_device(c, XCB_CURRENT_TIME, keyboard);
      printf("got %s %s keys %d buttons %d\n", got_keyboard ? "keyboard" : "-", got_pointer ? "pointer" : "-",
             keys, buttons);
    } else {
      fprintf(stderr, "thief: unknown command %s", line);
      return 2;
    }
    fflush(stdout);
  }

  xcb_input_remove_master_t remove = {XCB_INPUT_HIERARCHY_CHANGE_TYPE_REMOVE_MASTER,
                                      sizeof remove / 4,
                                      pointer,
                                      XCB_INPUT_CHANGE_MODE_ATTACH,
                                      0,
                                      VIRTUAL_CORE_POINTER,
                                      device_named("Virtual core keyboard")};
  xcb_input_xi_change_hierarchy(c, 1, (const xcb_input_hierarchy_change_t *)&remove);
  round_trip();
  xcb_disconnect(c);
  return 0;
}
