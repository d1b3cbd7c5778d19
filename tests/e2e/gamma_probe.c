// SPDX-License-Identifier: GPL-3.0-or-later
/* The gamma ramps of the monitors, as another client sees them.
 *
 *   gamma_probe show      prints a line for each CRTC that drives a monitor:
 *                         its id, the size of its ramps, then the red, green
 *                         and blue ramps, in decimal
 *   gamma_probe uneven    gives each such CRTC ramps of its own that no
 *                         gamma or brightness of xrandr makes, so that only
 *                         the very ramps can give them back
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

static void uneven(xcb_connection_t *c, xcb_randr_crtc_t crtc, uint16_t size) {
  uint16_t *ramps = malloc(3u * size * sizeof *ramps);
  for (uint32_t i = 0; i < size; ++i) {
    const uint32_t linear = size > 1 ? i * 65535u / (size - 1u) : 65535u;
    ramps[i] = (uint16_t)(linear * 3u / 4u + 7u);                     /* red: lower, lifted a little */
    ramps[size + i] = (uint16_t)(linear ^ 0x0155u);                   /* green: its low bits flipped */
    ramps[2u * size + i] = (uint16_t)(65535u - linear / 2u - i % 3u); /* blue: falling */
  }
  xcb_randr_set_crtc_gamma(c, crtc, size, ramps, ramps + size, ramps + 2u * size);
  free(ramps);
}

int main(int argc, char **argv) {
  if (argc != 2 || (strcmp(argv[1], "show") != 0 && strcmp(argv[1], "uneven") != 0)) {
    fprintf(stderr, "usage: gamma_probe show|uneven\n");
    return 2;
  }
  xcb_connection_t *c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "gamma_probe: no display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_randr_get_screen_resources_current_reply_t *resources =
      xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root), NULL);
  if (!resources) {
    fprintf(stderr, "gamma_probe: no RandR\n");
    return 1;
  }
  const xcb_randr_crtc_t *crtcs = xcb_randr_get_screen_resources_current_crtcs(resources);
  const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources);
  for (int i = 0; i < count; ++i) {
    xcb_randr_get_crtc_info_reply_t *info = xcb_randr_get_crtc_info_reply(
        c, xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp), NULL);
    xcb_randr_get_crtc_gamma_reply_t *gamma =
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtcs[i]), NULL);
    if (info && info->mode != XCB_NONE && gamma && gamma->size > 0) {
      if (argv[1][0] == 'u') {
        uneven(c, crtcs[i], gamma->size);
      } else {
        printf("%u %u", crtcs[i], gamma->size);
        const uint16_t *ramps[] = {xcb_randr_get_crtc_gamma_red(gamma), xcb_randr_get_crtc_gamma_green(gamma),
                                   xcb_randr_get_crtc_gamma_blue(gamma)};
        for (int ramp = 0; ramp < 3; ++ramp)
          for (uint16_t j = 0; j < gamma->size; ++j) printf(" %u", ramps[ramp][j]);
        printf("\n");
      }
    }
    free(info);
    free(gamma);
  }
  free(resources);
  /* A round trip: every ramp set has reached the server when we end. */
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
  xcb_disconnect(c);
  return 0;
}
