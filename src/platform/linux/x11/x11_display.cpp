// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/x11_display.h"

#include <xcb/randr.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sg {

namespace {

// Sends X requests over the connection that Qt already holds and turns the replies into plain
// values. The methods fetch that connection themselves, and do nothing or give an empty answer
// while there is none. Queries block until the server replies, while changes are only queued: some
// methods flush them at once, others leave that to a later flush. The requests share one
// connection, so the server handles them in the order of the calls. Apart from a few looked-up
// numbers held in static variables, no state is kept here.
template <typename Reply>
struct Freed {
  Reply* reply;
  // xcb allocates replies with malloc and leaves them to the caller. A failed request yields null,
  // which free accepts, so early returns need no cleanup.
  ~Freed() { std::free(reply); }
};

// Clamping comes first, so that 1.2 gives 255 and cannot spill into the neighbouring channel of a
// pixel; 0.5 gives 127.5, rounded to 128.
uint32_t channel(double value) { return uint32_t(std::lround(std::clamp(value, 0.0, 1.0) * 255)); }

}  // namespace

xcb_connection_t* X11Display::connection() {
  // qGuiApp is null before the application exists, and the interface is null when Qt runs on a
  // platform other than X11.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

void X11Display::listenToRoot(uint32_t mask) {
  xcb_connection_t* c = connection();
  const xcb_window_t window = root();
  if (!c || window == XCB_NONE) return;
  Freed<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)};
  // Setting an event mask replaces the whole mask this client has on the window, so the bits
  // already chosen are read first and joined with the new ones. Writing the new ones alone would
  // make Qt deaf to the root.
  const uint32_t wanted = (attributes.reply ? attributes.reply->your_event_mask : 0) | mask;
  xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &wanted);
  xcb_flush(c);
}

xcb_atom_t X11Display::atom(const char* name) {
  xcb_connection_t* c = connection();
  if (!c) return XCB_NONE;
  // The 0 lets the server create an atom that does not exist yet, so XCB_NONE means a failed
  // request and not an unknown name.
  Freed<xcb_intern_atom_reply_t> reply{
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr)};
  return reply.reply ? reply.reply->atom : XCB_NONE;
}

