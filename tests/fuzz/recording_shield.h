// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guard/protocol.h"

namespace sg::guard::fuzz {

// What the guard's supervisor meets while it runs, in the place of the X
// server: at each pass of its loop, the shield takes the next step. The
// steps end with the X server gone, which ends the supervisor's run.
struct Step {
  enum class Kind : std::uint8_t {
    say,     // stillgate sends the bytes, as one piece
    hear,    // stillgate reads what the guard sent
    input,   // a key or button comes from the server (sent while locked)
    grabs,   // the server gives the grabs, or refuses some
    hangUp,  // stillgate's end closes
  };
  Kind kind = Kind::hear;
  std::string bytes;
  Message input;
  bool keyboard = true;
  bool pointer = true;
};

// What the supervisor asked of the shield, from the stillgate's messages.
struct Asked {
  int lock = 0;
  int unlock = 0;
  int reportLock = 0;
  int cover = 0;
  int uncover = 0;
  int failures = 0;
  int named = 0;
  int forgotten = 0;
  int announced = 0;

  int total() const { return lock + unlock + reportLock + uncover + named + forgotten; }
};

struct Script {
  int stillgate = -1;  // stillgate's end of the socket, -1 once closed
  std::vector<Step> steps;
  std::size_t next = 0;
  std::string said;  // the bytes that stillgate's sends put into the socket
  Asked asked;
  std::vector<Message> heard;  // what stillgate read, in order
  Reader reader;
  bool hungUp = false;  // stillgate read the end of the socket
};

// The script of the run under way; the shield takes its steps.
extern Script* script;

// Reads what the guard sent into the script, until nothing more is there.
void hear(Script& run);

}  // namespace sg::guard::fuzz
