// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard/devices.h"

#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "guard/owned_reply.h"
#include "guard/say.h"

namespace sg::guard {

namespace {

constexpr const char* moved =
    "another program changed the input devices while locked; every master is held and every device put "
    "back on the core pair";

constexpr std::uint16_t virtualCorePointer = 2;

// A floating slave with keys and no axes is a keyboard.
bool isKeyboard(const xcb_input_xi_device_info_t* device) {
  bool keys = false, axes = false;
  for (auto it = xcb_input_xi_device_info_classes_iterator(device); it.rem;
       xcb_input_device_class_next(&it)) {
    keys = keys || it.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_KEY;
    axes = axes || it.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR;
  }
  return keys && !axes;
}

void attach(xcb_connection_t* c, std::uint16_t slave, std::uint16_t master) {
  if (master == 0) {
    xcb_input_detach_slave_t change{
        XCB_INPUT_HIERARCHY_CHANGE_TYPE_DETACH_SLAVE, sizeof change / 4, slave, {}};
    xcb_input_xi_change_hierarchy(c, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(&change));
  } else {
    xcb_input_attach_slave_t change{XCB_INPUT_HIERARCHY_CHANGE_TYPE_ATTACH_SLAVE, sizeof change / 4, slave,
                                    master};
    xcb_input_xi_change_hierarchy(c, 1, reinterpret_cast<const xcb_input_hierarchy_change_t*>(&change));
  }
}

}  // namespace

bool Devices::open(xcb_connection_t* c, xcb_window_t root) {
  c_ = c;
  root_ = root;
  const xcb_query_extension_reply_t* input = xcb_get_extension_data(c_, &xcb_input_id);
  if (!input || !input->present) return false;
  // Version 2.0 has the hierarchy and the device grabs; a later one would
  // change what the server sends us of touches.
  Owned<xcb_input_xi_query_version_reply_t> version{
      xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 0), nullptr)};
  if (!version || version->major_version < 2) return false;
  opcode_ = input->major_opcode;
  struct {
    xcb_input_event_mask_t head;
    std::uint32_t bits;
  } hierarchy{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
  xcb_input_xi_select_events(c_, root_, 1, &hierarchy.head);
  const char* name = "XTEST Device";
  Owned<xcb_intern_atom_reply_t> atom{
      xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, std::uint16_t(std::strlen(name)), name), nullptr)};
  xtest_ = atom ? atom->atom : XCB_NONE;
  return true;
}

// XTest's devices stay on the master they were made for: the server
// refuses to move them, and so their master is held by its grab alone.
bool Devices::isXTest(std::uint16_t device) {
  if (xtest_ == XCB_NONE) return false;
  Owned<xcb_input_xi_get_property_reply_t> reply{xcb_input_xi_get_property_reply(
      c_, xcb_input_xi_get_property(c_, device, 0, xtest_, XCB_ATOM_ANY, 0, 1), nullptr)};
  return reply && reply->type != XCB_NONE;
}

void Devices::hold() { hold(false); }

void Devices::hold(bool following) {
  if (!opcode_) return;
  const bool starting = !holding_;
  holding_ = true;
  Owned<xcb_input_xi_get_client_pointer_reply_t> client{
      xcb_input_xi_get_client_pointer_reply(c_, xcb_input_xi_get_client_pointer(c_, XCB_NONE), nullptr)};
  Owned<xcb_input_xi_query_device_reply_t> devices{
      xcb_input_xi_query_device_reply(c_, xcb_input_xi_query_device(c_, XCB_INPUT_DEVICE_ALL), nullptr)};
  if (!client || !devices) return;
  // Until a core grab or a client names one, the server's own pair, which
  // is always made first.
  const std::uint16_t pointer = client->deviceid ? client->deviceid : virtualCorePointer;
  std::uint16_t keyboard = 0;
  for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem;
       xcb_input_xi_device_info_next(&it))
    if (it.data->deviceid == pointer) keyboard = it.data->attachment;

  std::vector<std::uint16_t> masters;
  std::vector<std::pair<std::uint16_t, xcb_input_xi_grab_device_cookie_t>> asked;
  std::vector<Slave> moves;
  for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem;
       xcb_input_xi_device_info_next(&it)) {
    const xcb_input_xi_device_info_t* device = it.data;
    const std::uint16_t id = device->deviceid;
    switch (device->type) {
      case XCB_INPUT_DEVICE_TYPE_MASTER_POINTER:
      case XCB_INPUT_DEVICE_TYPE_MASTER_KEYBOARD: {
        if (id == pointer || id == keyboard) break;
        masters.push_back(id);
        if (std::find(grabbed_.begin(), grabbed_.end(), id) != grabbed_.end()) break;
        const std::uint32_t mask =
            device->type == XCB_INPUT_DEVICE_TYPE_MASTER_KEYBOARD
                ? XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE
                : XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE;
        asked.emplace_back(
            id, xcb_input_xi_grab_device(c_, root_, XCB_CURRENT_TIME, XCB_NONE, id, XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC, 0, 1, &mask));
        break;
      }
      case XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER:
        if (device->attachment != pointer) moves.push_back({id, device->attachment});
        break;
      case XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD:
        if (device->attachment != keyboard) moves.push_back({id, device->attachment});
        break;
      case XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE:
        if (device->enabled) moves.push_back({id, 0});
        break;
      default:
        break;
    }
  }
  // A master that went is no longer held.
  std::erase_if(grabbed_, [&](std::uint16_t id) {
    return std::find(masters.begin(), masters.end(), id) == masters.end();
  });
  missing_ = 0;
  for (const auto& [id, cookie] : asked) {
    Owned<xcb_input_xi_grab_device_reply_t> reply{xcb_input_xi_grab_device_reply(c_, cookie, nullptr)};
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
      grabbed_.push_back(id);
    else
      ++missing_;
  }

  std::erase_if(moves, [this](const Slave& slave) { return isXTest(slave.id); });
  for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem;
       xcb_input_xi_device_info_next(&it))
    for (const Slave& slave : moves)
      if (slave.id == it.data->deviceid) {
        const bool keys = it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD ||
                          (it.data->type == XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE && isKeyboard(it.data));
        attach(c_, slave.id, keys ? keyboard : pointer);
      }
  if (starting) restore_ = moves;
  if (following && (!moves.empty() || !asked.empty())) tell(moved);
  xcb_flush(c_);
}

void Devices::release() {
  if (!holding_) return;
  holding_ = false;
  for (const std::uint16_t id : grabbed_) xcb_input_xi_ungrab_device(c_, XCB_CURRENT_TIME, id);
  grabbed_.clear();
  missing_ = 0;
  // A device or master that went meanwhile makes an error, which is let be.
  for (const Slave& slave : restore_) attach(c_, slave.id, slave.master);
  restore_.clear();
  told_.clear();
}

bool Devices::handle(const xcb_generic_event_t* event) {
  if (!opcode_ || (event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
  const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
  if (generic->extension != opcode_) return false;
  // What the grabs of the other masters bring is dropped.
  if (generic->event_type == XCB_INPUT_HIERARCHY && holding_) hold(true);
  return true;
}

void Devices::tell(const std::string& line) {
  if (std::find(told_.begin(), told_.end(), line) != told_.end()) return;
  told_.push_back(line);
  say(line);
}

}  // namespace sg::guard