std::optional<std::uint32_t> X11Display::rootNumber(xcb_atom_t name) {
  xcb_connection_t* c = connection();
  if (!c || name == XCB_NONE) return std::nullopt;
  Freed<xcb_get_property_reply_t> reply{
      xcb_get_property_reply(c, xcb_get_property(c, 0, root(), name, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
  // A property that is not set comes back with format 0 and no data, and so reads as no number.
  // The request asks for one 32-bit unit, so of a longer list only the first number is taken.
  if (!reply.reply || reply.reply->format != 32 || xcb_get_property_value_length(reply.reply) != 4)
    return std::nullopt;
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
}

void X11Display::setRootNumber(xcb_atom_t name, std::uint32_t value) {
  xcb_connection_t* c = connection();
  if (!c || name == XCB_NONE) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root(), name, XCB_ATOM_CARDINAL, 32, 1, &value);
  xcb_flush(c);
}

void X11Display::deleteRootProperty(xcb_atom_t name) {
  xcb_connection_t* c = connection();
  if (!c || name == XCB_NONE) return;
  xcb_delete_property(c, root(), name);
  xcb_flush(c);
}

bool X11Display::compositing() { return compositingAnswer(askCompositing()); }

unsigned X11Display::askCompositing() {
  xcb_connection_t* c = connection();
  // An atom keeps its number as long as the server runs, so it is looked up once; after a failed
  // lookup the next call tries again. By convention a compositing manager owns the selection
  // _NET_WM_CM_Sn of screen n.
  static xcb_atom_t selection = XCB_NONE;
  if (selection == XCB_NONE) selection = atom("_NET_WM_CM_S0");
  if (!c || selection == XCB_NONE) return 0;
  // Only the sequence number of the request is kept, from which compositingAnswer() rebuilds the
  // cookie. Nothing waits here.
  return xcb_get_selection_owner(c, selection).sequence;
}

bool X11Display::compositingAnswer(unsigned question) {
  xcb_connection_t* c = connection();
  if (!c || question == 0) return false;
  // Blocks if the reply is not there yet. xcb hands out a reply once, so each question can be read
  // a single time.
  Freed<xcb_get_selection_owner_reply_t> reply{
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner_cookie_t{question}, nullptr)};
  return reply.reply && reply.reply->owner != XCB_NONE;
}

bool X11Display::isKeymapChange(const xcb_generic_event_t* event) {
  // The top bit marks events that a client sent with SendEvent; without the mask those would match
  // no type.
  const std::uint8_t type = event->response_type & 0x7F;
  if (type == XCB_MAPPING_NOTIFY) return true;
  // Qt turns XKB on for its connection; pad0 holds the kind of XKB event,
  // of which NewKeyboardNotify is 0 and MapNotify 1.
  static const std::uint8_t xkbFirstEvent = [] {
    const char name[] = "XKEYBOARD";
    xcb_connection_t* c = connection();
    Freed<xcb_query_extension_reply_t> xkb{
        c ? xcb_query_extension_reply(c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr) : nullptr};
    return xkb.reply && xkb.reply->present ? xkb.reply->first_event : std::uint8_t(0);
  }();
  // XKB sends its events of all kinds under one number, so the type alone would also match changes
  // of state such as a pressed modifier.
  return xkbFirstEvent && type == xkbFirstEvent && event->pad0 <= 1;
}

xcb_window_t X11Display::root() {
  xcb_connection_t* c = connection();
  if (!c) return XCB_NONE;
  // Takes the first screen of the setup data, which xcb received as it connected, so this costs no
  // round trip.
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

bool X11Display::grabKeyboard() {
  xcb_connection_t* c = connection();
  if (!c) return false;
  // The 0 for owner_events has keys reported to the root even when one of our own windows would
  // get them. The asynchronous modes keep events flowing instead of freezing the devices.
  auto cookie = xcb_grab_keyboard(c, 0, root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  Freed<xcb_grab_keyboard_reply_t> reply{xcb_grab_keyboard_reply(c, cookie, nullptr)};
  // The request can succeed while the grab does not, for instance when another client holds one,
  // so the status decides.
  return reply.reply && reply.reply->status == XCB_GRAB_STATUS_SUCCESS;
}

bool X11Display::grabPointer() {
  xcb_connection_t* c = connection();
  if (!c) return false;
  // A pointer grab reports just the kinds of event in its mask, while a keyboard grab takes none.
  const uint16_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                        XCB_EVENT_MASK_LEAVE_WINDOW;
  auto cookie = xcb_grab_pointer(c, 0, root(), mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                 XCB_NONE, XCB_CURRENT_TIME);
  Freed<xcb_grab_pointer_reply_t> reply{xcb_grab_pointer_reply(c, cookie, nullptr)};
  return reply.reply && reply.reply->status == XCB_GRAB_STATUS_SUCCESS;
}

void X11Display::ungrabKeyboard() {
  if (xcb_connection_t* c = connection()) {
    xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    // No reply is awaited that would push the request out, so without the flush the grab would
    // last until the next write.
    xcb_flush(c);
  }
}

void X11Display::ungrabPointer() {
  if (xcb_connection_t* c = connection()) {
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
  }
}

void X11Display::setBackgroundPixel(xcb_window_t window, Color color) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  // Our windows use the default true-colour visual.
  const uint32_t pixel = (channel(color.red) << 16) | (channel(color.green) << 8) | channel(color.blue);
  xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &pixel);
}

void X11Display::raise(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  // Without a sibling, this mode puts the window on top of all its siblings. The request stays
  // queued until something flushes.
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
}

void X11Display::stackBelow(xcb_window_t window, xcb_window_t sibling) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE || sibling == XCB_NONE) return;
  // The values must stand in the order of their mask bits, the sibling before the mode. Both
  // windows need the same parent, or the server refuses the request.
  const uint32_t values[] = {sibling, XCB_STACK_MODE_BELOW};
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
}

void X11Display::map(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  xcb_map_window(c, window);
  xcb_flush(c);
}

void X11Display::mapQueued(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  xcb_map_window(c, window);
}

void X11Display::unmap(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  xcb_unmap_window(c, window);
  xcb_flush(c);
}

std::optional<QRect> X11Display::geometry(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return std::nullopt;
  Freed<xcb_get_geometry_reply_t> reply{xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)};
  if (!reply.reply) return std::nullopt;
  return QRect(reply.reply->x, reply.reply->y, reply.reply->width, reply.reply->height);
}

void X11Display::configure(xcb_window_t window, QRect at) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  // X refuses a width or height of 0, and with it the move, so both are at least 1. Negative
  // positions keep their bits through the cast and the server reads them as signed.
  const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(std::max(1, at.width())),
                             uint32_t(std::max(1, at.height()))};
  xcb_configure_window(
      c, window,
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(c);
}

void X11Display::reparentToRoot(xcb_window_t window, QPoint at) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  // The server unmaps a mapped window before it moves it to the new parent and maps it again
  // after, so notices of both may follow.
  xcb_reparent_window(c, window, root(), int16_t(at.x()), int16_t(at.y()));
  xcb_flush(c);
}

std::vector<xcb_window_t> X11Display::stackingOrder() {
  xcb_connection_t* c = connection();
  if (!c) return {};
  Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, root()), nullptr)};
  if (!tree.reply) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.reply);
  // The children lie inside the reply, so they are copied before it is freed.
  return {children, children + xcb_query_tree_children_length(tree.reply)};
}

