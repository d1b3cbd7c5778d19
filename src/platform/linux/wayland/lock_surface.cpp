// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/lock_surface.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QImage>
#include <QPainter>

#include "ext-session-lock-v1-client.h"
#include "platform/linux/wayland/wayland_client.h"

namespace sg {

namespace {
// Covers one output with a lock surface, painted by a callback into memory shared with the
// compositor. Nothing is drawn until the compositor's configure event gives a size; from then on
// update() takes a free buffer, paints it and commits it. A committed buffer stays busy until its
// release event. An update that finds no buffer is remembered in pending_ and made up for when one
// is released.
constexpr int kBytesPerPixel = 4;
}  // namespace

LockSurface::LockSurface(WaylandClient& client, ext_session_lock_v1* lock, WaylandOutput& output, Paint paint)
    : client_(client), output_(output), paint_(std::move(paint)) {
  surface_ = wl_compositor_create_surface(client_.compositor());
  lockSurface_ = ext_session_lock_v1_get_lock_surface(lock, surface_, output_.output);
  static const ext_session_lock_surface_v1_listener listener = {
      .configure =
          [](void* data, ext_session_lock_surface_v1*, std::uint32_t serial, std::uint32_t width,
             std::uint32_t height) { static_cast<LockSurface*>(data)->configure(serial, width, height); },
  };
  // The listener keeps this pointer, so the object must stay at its address for as long as the
  // surface exists.
  ext_session_lock_surface_v1_add_listener(lockSurface_, &listener, this);
}

LockSurface::~LockSurface() {
  // The role object goes before the wl_surface it was made for, as Wayland requires.
  ext_session_lock_surface_v1_destroy(lockSurface_);
  wl_surface_destroy(surface_);
  for (Buffer& buffer : buffers_) dropBuffer(buffer);
}

void LockSurface::configure(std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
  // The acknowledgement must come before the commit that update() makes for this size.
  ext_session_lock_surface_v1_ack_configure(lockSurface_, serial);
  size_ = QSize(int(width), int(height));
  configured_ = true;
  update();
}

void LockSurface::update() {
  if (!configured_ || size_.isEmpty()) return;
  const int scale = output_.scale;
  // Buffers are sized in device pixels: 1920 x 1080 at scale 2 needs 3840 x 2160.
  Buffer* buffer = freeBuffer(size_ * scale);
  // Painted once the compositor lets go of a buffer.
  pending_ = !buffer;
  if (!buffer) return;
  {
    // The image wraps the shared memory without copying it. The block ends the painter before the
    // buffer is handed over, so that all drawing is finished by then.
    QImage image(static_cast<uchar*>(buffer->pixels), buffer->size.width(), buffer->size.height(),
                 qsizetype{buffer->size.width()} * kBytesPerPixel, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), Qt::black);
    // The rectangle gives the output's place in the whole layout, with the size the compositor
    // configured, so the callback can tell which part it is painting.
    paint_(painter, QRectF(output_.logical.topLeft(), QSizeF(size_)));
  }
  wl_surface_set_buffer_scale(surface_, scale);
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, buffer->size.width(), buffer->size.height());
  wl_surface_commit(surface_);
  // From the commit on the compositor may read this memory, so it must not be painted again until
  // the release event.
  buffer->busy = true;
  client_.flush();
}

LockSurface::Buffer* LockSurface::freeBuffer(QSize pixels) {
  for (Buffer& buffer : buffers_) {
    if (buffer.busy) continue;
    // A free buffer of the right size is used again; one left from another size or scale is
    // replaced in its slot. Busy ones are passed over, whatever their size.
    if (buffer.buffer && buffer.size == pixels) return &buffer;
    dropBuffer(buffer);
    return makeBuffer(buffer, pixels) ? &buffer : nullptr;
  }
  return nullptr;
}

bool LockSurface::makeBuffer(Buffer& buffer, QSize pixels) {
  const int stride = pixels.width() * kBytesPerPixel;
  // At 1920 x 1080 a row takes 7680 bytes and the buffer 8294400.
  const std::size_t bytes = std::size_t(stride) * std::size_t(pixels.height());
  const int fd = memfd_create("stillgate-lock", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, off_t(bytes)) != 0) {
    close(fd);
    return false;
  }
  void* pixelsMemory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixelsMemory == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(client_.shm(), fd, std::int32_t(bytes));
  buffer.buffer =
      wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  // The mapping and the wl_buffer keep the memory alive, so neither the pool nor the descriptor is
  // needed any longer.
  close(fd);
  buffer.pixels = pixelsMemory;
  buffer.bytes = bytes;
  buffer.size = pixels;
  buffer.busy = false;
  static const wl_buffer_listener listener = {
      .release =
          [](void* data, wl_buffer* released) {
            auto& self = *static_cast<LockSurface*>(data);
            for (Buffer& each : self.buffers_)
              if (each.buffer == released) each.busy = false;
            // Runs after the busy flag is cleared, so that update() finds the buffer just
            // released.
            if (self.pending_) self.update();
          },
  };
  wl_buffer_add_listener(buffer.buffer, &listener, this);
  return true;
}

void LockSurface::dropBuffer(Buffer& buffer) {
  if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels) munmap(buffer.pixels, buffer.bytes);
  // Emptying the slot keeps a second drop from freeing anything twice; dropping a slot that was
  // never filled does nothing.
  buffer = Buffer{};
}

}  // namespace sg
