// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class QPainter;
struct ext_session_lock_surface_v1;
struct ext_session_lock_v1;
struct wl_buffer;
struct wl_surface;

namespace sg {

class WaylandClient;
struct WaylandOutput;

// The lock surface of one output: what the compositor shows there, and
// only there, while the session is locked. Drawn by `paint` into shared
// memory at the size the compositor asks and the output's scale.
class LockSurface {
 public:
  using Paint = std::function<void(QPainter& painter, QRectF area)>;
  LockSurface(WaylandClient& client, ext_session_lock_v1* lock, WaylandOutput& output, Paint paint);
  ~LockSurface();
  LockSurface(const LockSurface&) = delete;
  LockSurface& operator=(const LockSurface&) = delete;

  const WaylandOutput& output() const { return output_; }
  wl_surface* surface() const { return surface_; }
  // Painted again as soon as the compositor has sized it and a buffer is
  // free.
  void update();

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    void* pixels = nullptr;
    std::size_t bytes = 0;
    QSize size;
    bool busy = false;
  };

  void configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height);
  Buffer* freeBuffer(QSize pixels);
  bool makeBuffer(Buffer& buffer, QSize pixels);
  static void dropBuffer(Buffer& buffer);

  WaylandClient& client_;
  WaylandOutput& output_;
  Paint paint_;
  wl_surface* surface_ = nullptr;
  ext_session_lock_surface_v1* lockSurface_ = nullptr;
  QSize size_;
  bool configured_ = false;
  bool pending_ = false;
  std::array<Buffer, 2> buffers_;
};

}  // namespace sg
