// SPDX-License-Identifier: GPL-3.0-or-later
/* Watches a screen locker from outside, as another X client sees it: when
 * every monitor is covered by a mapped override-redirect window, when the
 * keyboard grab is held, and when both are given back. It can also send the
 * request itself (start a process, type keys through XTest), so that the
 * clock starts in the same process that observes the result.
 *
 * Commands on stdin, one per line; one answer line each on stdout. Times are
 * CLOCK_MONOTONIC nanoseconds; "-1" means not seen within the guard.
 *
 *   monitors                        -> monitors X,Y,W,H ...
 *   spawn LOG ARG...                -> pid P
 *   lock GUARD_MS spawn LOG ARG...  -> pid P covered DT held DT polls N
 *   lock GUARD_MS keys KEYSYM...    -> covered DT held DT polls N   (a hot
 *                                      key: all but the last held, the clock
 *                                      starts at the last one's press)
 *   lock GUARD_MS external          -> watching, then covered T held T polls N
 *                                      (absolute: the caller sends the request)
 *   lock GUARD_MS kill PID          -> covered DT held DT polls N   (PID is
 *                                      killed by SIGKILL; only windows made
 *                                      after it count as covering)
 *   unlock GUARD_MS GAP_MS KEYSYM... -> free DT clear DT polls N start T
 *                                      (each key pressed and released, GAP_MS
 *                                      apart; the clock starts at the last,
 *                                      pressed at T)
 *   settle GUARD_MS                 -> settled DT | timeout
 *   reap                            -> reaped   (children that ended collected)
 *   windows                         -> windows PID,X,Y,W,H ...   (each mapped
 *                                      override-redirect window that shows
 *                                      something, PID its _NET_WM_PID or 0)
 *
 * DT is relative to the moment just before the request. "clear" means no
 * mapped override-redirect window overlaps any monitor any more.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

extern char **environ;

enum { MAX_MONITORS = 16, MAX_WORDS = 64 };

typedef struct {
  int x, y, w, h;
} rect_t;

static xcb_connection_t *conn;
static xcb_window_t root;
static xcb_key_symbols_t *symbols;
static rect_t monitors[MAX_MONITORS];
static int monitor_count;
static long poll_interval_ns = 100 * 1000;

static int64_t now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static void pause_ns(long ns) {
  const struct timespec t = {ns / 1000000000, ns % 1000000000};
  nanosleep(&t, NULL);
}

static void answer(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void answer(const char *format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  putchar('\n');
  fflush(stdout);
}

static void read_monitors(void) {
  monitor_count = 0;
  xcb_randr_get_monitors_reply_t *r =
      xcb_randr_get_monitors_reply(conn, xcb_randr_get_monitors(conn, root, 1), NULL);
  if (r) {
    xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(r);
    for (; it.rem && monitor_count < MAX_MONITORS; xcb_randr_monitor_info_next(&it))
      monitors[monitor_count++] = (rect_t){it.data->x, it.data->y, it.data->width, it.data->height};
    free(r);
  }
  if (monitor_count == 0) { /* no RandR monitors: the whole screen is one */
    const xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    monitors[monitor_count++] = (rect_t){0, 0, s->width_in_pixels, s->height_in_pixels};
  }
}

/* Whether another client holds the keyboard. Grab and ungrab leave in one
 * write, so the server handles them back to back and the locker's own grab
 * is never refused because of the probe. */
