// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_client.h"

#include <poll.h>
#include <wayland-client.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cstring>

#include "ext-session-lock-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

namespace sg {

namespace {

// Keeps one connection to the compositor: binds the globals it needs, tracks its monitors and
// tells observers as they appear, change and go. connect() makes its round trips first and only
// then lets start() hook the socket into Qt's event loop; after that readable() dispatches what
// arrives. The listeners get the client or a WaylandOutput as their data and fill in its fields
// piece by piece. outputDone() makes those pieces count: until it has set `told`, an output is
// missing from outputs() and its removal goes unannounced.
constexpr std::uint32_t kOutputVersion = 4;
constexpr std::uint32_t kXdgOutputVersion = 3;
constexpr std::uint32_t kSeatVersion = 5;

// Binds at the lower of the two versions. Asking for more than the compositor announces is a
// protocol error that ends the connection, and a version above `want` could bring events the
// listeners have no handler for. Announced 6 and wanted 4 binds 4; announced 2 and wanted 4 binds
// 2.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t have,
        std::uint32_t want) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(have, want)));
}

WaylandOutput& outputOf(void* data) { return *static_cast<WaylandOutput*>(data); }

struct Probe {
  bool lock = false;
};

const wl_registry_listener kProbeListener = {
    .global =
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
          // Only the name is compared and nothing is bound, so the registry is all there is to
          // destroy afterwards.
          if (std::strcmp(interface, ext_session_lock_manager_v1_interface.name) == 0)
            static_cast<Probe*>(data)->lock = true;
        },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

}  // namespace

bool WaylandClient::offersSessionLock() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return false;
  Probe probe;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kProbeListener, &probe);
  // One round trip is enough: the compositor announces its globals before it answers the sync.
  // `probe` lives on the stack, which holds because events are dispatched only within this call.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return answered && probe.lock;
}

std::unique_ptr<WaylandClient> WaylandClient::connect(Log& log) {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    log.log("No Wayland compositor answers on WAYLAND_DISPLAY; the screen cannot be locked.");
    return nullptr;
  }
  // From here the client owns `display`, so each early return below also disconnects it. The
  // constructor is private, which keeps std::make_unique from being used.
  std::unique_ptr<WaylandClient> client(new WaylandClient(display, log));
  // The globals, then what each output and the seat tell of themselves.
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0 || !client->lockManager_ ||
      !client->compositor_ || !client->shm_) {
    log.log(
        "The Wayland compositor offers no session lock (ext-session-lock-v1); the screen cannot be "
        "locked.");
    return nullptr;
  }
  // Only a client that has all three required globals gets this far, so its callers need not check
  // lockManager(), compositor() or shm() for null.
  client->start();
  return client;
}

WaylandClient::WaylandClient(wl_display* display, Log& log) : display_(display), log_(log) {
  // Static because libwayland keeps the pointer to the listener, not a copy of it.
  static const wl_registry_listener listener = {.global = &WaylandClient::global,
                                                .global_remove = &WaylandClient::globalRemove};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, this);
}

WaylandClient::~WaylandClient() {
  // The notifier watches the display's descriptor, so it has to go before the disconnect closes
  // that descriptor.
  notifier_.reset();
  for (const auto& output : outputs_) {
    // The extension object goes before the wl_output it was made from, and before its manager
    // below.
    if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
    wl_output_destroy(output->output);
  }
  if (xdgOutputManager_) zxdg_output_manager_v1_destroy(xdgOutputManager_);
  if (lockManager_) ext_session_lock_manager_v1_destroy(lockManager_);
  if (seat_) wl_seat_destroy(seat_);
  if (shm_) wl_shm_destroy(shm_);
  if (compositor_) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
  // The destroy calls above only queue their requests; this sends them before the connection
  // closes.
  wl_display_flush(display_);
  wl_display_disconnect(display_);
}

// Needs a running QCoreApplication, since without one there is no event dispatcher to connect to.
void WaylandClient::start() {
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readable(); });
  // What we ask goes out before the event loop sleeps.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                   [this] { flush(); });
}

