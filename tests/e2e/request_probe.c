// SPDX-License-Identifier: GPL-3.0-or-later
/* Counts the requests that the other clients of the X server make, by
 * client and kind, through the RECORD extension: what a lock costs in
 * requests, seen from outside.
 *
 * Usage: request_probe
 * Prints "recording MASK" (the server's resource-id mask, which tells a
 * client's id base from any of its windows) once it records. Each line
 * "report" on standard input prints, for every client that made requests
 * since the last report, one line per kind, "BASE KIND COUNT" (BASE in
 * hex), then "end", and counting starts afresh. Ends at end of input.
 *
 * Kinds: the core request's name (ConfigureWindow, QueryTree, ...) or
 * EXTENSION.MINOR (MIT-SHM.3 is ShmPutImage), and beside them: "restack",
 * a ConfigureWindow that changes the stacking order; "tree-of-root", a
 * QueryTree of the root window, which tells the stacking order;
 * "shm-put-whole", a ShmPutImage of a whole image, and beside it
 * "shm-put-whole@WINDOW" (WINDOW in hex) for each drawable; "opacity-set",
 * "opacity-get" and "opacity-delete", a ChangeProperty, GetProperty or
 * DeleteProperty of _NET_WM_WINDOW_OPACITY.
 *
 * A line "storm COUNT WINDOW" makes a window of the probe's own on the root
 * and, while it holds the server (no other client is heard meanwhile),
 * moves it COUNT times to the top or the bottom of the stack, in turn, and
 * then makes a child of its own
 * inside WINDOW; it prints "stormed" once that child has been taken out of
 * WINDOW, as the guard does to every foreign child of a lock window, having
 * read every event before. The probe's own requests are never counted. */
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/record.h>
#include <xcb/xcb.h>

#include "probe_atom.h"

enum { CLIENTS = 128, EXTENSIONS = 128, MINORS = 64, DRAWABLES = 64 };
enum { RESTACK, TREE_OF_ROOT, SHM_PUT_WHOLE, OPACITY_SET, OPACITY_GET, OPACITY_DELETE, SPECIALS };
static const char *const special_names[SPECIALS] = {"restack",     "tree-of-root", "shm-put-whole",
                                                    "opacity-set", "opacity-get",  "opacity-delete"};

/* RECORD's categories of intercepted data. */
enum { FROM_CLIENT = 1, END_OF_DATA = 5 };

struct client {
  uint32_t base;
  unsigned core[128];
  unsigned ext[EXTENSIONS][MINORS];
  unsigned special[SPECIALS];
  struct {
    uint32_t drawable;
    unsigned count;
  } whole[DRAWABLES];
  /* What is left of a request that a reply did not hold whole. */
  uint32_t skip;
};

static struct client clients[CLIENTS];
static int client_count;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t marked = PTHREAD_COND_INITIALIZER;
static int marks_seen;
static uint32_t own_base;
static xcb_atom_t opacity;
static xcb_window_t root;
static uint8_t shm_major;
static char extension_names[EXTENSIONS][32];

static const char *const core_names[128] = {
    [1] = "CreateWindow",
    [2] = "ChangeWindowAttributes",
    [3] = "GetWindowAttributes",
    [4] = "DestroyWindow",
    [7] = "ReparentWindow",
    [8] = "MapWindow",
    [10] = "UnmapWindow",
    [12] = "ConfigureWindow",
    [14] = "GetGeometry",
    [15] = "QueryTree",
    [16] = "InternAtom",
    [18] = "ChangeProperty",
    [19] = "DeleteProperty",
    [20] = "GetProperty",
    [23] = "GetSelectionOwner",
    [25] = "SendEvent",
    [26] = "GrabPointer",
    [27] = "UngrabPointer",
    [31] = "GrabKeyboard",
    [32] = "UngrabKeyboard",
    [38] = "QueryPointer",
    [40] = "TranslateCoordinates",
    [42] = "SetInputFocus",
    [43] = "GetInputFocus",
    [53] = "CreatePixmap",
    [54] = "FreePixmap",
    [55] = "CreateGC",
    [56] = "ChangeGC",
    [60] = "FreeGC",
    [61] = "ClearArea",
    [62] = "CopyArea",
    [70] = "PolyFillRectangle",
    [72] = "PutImage",
    [73] = "GetImage",
    [127] = "NoOperation",
};