static int keyboard_held(void) {
  xcb_grab_keyboard_cookie_t cookie =
      xcb_grab_keyboard(conn, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
  xcb_grab_keyboard_reply_t *r = xcb_grab_keyboard_reply(conn, cookie, NULL);
  int held = r && (r->status == XCB_GRAB_STATUS_ALREADY_GRABBED || r->status == XCB_GRAB_STATUS_FROZEN);
  free(r);
  return held;
}

/* The children of the root as the server's events tell of them, so that a
 * look costs no round trip and asks the server nothing while it works. */
typedef struct {
  xcb_window_t id;
  rect_t at; /* border included */
  int mapped, override_redirect;
  int input_only; /* -1 until the server's answer is read */
  xcb_get_window_attributes_cookie_t class_cookie;
  int old; /* there before a kill: its coverage does not count after it */
} tracked_t;

static tracked_t *tracked;
static int tracked_count, tracked_cap;

static tracked_t *find_tracked(xcb_window_t id) {
  for (int i = 0; i < tracked_count; i++)
    if (tracked[i].id == id) return &tracked[i];
  return NULL;
}

static tracked_t *add_tracked(xcb_window_t id) {
  tracked_t *t = find_tracked(id);
  if (t) return t;
  if (tracked_count == tracked_cap) {
    tracked_cap = tracked_cap ? 2 * tracked_cap : 64;
    tracked = realloc(tracked, sizeof *tracked * (size_t)tracked_cap);
  }
  t = &tracked[tracked_count++];
  *t = (tracked_t){.id = id, .input_only = -1, .class_cookie = xcb_get_window_attributes(conn, id)};
  return t;
}

static void remove_tracked(xcb_window_t id) {
  tracked_t *t = find_tracked(id);
  if (t) *t = tracked[--tracked_count];
}

static void set_place(tracked_t *t, int x, int y, int w, int h, int border) {
  t->at = (rect_t){x, y, w + 2 * border, h + 2 * border};
}

/* Reads a window that came to the root without a CreateNotify telling its
 * size (a reparent), or every child at the start. */
static void read_tracked(xcb_window_t id) {
  tracked_t *t = add_tracked(id);
  xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(conn, xcb_get_geometry(conn, id), NULL);
  xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(conn, t->class_cookie, NULL);
  if (!g || !a) {
    remove_tracked(id);
  } else {
    set_place(t, g->x, g->y, g->width, g->height, g->border_width);
    t->mapped = a->map_state != XCB_MAP_STATE_UNMAPPED;
    t->override_redirect = a->override_redirect;
    t->input_only = a->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
  }
  free(g);
  free(a);
}

static void handle_event(const xcb_generic_event_t *e) {
  switch (e->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const xcb_create_notify_event_t *c = (const void *)e;
      if (c->parent != root) break;
      tracked_t *t = add_tracked(c->window);
      set_place(t, c->x, c->y, c->width, c->height, c->border_width);
      t->override_redirect = c->override_redirect;
      break;
    }
    case XCB_DESTROY_NOTIFY:
      remove_tracked(((const xcb_destroy_notify_event_t *)e)->window);
      break;
    case XCB_MAP_NOTIFY: {
      const xcb_map_notify_event_t *m = (const void *)e;
      tracked_t *t = find_tracked(m->window);
      if (t) {
        t->mapped = 1;
        t->override_redirect = m->override_redirect;
      }
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      tracked_t *t = find_tracked(((const xcb_unmap_notify_event_t *)e)->window);
      if (t) t->mapped = 0;
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const xcb_configure_notify_event_t *c = (const void *)e;
      tracked_t *t = find_tracked(c->window);
      if (t) set_place(t, c->x, c->y, c->width, c->height, c->border_width);
      break;
    }
    case XCB_GRAVITY_NOTIFY: {
      const xcb_gravity_notify_event_t *g = (const void *)e;
      tracked_t *t = find_tracked(g->window);
      if (t) t->at.x = g->x, t->at.y = g->y;
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const xcb_reparent_notify_event_t *r = (const void *)e;
      if (r->parent == root)
        read_tracked(r->window);
      else
        remove_tracked(r->window);
      break;
    }
    default:
      break;
  }
}

static void drain_events(void) {
  xcb_generic_event_t *e;
  while ((e = xcb_poll_for_event(conn))) {
    handle_event(e);
    free(e);
  }
}

static void start_tracking(void) {
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
  xcb_query_tree_reply_t *tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, root), NULL);
  if (!tree) return;
  const xcb_window_t *children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); i++) read_tracked(children[i]);
  free(tree);
}

/* Looks at the mapped override-redirect children of the root that show
 * something: *covered is whether each monitor lies inside one of them that
 * is not old, *clear whether none of them overlaps any monitor. */
static void look(int *covered, int *clear) {
  drain_events();
  int inside[MAX_MONITORS] = {0};
  *clear = 1;
  for (int i = 0; i < tracked_count; i++) {
    tracked_t *t = &tracked[i];
    if (!t->mapped || !t->override_redirect) continue;
    if (t->input_only < 0) {
      xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(conn, t->class_cookie, NULL);
      t->input_only = a ? a->_class == XCB_WINDOW_CLASS_INPUT_ONLY : 1;
      free(a);
    }
    /* An input-only window covers nothing. */
    if (t->input_only) continue;
    const int x0 = t->at.x, y0 = t->at.y, x1 = x0 + t->at.w, y1 = y0 + t->at.h;
    for (int m = 0; m < monitor_count; m++) {
      const rect_t *r = &monitors[m];
      if (!t->old && x0 <= r->x && y0 <= r->y && x1 >= r->x + r->w && y1 >= r->y + r->h) inside[m] = 1;
      if (x0 < r->x + r->w && x1 > r->x && y0 < r->y + r->h && y1 > r->y) *clear = 0;
    }
  }
  *covered = 1;
  for (int m = 0; m < monitor_count; m++) *covered &= inside[m];
}