QRect X11Display::rootGeometry() {
  xcb_connection_t* c = connection();
  if (!c) return {};
  Freed<xcb_get_geometry_reply_t> reply{xcb_get_geometry_reply(c, xcb_get_geometry(c, root()), nullptr)};
  if (!reply.reply) return {};
  return QRect(0, 0, reply.reply->width, reply.reply->height);
}

std::vector<X11Display::Monitor> X11Display::monitors() {
  xcb_connection_t* c = connection();
  if (!c) return {};
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
  if (!randr || !randr->present) return {};
  Freed<xcb_randr_get_monitors_reply_t> reply{
      xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root(), 1), nullptr)};
  if (!reply.reply) return {};
  std::vector<Monitor> found;
  // Runs parallel to found: entry i holds the question for the name of monitor i. All questions go
  // out before the first answer is read, which costs about one round trip instead of one for each
  // monitor.
  std::vector<std::optional<xcb_get_atom_name_cookie_t>> names;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.reply); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    // Skipped before either list grows, so that their indexes stay in step.
    if (it.data->width == 0 || it.data->height == 0) continue;
    found.push_back({{}, QRect(it.data->x, it.data->y, it.data->width, it.data->height)});
    names.push_back(it.data->name == XCB_NONE ? std::nullopt
                                              : std::optional(xcb_get_atom_name(c, it.data->name)));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i]) continue;
    xcb_generic_error_t* error = nullptr;
    Freed<xcb_get_atom_name_reply_t> name{xcb_get_atom_name_reply(c, *names[i], &error)};
    std::free(error);
    // The name has no terminating zero, hence the explicit length. A monitor whose name cannot be
    // read stays in the list with an empty one.
    if (name.reply)
      found[i].name.assign(xcb_get_atom_name_name(name.reply),
                           std::size_t(xcb_get_atom_name_name_length(name.reply)));
  }
  return found;
}

xcb_atom_t X11Display::opacityAtom() {
  static xcb_atom_t opacity = XCB_NONE;
  if (opacity == XCB_NONE) opacity = atom("_NET_WM_WINDOW_OPACITY");
  return opacity;
}

std::optional<double> X11Display::opacity(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return std::nullopt;
  Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, opacityAtom(), XCB_ATOM_CARDINAL, 0, 1), nullptr)};
  if (!reply.reply || reply.reply->format != 32 || xcb_get_property_value_length(reply.reply) < 4)
    return std::nullopt;
  uint32_t value = 0;
  std::memcpy(&value, xcb_get_property_value(reply.reply), sizeof value);
  // The whole 32-bit range stands for 0 to 1, so 0xFFFFFFFF is opaque and 0x80000000 about half.
  return double(value) / double(0xFFFFFFFFu);
}

void X11Display::setOpacity(xcb_window_t window, double opacity) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  // As Qt writes it.
  const auto value = uint32_t(std::llround(std::clamp(opacity, 0.0, 1.0) * double(0xFFFFFFFFu)));
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, opacityAtom(), XCB_ATOM_CARDINAL, 32, 1, &value);
  xcb_flush(c);
}

void X11Display::sendFocusIn(xcb_window_t window) {
  xcb_connection_t* c = connection();
  if (!c || window == XCB_NONE) return;
  // xcb_send_event reads 32 bytes whatever the event, and the focus event's struct is shorter, so
  // it is copied into a zeroed buffer of full size.
  char buffer[32] = {};
  xcb_focus_in_event_t event{};
  event.response_type = XCB_FOCUS_IN;
  event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
  event.event = window;
  event.mode = XCB_NOTIFY_MODE_NORMAL;
  std::memcpy(buffer, &event, sizeof event);
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_FOCUS_CHANGE, buffer);
  xcb_flush(c);
}

QPointF X11Display::pointerPosition() {
  xcb_connection_t* c = connection();
  if (!c) return {};
  Freed<xcb_query_pointer_reply_t> reply{xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr)};
  // Without a reply the answer is the origin, which looks the same as a pointer in the top left
  // corner.
  if (!reply.reply) return {};
  return QPointF(reply.reply->root_x, reply.reply->root_y);
}

void X11Display::fakeMotion(QPointF at) {
  xcb_connection_t* c = connection();
  if (!c) return;
  // The detail of 0 makes the position absolute rather than relative. It is rounded to whole
  // pixels, and the request waits for a flush.
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(std::lround(at.x())),
                      int16_t(std::lround(at.y())), 0);
}

void X11Display::fakeButton(bool press) {
  xcb_connection_t* c = connection();
  if (!c) return;
  // The 1 is the first button, usually the left one. It acts wherever the pointer is, so a
  // fakeMotion() to the target has to come before it.
  xcb_test_fake_input(c, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                      0);
}

void X11Display::flush() {
  if (xcb_connection_t* c = connection()) xcb_flush(c);
}

}  // namespace sg