static struct client *client_of(uint32_t base) {
  for (int i = 0; i < client_count; ++i)
    if (clients[i].base == base) return &clients[i];
  if (client_count == CLIENTS) return NULL;
  struct client *found = &clients[client_count++];
  memset(found, 0, sizeof *found);
  found->base = base;
  return found;
}

static uint32_t word(const uint8_t *p, int swapped) {
  uint32_t v;
  memcpy(&v, p, 4);
  return swapped ? __builtin_bswap32(v) : v;
}

static uint16_t half(const uint8_t *p, int swapped) {
  uint16_t v;
  memcpy(&v, p, 2);
  return swapped ? __builtin_bswap16(v) : v;
}

static void count(struct client *client, const uint8_t *request, uint32_t size, int swapped) {
  const uint8_t opcode = request[0];
  if (opcode >= 128) {
    if (opcode - 128 < EXTENSIONS && request[1] < MINORS) ++client->ext[opcode - 128][request[1]];
    /* ShmPutImage: total width and height at 12, the part sent at 16. */
    if (opcode == shm_major && request[1] == 3 && size >= 24 && half(request + 16, swapped) == 0 &&
        half(request + 18, swapped) == 0 && half(request + 20, swapped) == half(request + 12, swapped) &&
        half(request + 22, swapped) == half(request + 14, swapped)) {
      ++client->special[SHM_PUT_WHOLE];
      const uint32_t drawable = word(request + 4, swapped);
      for (int i = 0; i < DRAWABLES; ++i)
        if (client->whole[i].drawable == drawable || client->whole[i].count == 0) {
          client->whole[i].drawable = drawable;
          ++client->whole[i].count;
          break;
        }
    }
    return;
  }
  ++client->core[opcode];
  if (opcode == 127 && client->base == own_base) {
    ++marks_seen;
    pthread_cond_broadcast(&marked);
  }
  /* QueryTree: the window at 4; ConfigureWindow: value-mask at 8; the
     property of Change-, Delete- and GetProperty at 8. */
  if (opcode == 15 && size >= 8 && word(request + 4, swapped) == root) ++client->special[TREE_OF_ROOT];
  if (size < 12) return;
  if (opcode == 12 && (half(request + 8, swapped) & XCB_CONFIG_WINDOW_STACK_MODE)) ++client->special[RESTACK];
  if (opacity != XCB_NONE && word(request + 8, swapped) == opacity) {
    if (opcode == 18) ++client->special[OPACITY_SET];
    if (opcode == 19) ++client->special[OPACITY_DELETE];
    if (opcode == 20) ++client->special[OPACITY_GET];
  }
}

static void take(const xcb_record_enable_context_reply_t *reply) {
  const uint8_t *data = xcb_record_enable_context_data(reply);
  const uint32_t length = (uint32_t)xcb_record_enable_context_data_length(reply);
  const int swapped = reply->client_swapped;
  pthread_mutex_lock(&lock);
  struct client *client = client_of(reply->xid_base);
  uint32_t at = 0;
  if (client) {
    at = client->skip < length ? client->skip : length;
    client->skip -= at;
  }
  while (client && at + 4 <= length) {
    const uint8_t *request = data + at;
    uint32_t size = (uint32_t)half(request + 2, swapped) * 4;
    if (size == 0) { /* BIG-REQUESTS: the length follows */
      if (at + 8 > length) break;
      size = word(request + 4, swapped) * 4;
    }
    if (size < 4) break;
    count(client, request, length - at < size ? length - at : size, swapped);
    if (size > length - at) {
      client->skip = size - (length - at);
      break;
    }
    at += size;
  }
  pthread_mutex_unlock(&lock);
}