/* The _NET_WM_PID of a window, which tells whose it is; 0 if unset. */
static unsigned window_pid(xcb_window_t id) {
  static xcb_atom_t atom;
  if (!atom) {
    static const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t *a =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof name - 1, name), NULL);
    atom = a ? a->atom : XCB_ATOM_NONE;
    free(a);
  }
  xcb_get_property_reply_t *p =
      xcb_get_property_reply(conn, xcb_get_property(conn, 0, id, atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
  const unsigned pid =
      p && xcb_get_property_value_length(p) == 4 ? *(uint32_t *)xcb_get_property_value(p) : 0;
  free(p);
  return pid;
}

static void list_windows(void) {
  int covered, clear;
  look(&covered, &clear); /* the events read and every window's class known */
  char line[8192] = "windows";
  for (int i = 0; i < tracked_count; i++) {
    const tracked_t *t = &tracked[i];
    if (!t->mapped || !t->override_redirect || t->input_only) continue;
    snprintf(line + strlen(line), sizeof line - strlen(line), " %u,%d,%d,%d,%d", window_pid(t->id), t->at.x,
             t->at.y, t->at.w, t->at.h);
  }
  answer("%s", line);
}

static void sync_server(void) { free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL)); }

/* Polls until covered and held (locking) or clear and free (unlocking);
 * first[0] and first[1] get the times each was first seen, or -1. The
 * windows are seen from events, which the server sends before it paints
 * what a map exposes: a round trip after them waits for that paint. */
static long watch(int locking, int64_t guard_ns, int64_t first[2]) {
  first[0] = first[1] = -1;
  const int64_t deadline = now_ns() + guard_ns;
  long polls = 0;
  for (;;) {
    int covered, clear;
    if (first[0] < 0) {
      look(&covered, &clear);
      if (locking ? covered : clear) {
        sync_server();
        first[0] = now_ns();
      }
    }
    if (first[1] < 0 && keyboard_held() == locking) first[1] = now_ns();
    polls++;
    if ((first[0] >= 0 && first[1] >= 0) || now_ns() > deadline) return polls;
    pause_ns(poll_interval_ns);
  }
}

static int keycode_of(const char *word) {
  const xcb_keysym_t sym = (xcb_keysym_t)strtoul(word, NULL, 0);
  xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, sym);
  const int code = codes ? codes[0] : 0;
  free(codes);
  return code;
}

static void fake(int type, int code) {
  xcb_test_fake_input(conn, (uint8_t)type, (uint8_t)code, XCB_CURRENT_TIME, root, 0, 0, 0);
}

static int keycodes(char **words, int n, int *codes) {
  for (int i = 0; i < n; i++)
    if (!(codes[i] = keycode_of(words[i]))) return 0;
  return n > 0;
}

