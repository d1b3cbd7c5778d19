// SPDX-License-Identifier: GPL-3.0-or-later
/* Tells from outside whether some client holds the keyboard or pointer grab.
 *
 *   grab_probe keyboard|pointer        prints "free" or "held", releases at once
 *   grab_probe hold keyboard|pointer   grabs (retrying), prints "holding",
 *                                      keeps the grab until stdin closes
 *   grab_probe key KEYCODE MODS        prints "free" or "held": whether another
 *                                      client has a passive grab of the key
 *                                      with exactly these modifiers on the root
 *   grab_probe hold key KEYCODE MODS   takes that passive grab, prints
 *                                      "holding" and keeps it until stdin
 *                                      closes, or prints "held"
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static int usage(void) {
  fputs(
      "usage: grab_probe [hold] keyboard|pointer\n"
      "       grab_probe [hold] key KEYCODE MODS\n",
      stderr);
  return 2;
}

static void wait_for_stdin_to_close(void) {
  char buffer[64];
  while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
  }
}

static void round_trip(xcb_connection_t *c) {
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
}

/* A number in [0, max], or -1. */
static long parse(const char *text, long max) {
  char *end;
  long value = strtol(text, &end, 0);
  return *text && !*end && value >= 0 && value <= max ? value : -1;
}

/* The server refuses a passive grab that another client already has. */
static int key_grab(xcb_connection_t *c, xcb_window_t root, int hold, long keycode, long mods) {
  xcb_generic_error_t *error =
      xcb_request_check(c, xcb_grab_key_checked(c, 1, root, (uint16_t)mods, (xcb_keycode_t)keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  if (error) {
    int code = error->error_code;
    free(error);
    if (code != XCB_ACCESS) {
      fprintf(stderr, "grab_probe: unexpected error %d\n", code);
      return 2;
    }
    puts("held");
    return 0;
  }
  if (hold) {
    puts("holding");
    fflush(stdout);
    wait_for_stdin_to_close();
  } else {
    puts("free");
  }
  xcb_ungrab_key(c, (xcb_keycode_t)keycode, root, (uint16_t)mods);
  round_trip(c);
  return 0;
}

/* Answers the grab status, or -1 when the request itself failed. */
static int try_grab(xcb_connection_t *c, xcb_window_t root, int keyboard) {
  xcb_generic_error_t *error = NULL;
  int status = -1;
  if (keyboard) {
    xcb_grab_keyboard_reply_t *r = xcb_grab_keyboard_reply(
        c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), &error);
    if (r) status = r->status;
    free(r);
  } else {
    xcb_grab_pointer_reply_t *r =
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               &error);
    if (r) status = r->status;
    free(r);
  }
  free(error);
  return status;
}

static void release(xcb_connection_t *c, int keyboard) {
  if (keyboard)
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  else
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  round_trip(c);
}

int main(int argc, char **argv) {
  int hold = argc >= 2 && strcmp(argv[1], "hold") == 0;
  if (argc < 2 + hold) return usage();
  const char *device = argv[1 + hold];
  int key = strcmp(device, "key") == 0;
  int keyboard = strcmp(device, "keyboard") == 0;
  if (argc != 2 + hold + 2 * key || (!key && !keyboard && strcmp(device, "pointer") != 0)) return usage();
  long keycode = key ? parse(argv[2 + hold], 255) : 0;
  long mods = key ? parse(argv[3 + hold], 0xFFFF) : 0;
  if (keycode < 0 || mods < 0) return usage();

  xcb_connection_t *c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fputs("grab_probe: cannot open the display\n", stderr);
    return 2;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  if (key) {
    int result = key_grab(c, root, hold, keycode, mods);
    xcb_disconnect(c);
    return result;
  }

  int status = try_grab(c, root, keyboard);
  if (hold) {
    /* The program under test may still hold it from a previous step. */
    const struct timespec pause = {0, 10 * 1000 * 1000};
    while (status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN) {
      nanosleep(&pause, NULL);
      status = try_grab(c, root, keyboard);
    }
  }
  int result = 0;
  if (status == XCB_GRAB_STATUS_SUCCESS) {
    if (hold) {
      puts("holding");
      fflush(stdout);
      wait_for_stdin_to_close();
    } else {
      puts("free");
    }
    release(c, keyboard);
  } else if (status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN) {
    puts("held");
  } else {
    fprintf(stderr, "grab_probe: unexpected grab status %d\n", status);
    result = 2;
  }
  xcb_disconnect(c);
  return result;
}
