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
 *   unlock GUARD_MS GAP_MS KEYSYM... -> free DT clear DT polls N
 *                                      (each key pressed and released, GAP_MS
 *                                      apart; the clock starts at the last)
 *   settle GUARD_MS                 -> settled DT | timeout
 *   reap                            -> reaped   (children that ended collected)
 *
 * DT is relative to the moment just before the request. "clear" means no
 * mapped override-redirect window overlaps any monitor any more.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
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

/* Looks at the mapped override-redirect children of the root that show
 * something: *covered is whether each monitor lies inside one of them,
 * *clear whether none of them overlaps any monitor. */
static void look(int *covered, int *clear) {
  *covered = 0;
  *clear = 1;
  xcb_query_tree_reply_t *tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, root), NULL);
  if (!tree) return;
  const int n = xcb_query_tree_children_length(tree);
  const xcb_window_t *children = xcb_query_tree_children(tree);
  xcb_get_window_attributes_cookie_t *attributes = malloc(sizeof *attributes * (n ? n : 1));
  xcb_get_geometry_cookie_t *geometries = malloc(sizeof *geometries * (n ? n : 1));
  for (int i = 0; i < n; i++) {
    attributes[i] = xcb_get_window_attributes(conn, children[i]);
    geometries[i] = xcb_get_geometry(conn, children[i]);
  }
  int inside[MAX_MONITORS] = {0};
  for (int i = 0; i < n; i++) {
    xcb_get_window_attributes_reply_t *a = xcb_get_window_attributes_reply(conn, attributes[i], NULL);
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(conn, geometries[i], NULL);
    /* An input-only window covers nothing. */
    if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect &&
        a->_class != XCB_WINDOW_CLASS_INPUT_ONLY) {
      const int x0 = g->x, y0 = g->y;
      const int x1 = x0 + g->width + 2 * g->border_width, y1 = y0 + g->height + 2 * g->border_width;
      for (int m = 0; m < monitor_count; m++) {
        const rect_t *r = &monitors[m];
        if (x0 <= r->x && y0 <= r->y && x1 >= r->x + r->w && y1 >= r->y + r->h) inside[m] = 1;
        if (x0 < r->x + r->w && x1 > r->x && y0 < r->y + r->h && y1 > r->y) *clear = 0;
      }
    }
    free(a);
    free(g);
  }
  free(attributes);
  free(geometries);
  free(tree);
  *covered = 1;
  for (int m = 0; m < monitor_count; m++) *covered &= inside[m];
}

/* Polls until covered and held (locking) or clear and free (unlocking);
 * first[0] and first[1] get the times each was first seen, or -1. */
static long watch(int locking, int64_t guard_ns, int64_t first[2]) {
  first[0] = first[1] = -1;
  const int64_t deadline = now_ns() + guard_ns;
  long polls = 0;
  for (;;) {
    int covered, clear;
    if (first[0] < 0) {
      look(&covered, &clear);
      if (locking ? covered : clear) first[0] = now_ns();
    }
    if (first[1] < 0 && keyboard_held() == locking) first[1] = now_ns();
    polls++;
    if ((first[0] >= 0 && first[1] >= 0) || now_ns() > deadline) return polls;
    pause_ns(poll_interval_ns);
  }
}

static void sync_server(void) { free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), NULL)); }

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
    answer("free %lld clear %lld polls %ld", since(first[1], t0), since(first[0], t0), polls);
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
