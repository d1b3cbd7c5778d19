// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/log.h"

class QSocketNotifier;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_output_listener;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct ext_session_lock_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zxdg_output_v1_listener;

namespace sg {

// A monitor as the compositor tells of it: where it lies in the
// compositor's logical space, and how many pixels a point has there.
class WaylandClient;

struct WaylandOutput {
  WaylandClient* client = nullptr;
  std::uint32_t global = 0;
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  std::string name;
  // xdg-output's logical place; the output's own position and mode, scaled
  // down, where the compositor has no xdg-output.
  QRect logical;
  QPoint position;
  QSize mode;
  int scale = 1;
  bool told = false;
};

// Our own connection to the Wayland compositor, beside Qt's: the session
// lock is a protocol that Qt does not speak, and it lives on this
// connection alone. Its socket is read from Qt's event loop, and what we ask
// is flushed before the loop sleeps.
class WaylandClient : public QObject {
 public:
  // None where no compositor answers or it offers no session lock.
  static std::unique_ptr<WaylandClient> connect(Log& log);
  // Whether the compositor of WAYLAND_DISPLAY offers the session lock,
  // asked on a connection of its own that is closed at once.
  static bool offersSessionLock();
  ~WaylandClient() override;
  WaylandClient(const WaylandClient&) = delete;
  WaylandClient& operator=(const WaylandClient&) = delete;

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_; }
  wl_shm* shm() const { return shm_; }
  wl_seat* seat() const { return seat_; }
  ext_session_lock_manager_v1* lockManager() const { return lockManager_; }

  // The outputs whose place is known.
  std::vector<WaylandOutput*> outputs() const;
  // Told of an output once its place is known or changes, and before it goes.
  void observeOutputs(std::function<void(WaylandOutput&, bool present)> observer);
  // Told of the seat's capabilities as they change.
  void observeSeat(std::function<void(std::uint32_t capabilities)> observer);
  void flush();

 private:
  WaylandClient(wl_display* display, Log& log);
  void start();
  void readable();
  void addOutput(std::uint32_t global, std::uint32_t version);
  void removeGlobal(std::uint32_t global);
  void watchXdgOutput(WaylandOutput& output);
  void outputDone(WaylandOutput& output);
  void lost();
  static const wl_output_listener& outputListener();
  static const zxdg_output_v1_listener& xdgOutputListener();

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);

  wl_display* display_;
  Log& log_;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_session_lock_manager_v1* lockManager_ = nullptr;
  zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
  std::vector<std::function<void(WaylandOutput&, bool)>> outputObservers_;
  std::vector<std::function<void(std::uint32_t)>> seatObservers_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace sg