void WaylandClient::flush() { wl_display_flush(display_); }

void WaylandClient::readable() {
  // prepare_read refuses while events are still queued, so they are dispatched until it agrees.
  // Once it has agreed, the read must be either carried out or cancelled on every path below.
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) return lost();
  // A round trip since the notifier looked may have read it all, and a read
  // of nothing would wait.
  pollfd ready{.fd = wl_display_get_fd(display_), .events = POLLIN, .revents = 0};
  // A timeout of 0 only looks and does not wait. A hang-up also counts as ready, and the read then
  // fails and leads to lost().
  if (poll(&ready, 1, 0) > 0) {
    if (wl_display_read_events(display_) < 0) return lost();
  } else {
    wl_display_cancel_read(display_);
  }
  // Reading only sorts the events into the queue; the listeners run here.
  if (wl_display_dispatch_pending(display_) < 0) return lost();
  flush();
}

void WaylandClient::lost() {
  notifier_.reset();
  log_.log("The connection to the Wayland compositor is gone (error " +
           std::to_string(wl_display_get_error(display_)) + ").");
  // This only asks the event loop to end with status 1; the call returns and the caller carries
  // on.
  QCoreApplication::exit(1);
}

void WaylandClient::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                           std::uint32_t version) {
  auto& self = *static_cast<WaylandClient*>(data);
  const auto is = [interface](const wl_interface& known) { return std::strcmp(interface, known.name) == 0; };
  // The first global of each kind is kept and later ones are ignored, so a second seat has no
  // effect. Outputs are the exception: each one is added.
  if (is(wl_compositor_interface) && !self.compositor_) {
    self.compositor_ = bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface) && !self.shm_) {
    self.shm_ = bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(ext_session_lock_manager_v1_interface) && !self.lockManager_) {
    self.lockManager_ =
        bind<ext_session_lock_manager_v1>(registry, name, ext_session_lock_manager_v1_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface) && !self.xdgOutputManager_) {
    self.xdgOutputManager_ = bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface,
                                                          version, kXdgOutputVersion);
    // Globals come in no fixed order. Outputs announced before this manager get their xdg-output
    // here, later ones in addOutput().
    for (const auto& output : self.outputs_) self.watchXdgOutput(*output);
  } else if (is(wl_seat_interface) && !self.seat_) {
    self.seat_ = bind<wl_seat>(registry, name, wl_seat_interface, version, kSeatVersion);
    static const wl_seat_listener listener = {
        .capabilities =
            [](void* seatData, wl_seat*, std::uint32_t capabilities) {
              for (const auto& observer : static_cast<WaylandClient*>(seatData)->seatObservers_)
                observer(capabilities);
            },
        .name = [](void*, wl_seat*, const char*) {},
    };
    wl_seat_add_listener(self.seat_, &listener, &self);
  } else if (is(wl_output_interface)) {
    self.addOutput(name, version);
  }
}

void WaylandClient::addOutput(std::uint32_t global, std::uint32_t version) {
  auto output = std::make_unique<WaylandOutput>();
  output->global = global;
  output->client = this;
  output->output = bind<wl_output>(registry_, global, wl_output_interface, version, kOutputVersion);
  // The listener keeps this raw pointer. It stays good when outputs_ grows, because the vector
  // moves the unique_ptr and not the WaylandOutput.
  wl_output_add_listener(output->output, &outputListener(), output.get());
  watchXdgOutput(*output);
  outputs_.push_back(std::move(output));
}

const wl_output_listener& WaylandClient::outputListener() {
  static const wl_output_listener listener = {
      .geometry = [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                     std::int32_t, const char*, const char*,
                     std::int32_t) { outputOf(data).position = QPoint(x, y); },
      .mode =
          [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
             std::int32_t) {
            // A compositor may list other modes too; only the current one gives the size.
            if (flags & WL_OUTPUT_MODE_CURRENT) outputOf(data).mode = QSize(width, height);
          },
      .done = [](void* data, wl_output*) { outputOf(data).client->outputDone(outputOf(data)); },
      .scale = [](void* data, wl_output*,
                  std::int32_t factor) { outputOf(data).scale = std::max(1, factor); },
      .name = [](void* data, wl_output*, const char* name) { outputOf(data).name = name; },
      .description = [](void*, wl_output*, const char*) {},
  };
  return listener;
}

