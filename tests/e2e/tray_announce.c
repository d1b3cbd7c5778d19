// SPDX-License-Identifier: GPL-3.0-or-later
/* Announces a system tray on the first screen as a tray that starts does
 * (the MANAGER client message on the root, for the selection
 * _NET_SYSTEM_TRAY_S0), without owning that selection: a tray that went
 * as soon as it came. Returns once the X server has sent the message on.
 *
 *   tray_announce
 */
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

#include "probe_atom.h"

int main(void) {
  xcb_connection_t *c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) return 1;
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_client_message_event_t message;
  memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = root;
  message.type = atom(c, "MANAGER");
  message.data.data32[0] = XCB_CURRENT_TIME;
  message.data.data32[1] = atom(c, "_NET_SYSTEM_TRAY_S0");
  message.data.data32[2] = root;  // no window of its own: the tray is gone
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, (const char *)&message);
  // A round trip: the message has been sent on when the answer comes.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
  xcb_disconnect(c);
  return 0;
}