struct reader {
  xcb_connection_t *d;
  xcb_record_context_t context;
};

static void *record(void *argument) {
  struct reader *r = argument;
  xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(r->d, r->context);
  for (;;) {
    xcb_record_enable_context_reply_t *reply = xcb_record_enable_context_reply(r->d, cookie, NULL);
    if (!reply) break;
    const int ended = reply->category == END_OF_DATA;
    if (reply->category == FROM_CLIENT) take(reply);
    free(reply);
    if (ended) break;
  }
  return NULL;
}

static void name_extensions(xcb_connection_t *c) {
  xcb_list_extensions_reply_t *list = xcb_list_extensions_reply(c, xcb_list_extensions(c), NULL);
  if (!list) return;
  for (xcb_str_iterator_t it = xcb_list_extensions_names_iterator(list); it.rem; xcb_str_next(&it)) {
    char name[32] = {0};
    const int size = xcb_str_name_length(it.data) < 31 ? xcb_str_name_length(it.data) : 31;
    memcpy(name, xcb_str_name(it.data), (size_t)size);
    xcb_query_extension_reply_t *ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, (uint16_t)size, name), NULL);
    /* One word in the report. */
    for (char *space = strchr(name, ' '); space; space = strchr(space, ' ')) *space = '_';
    if (ext && ext->present && ext->major_opcode >= 128)
      memcpy(extension_names[ext->major_opcode - 128], name, sizeof name);
    if (ext && ext->present && strcmp(name, "MIT-SHM") == 0) shm_major = ext->major_opcode;
    free(ext);
  }
  free(list);
}

/* The server passes on what it recorded only as it sends something to a
   client: a round trip makes it do so, until the mark has come. */
static void await_mark(xcb_connection_t *c, int wanted) {
  for (;;) {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    pthread_mutex_lock(&lock);
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += 20 * 1000 * 1000;
    if (until.tv_nsec >= 1000 * 1000 * 1000) {
      until.tv_nsec -= 1000 * 1000 * 1000;
      ++until.tv_sec;
    }
    if (marks_seen < wanted) pthread_cond_timedwait(&marked, &lock, &until);
    const int seen = marks_seen;
    pthread_mutex_unlock(&lock);
    if (seen >= wanted) return;
  }
}

static void report(xcb_connection_t *c) {
  /* Everything that the server did before this request has been recorded
     once the mark comes back through the recording. */
  pthread_mutex_lock(&lock);
  const int wanted = marks_seen + 1;
  pthread_mutex_unlock(&lock);
  xcb_no_operation(c);
  await_mark(c, wanted);
  pthread_mutex_lock(&lock);
  for (int i = 0; i < client_count; ++i) {
    const struct client *client = &clients[i];
    if (client->base == own_base) continue;
    for (int op = 1; op < 128; ++op)
      if (client->core[op]) {
        if (core_names[op])
          printf("%08x %s %u\n", client->base, core_names[op], client->core[op]);
        else
          printf("%08x core%d %u\n", client->base, op, client->core[op]);
      }
    for (int major = 0; major < EXTENSIONS; ++major)
      for (int minor = 0; minor < MINORS; ++minor)
        if (client->ext[major][minor])
          printf("%08x %s.%d %u\n", client->base,
                 extension_names[major][0] ? extension_names[major] : "extension", minor,
                 client->ext[major][minor]);
    for (int kind = 0; kind < SPECIALS; ++kind)
      if (client->special[kind])
        printf("%08x %s %u\n", client->base, special_names[kind], client->special[kind]);
    for (int d = 0; d < DRAWABLES && client->whole[d].count; ++d)
      printf("%08x shm-put-whole@%08x %u\n", client->base, client->whole[d].drawable, client->whole[d].count);
  }
  for (int i = 0; i < client_count; ++i) {
    const uint32_t skip = clients[i].skip;
    const uint32_t base = clients[i].base;
    memset(&clients[i], 0, sizeof clients[i]);
    clients[i].base = base;
    clients[i].skip = skip;
  }
  pthread_mutex_unlock(&lock);
  printf("end\n");
  fflush(stdout);
}

