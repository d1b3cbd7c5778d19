// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sg::guard {

// Every master input device held for a lock, through XInput2. The core
// grabs hold the pair of the guard's client pointer; every other master is
// grabbed here, and a slave found anywhere else than on that pair (on
// another master, or floating) is put back on it, as the lock begins and
// whenever the hierarchy changes: another client can add a master and move
// the real keyboard and mouse onto it. What was moved as the lock began
// goes back to where it was at the unlock.
class Devices {
 public:
  // After the connection is made; false without XInput 2.2, when there is
  // no device but the core pair to hold.
  bool open(xcb_connection_t* c, xcb_window_t root);

  void hold();
  void release();
  // Every master but the core pair is held.
  bool holdsAll() const { return missing_ == 0; }
  // Follows a change of the hierarchy while holding; answers whether the
  // event was one of XInput's.
  bool handle(const xcb_generic_event_t* event);

 private:
  struct Slave {
    std::uint16_t id;
    std::uint16_t master;  // 0: floating
  };

  // `following`: a change of the hierarchy, which is logged.
  void hold(bool following);
  bool isXTest(std::uint16_t device);
  void tell(const std::string& line);

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  std::uint8_t opcode_ = 0;  // XInput's major opcode, 0 without XInput 2.2
  xcb_atom_t xtest_ = XCB_NONE;
  bool holding_ = false;
  std::vector<std::uint16_t> grabbed_;
  int missing_ = 0;
  std::vector<Slave> restore_;
  std::vector<std::string> told_;
};

}  // namespace sg::guard
