// SPDX-License-Identifier: GPL-3.0-or-later
/* The least a lock can cost the X server: a resident client that, told to
 * lock, grabs the keyboard and maps one override-redirect window per
 * monitor with a background pixel (the server paints it, no client
 * drawing), and that unlocks on the Nth key press it receives. It draws
 * nothing and reads no password.
 *
 *   stdin "lock\n"  -> the grab asked for until given (or "error ..." after
 *                      GUARD_MS), then the windows made and mapped in one
 *                      write; "locked T" on stdout
 *   N key presses   -> the grab let go, then the windows destroyed;
 *                      "unlocked T" on stdout
 *
 * T is the CLOCK_MONOTONIC nanosecond at which the server's reply told that
 * the keyboard was held or free. An outside observer cannot see it sooner
 * than the server has painted what the same write maps or uncovers.
 *
 * Usage: bench_floor KEYS GUARD_MS
 */
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

enum { MAX_MONITORS = 16 };

static xcb_connection_t *conn;
static xcb_screen_t *screen;
static xcb_window_t windows[MAX_MONITORS];
static int window_count;

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static void say(const char *line) {
  puts(line);
  fflush(stdout);
}

static void say_at(const char *word, int64_t t) {
  printf("%s %lld\n", word, (long long)t);
  fflush(stdout);
}

/* The monitors are read at each lock, as a locker that follows them would. */
static void make_windows(void) {
  xcb_randr_get_monitors_reply_t *r =
      xcb_randr_get_monitors_reply(conn, xcb_randr_get_monitors(conn, screen->root, 1), NULL);
  xcb_rectangle_t rects[MAX_MONITORS];
  int count = 0;
  if (r) {
    xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(r);
    for (; it.rem && count < MAX_MONITORS; xcb_randr_monitor_info_next(&it))
      rects[count++] = (xcb_rectangle_t){it.data->x, it.data->y, it.data->width, it.data->height};
    free(r);
  }
  if (count == 0) rects[count++] = (xcb_rectangle_t){0, 0, screen->width_in_pixels, screen->height_in_pixels};
  const uint32_t values[] = {screen->black_pixel, 1};
  for (int i = 0; i < count; i++) {
    windows[i] = xcb_generate_id(conn);
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, windows[i], screen->root, rects[i].x, rects[i].y,
                      rects[i].width, rects[i].height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  }
  window_count = count;
}

/* On the root, so that it needs no mapped window and goes out before the
 * maps; a keyboard grab reports every key to its client. */
static xcb_grab_keyboard_cookie_t grab(void) {
  return xcb_grab_keyboard(conn, 0, screen->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
}

static int granted(xcb_grab_keyboard_cookie_t cookie) {
  xcb_grab_keyboard_reply_t *g = xcb_grab_keyboard_reply(conn, cookie, NULL);
  const int ok = g && g->status == XCB_GRAB_STATUS_SUCCESS;
  free(g);
  return ok;
}

static void sync_server(void) { free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL)); }

/* The keyboard first, given before anything is painted; then the maps,
 * whose painting is the server's. */
static void lock(int64_t guard_ns) {
  make_windows();
  const int64_t deadline = now_ns() + guard_ns;
  while (!granted(grab())) {
    if (now_ns() > deadline) {
      say("error the keyboard grab was refused");
      return;
    }
    const struct timespec pause = {0, 1000 * 1000};
    nanosleep(&pause, NULL);
  }
  const int64_t held = now_ns();
  for (int i = 0; i < window_count; i++) xcb_map_window(conn, windows[i]);
  xcb_flush(conn);
  say_at("locked", held);
}

/* The keyboard first again: the windows go only once the server has let it
 * go, so that repainting what they covered does not delay it. */
static void unlock(void) {
  xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
  sync_server();
  const int64_t free_at = now_ns();
  for (int i = 0; i < window_count; i++) xcb_destroy_window(conn, windows[i]);
  window_count = 0;
  xcb_flush(conn);
  say_at("unlocked", free_at);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fputs("usage: bench_floor KEYS GUARD_MS\n", stderr);
    return 2;
  }
  const int keys = atoi(argv[1]);
  const int64_t guard_ns = strtoll(argv[2], NULL, 10) * 1000000;
  conn = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(conn)) {
    fputs("floor: cannot open the display\n", stderr);
    return 2;
  }
  screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
  int pressed = 0;
  struct pollfd fds[2] = {{.fd = 0, .events = POLLIN},
                          {.fd = xcb_get_file_descriptor(conn), .events = POLLIN}};
  char line[64];
  for (;;) {
    xcb_generic_event_t *e;
    while ((e = xcb_poll_for_event(conn))) {
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS && window_count && ++pressed == keys) unlock();
      free(e);
    }
    if (xcb_connection_has_error(conn)) return 1;
    if (poll(fds, 2, -1) < 0) return 1;
    if (fds[0].revents) {
      if (!fgets(line, sizeof line, stdin)) break;
      if (strcmp(line, "lock\n") == 0 && !window_count) {
        pressed = 0;
        lock(guard_ns);
      }
    }
  }
  xcb_disconnect(conn);
  return 0;
}