const zxdg_output_v1_listener& WaylandClient::xdgOutputListener() {
  static const zxdg_output_v1_listener listener = {
      .logical_position = [](void* data, zxdg_output_v1*, std::int32_t x,
                             std::int32_t y) { outputOf(data).logical.moveTopLeft(QPoint(x, y)); },
      .logical_size = [](void* data, zxdg_output_v1*, std::int32_t width,
                         std::int32_t height) { outputOf(data).logical.setSize(QSize(width, height)); },
      // Sent before version 3 only; from then on the output's own done ends
      // each change.
      .done = [](void* data, zxdg_output_v1*) { outputOf(data).client->outputDone(outputOf(data)); },
      .name = [](void* data, zxdg_output_v1*, const char* name) { outputOf(data).name = name; },
      .description = [](void*, zxdg_output_v1*, const char*) {},
  };
  return listener;
}

void WaylandClient::watchXdgOutput(WaylandOutput& output) {
  // Called from both places where the pair can become complete; it does nothing while the manager
  // is missing or when the output already has its xdg-output.
  if (!xdgOutputManager_ || output.xdgOutput) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener(), &output);
}

// Runs at the end of each batch of changes, so observers can hear of the same output many times
// with `true` and must take a repeat as an update.
void WaylandClient::outputDone(WaylandOutput& output) {
  // Without xdg-output the place is worked out: a 3840x2160 mode at scale 2 and position (1920, 0)
  // gives 1920x1080 at (1920, 0). The scale is held at 1 or more where it is received, so the
  // division is sound.
  if (!output.xdgOutput && output.mode.isValid())
    output.logical = QRect(output.position, output.mode / output.scale);
  // No size has come yet, as when this done precedes the xdg-output's events; a later done tries
  // again.
  if (output.logical.isEmpty()) return;
  output.told = true;
  for (const auto& observer : outputObservers_) observer(output, true);
}

void WaylandClient::removeGlobal(std::uint32_t global) {
  const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                               [global](const auto& output) { return output->global == global; });
  // The name may belong to a global that is not an output; those removals are ignored.
  if (it == outputs_.end()) return;
  // Taken out of the list before the observers run, so outputs() no longer has it, yet kept alive
  // until they have let go of what they hold for it.
  std::unique_ptr<WaylandOutput> gone = std::move(*it);
  outputs_.erase(it);
  if (gone->told)
    for (const auto& observer : outputObservers_) observer(*gone, false);
  if (gone->xdgOutput) zxdg_output_v1_destroy(gone->xdgOutput);
  // The release request exists from version 3 on; an older object can only be dropped on this
  // side.
  if (wl_output_get_version(gone->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
    wl_output_release(gone->output);
  else
    wl_output_destroy(gone->output);
}

void WaylandClient::globalRemove(void* data, wl_registry*, std::uint32_t name) {
  static_cast<WaylandClient*>(data)->removeGlobal(name);
}

// The client keeps ownership. A pointer is good until the observers have been told that its output
// goes.
std::vector<WaylandOutput*> WaylandClient::outputs() const {
  std::vector<WaylandOutput*> known;
  for (const auto& output : outputs_)
    if (output->told) known.push_back(output.get());
  return known;
}

// Reports only what happens from now on; outputs already known are to be read from outputs(). An
// observer stays registered for the life of the client.
void WaylandClient::observeOutputs(std::function<void(WaylandOutput&, bool)> observer) {
  outputObservers_.push_back(std::move(observer));
}

void WaylandClient::observeSeat(std::function<void(std::uint32_t)> observer) {
  seatObservers_.push_back(std::move(observer));
}

}  // namespace sg