/* Answers the child's pid, or -1 with errno set. */
static pid_t spawn(const char *log, char **argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log, O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  /* Its own process group, so that the caller can stop it with its helpers. */
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
  if (error) {
    pid = -1;
    errno = error;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

static void reap(void) {
  while (waitpid(-1, NULL, WNOHANG) > 0) {
  }
}

static long long since(int64_t t, int64_t t0) { return t < 0 ? -1 : (long long)(t - t0); }

static void command(char **w, int n) {
  int64_t first[2];
  int codes[MAX_WORDS];
  if (n == 1 && strcmp(w[0], "monitors") == 0) {
    read_monitors();
    char line[MAX_MONITORS * 48] = "monitors";
    for (int m = 0; m < monitor_count; m++)
      snprintf(line + strlen(line), sizeof line - strlen(line), " %d,%d,%d,%d", monitors[m].x, monitors[m].y,
               monitors[m].w, monitors[m].h);
    answer("%s", line);
  } else if (n >= 3 && strcmp(w[0], "spawn") == 0) {
    answer("pid %d", (int)spawn(w[1], w + 2));
  } else if (n >= 3 && strcmp(w[0], "lock") == 0) {
    const int64_t guard = strtoll(w[1], NULL, 10) * 1000000;
    if (n >= 5 && strcmp(w[2], "spawn") == 0) {
      const int64_t t0 = now_ns();
      const pid_t pid = spawn(w[3], w + 4);
      if (pid < 0) {
        answer("error cannot start %s: %s", w[4], strerror(errno));
        return;
      }
      const long polls = watch(1, guard, first);
      answer("pid %d covered %lld held %lld polls %ld", (int)pid, since(first[0], t0), since(first[1], t0),
             polls);
    } else if (n >= 4 && strcmp(w[2], "keys") == 0) {
      const int k = n - 3;
      if (!keycodes(w + 3, k, codes)) {
        answer("error unknown key");
        return;
      }
      for (int i = 0; i < k - 1; i++) fake(XCB_KEY_PRESS, codes[i]);
      sync_server();
      const int64_t t0 = now_ns();
      fake(XCB_KEY_PRESS, codes[k - 1]);
      for (int i = k - 1; i >= 0; i--) fake(XCB_KEY_RELEASE, codes[i]);
      xcb_flush(conn);
      const long polls = watch(1, guard, first);
      answer("covered %lld held %lld polls %ld", since(first[0], t0), since(first[1], t0), polls);
    } else if (n == 3 && strcmp(w[2], "external") == 0) {
      answer("watching");
      const long polls = watch(1, guard, first);
      answer("covered %lld held %lld polls %ld", (long long)first[0], (long long)first[1], polls);
    } else if (n == 4 && strcmp(w[2], "kill") == 0) {
      drain_events();
      for (int i = 0; i < tracked_count; i++) tracked[i].old = 1;
      const int64_t t0 = now_ns();
      if (kill((pid_t)strtol(w[3], NULL, 10), SIGKILL) != 0) {
        answer("error cannot kill %s: %s", w[3], strerror(errno));
        return;
      }
      const long polls = watch(1, guard, first);
      for (int i = 0; i < tracked_count; i++) tracked[i].old = 0;
      answer("covered %lld held %lld polls %ld", since(first[0], t0), since(first[1], t0), polls);
    } else {
      answer("error bad lock command");
    }
  } else if (n >= 4 && strcmp(w[0], "unlock") == 0) {
    const int64_t guard = strtoll(w[1], NULL, 10) * 1000000;
    const long gap = strtol(w[2], NULL, 10) * 1000000;
    const int k = n - 3;
    if (!keycodes(w + 3, k, codes)) {
      answer("error unknown key");
      return;
    }
    for (int i = 0; i < k - 1; i++) {
      fake(XCB_KEY_PRESS, codes[i]);
      fake(XCB_KEY_RELEASE, codes[i]);
      sync_server();
      pause_ns(gap);
    }
    const int64_t t0 = now_ns();
    fake(XCB_KEY_PRESS, codes[k - 1]);
    fake(XCB_KEY_RELEASE, codes[k - 1]);
    xcb_flush(conn);
    const long polls = watch(0, guard, first);
    answer("free %lld clear %lld polls %ld start %lld", since(first[1], t0), since(first[0], t0), polls,
           (long long)t0);
  } else if (n == 1 && strcmp(w[0], "windows") == 0) {
    list_windows();
  } else if (n == 1 && strcmp(w[0], "reap") == 0) {
    reap();
    answer("reaped");
  } else if (n == 2 && strcmp(w[0], "settle") == 0) {
    const int64_t t0 = now_ns();
    reap();
    watch(0, strtoll(w[1], NULL, 10) * 1000000, first);
    reap();
    if (first[0] < 0 || first[1] < 0)
      answer("timeout");
    else
      answer("settled %lld", (long long)((first[0] > first[1] ? first[0] : first[1]) - t0));
  } else {
    answer("error unknown command");
  }
}

int main(int argc, char **argv) {
  for (int i = 1; i + 1 < argc; i += 2)
    if (strcmp(argv[i], "--interval-us") == 0) poll_interval_ns = strtol(argv[i + 1], NULL, 10) * 1000;
  conn = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(conn)) {
    fputs("probe: cannot open the display\n", stderr);
    return 2;
  }
  root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
  symbols = xcb_key_symbols_alloc(conn);
  read_monitors();
  start_tracking();

  char line[4096];
  while (fgets(line, sizeof line, stdin)) {
    char *words[MAX_WORDS];
    int n = 0;
    for (char *save = NULL, *word = strtok_r(line, " \t\n", &save); word && n < MAX_WORDS - 1;
         word = strtok_r(NULL, " \t\n", &save))
      words[n++] = word;
    words[n] = NULL;
    if (n == 0) continue;
    if (strcmp(words[0], "quit") == 0) break;
    command(words, n);
    reap();
  }
  xcb_key_symbols_free(symbols);
  xcb_disconnect(conn);
  return 0;
}