static int has_child(xcb_connection_t *c, xcb_window_t parent, xcb_window_t child) {
  xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), NULL);
  int found = 0;
  if (tree) {
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) found |= children[i] == child;
  }
  free(tree);
  return found;
}

static void storm(xcb_connection_t *c, int count, xcb_window_t window) {
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t override = 1;
  const xcb_window_t top = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, top, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_OVERRIDE_REDIRECT, &override);
  xcb_map_window(c, top);
  xcb_grab_server(c);
  /* Up and down in turn: a raise of what is on top already changes nothing
     and tells nobody. */
  for (int i = 0; i < count; ++i) {
    const uint32_t mode = i % 2 ? XCB_STACK_MODE_BELOW : XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, top, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
  }
  const xcb_window_t child = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, child, window, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, NULL);
  xcb_map_window(c, child);
  xcb_ungrab_server(c);
  xcb_flush(c);
  /* A hang guard, nothing measured. */
  const time_t give_up = time(NULL) + 20;
  while (has_child(c, window, child) && time(NULL) < give_up) {
    const struct timespec pause = {0, 2 * 1000 * 1000};
    nanosleep(&pause, NULL);
  }
  const int stormed = !has_child(c, window, child);
  xcb_destroy_window(c, child);
  xcb_destroy_window(c, top);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
  printf(stormed ? "stormed\n" : "not stormed\n");
  fflush(stdout);
}

int main(void) {
  xcb_connection_t *c = xcb_connect(NULL, NULL);
  xcb_connection_t *d = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c) || xcb_connection_has_error(d)) {
    fprintf(stderr, "request_probe: cannot connect\n");
    return 2;
  }
  const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_record_id);
  if (!ext || !ext->present) {
    fprintf(stderr, "request_probe: no RECORD extension\n");
    return 2;
  }
  opacity = atom(c, "_NET_WM_WINDOW_OPACITY");
  name_extensions(c);
  own_base = xcb_get_setup(c)->resource_id_base;
  root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

  struct reader r = {d, xcb_generate_id(c)};
  xcb_record_range_t range;
  memset(&range, 0, sizeof range);
  range.core_requests.first = 1;
  range.core_requests.last = 127;
  range.ext_requests.major.first = 128;
  range.ext_requests.major.last = 255;
  range.ext_requests.minor.first = 0;
  range.ext_requests.minor.last = 0xffff;
  xcb_record_client_spec_t all = XCB_RECORD_CS_ALL_CLIENTS;
  xcb_generic_error_t *error =
      xcb_request_check(c, xcb_record_create_context_checked(c, r.context, 0, 1, 1, &all, &range));
  if (error) {
    fprintf(stderr, "request_probe: RECORD refused a context (error %d)\n", error->error_code);
    return 2;
  }
  pthread_t reader;
  pthread_create(&reader, NULL, record, &r);
  /* Recording has begun once a mark of ours comes through it. */
  for (;;) {
    xcb_no_operation(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    pthread_mutex_lock(&lock);
    const int seen = marks_seen;
    pthread_mutex_unlock(&lock);
    if (seen) break;
  }
  printf("recording %08x\n", xcb_get_setup(c)->resource_id_mask);
  fflush(stdout);

  char line[64];
  int count = 0;
  unsigned window = 0;
  while (fgets(line, sizeof line, stdin)) {
    if (strncmp(line, "report", 6) == 0) report(c);
    if (sscanf(line, "storm %d %u", &count, &window) == 2) storm(c, count, window);
  }

  xcb_record_disable_context(c, r.context);
  xcb_flush(c);
  pthread_join(reader, NULL);
  xcb_record_free_context(c, r.context);
  xcb_disconnect(d);
  xcb_disconnect(c);
  return 0;
}
