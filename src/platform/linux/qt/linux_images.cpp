// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/linux_images.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <algorithm>

#include "platform/files.h"

namespace sg {

namespace {

constexpr int kMaxSide = 16384;
constexpr qint64 kMaxDecodedBytes = 256LL * 1024 * 1024;
constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;
// Beyond this a picture is refused even where it would be decoded smaller.
constexpr qint64 kMaxDecodedSide = 65535;

// The most device pixels a point is drawn with on any monitor: a picture is
// decoded for the sharpest of them.
double largestRatio() {
  double ratio = 1;
  for (const QScreen* screen : QGuiApplication::screens())
    ratio = std::max(ratio, screen->devicePixelRatio());
  return ratio;
}

bool acceptableSize(QSize size) {
  if (size.width() <= 0 || size.height() <= 0) return false;
  if (size.width() > kMaxSide || size.height() > kMaxSide) return false;
  return qint64(size.width()) * size.height() * 4 <= kMaxDecodedBytes;
}

bool hasSuffix(const std::string& name, const std::string& suffix) {
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::shared_ptr<const ImageData> loadSvg(const QByteArray& contents) {
  auto renderer = std::make_shared<QSvgRenderer>(contents);
  if (!renderer->isValid()) return nullptr;
  const QSize size = renderer->defaultSize();
  if (!acceptableSize(size)) return nullptr;
  QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  QPainter painter(&pixels);
  renderer->render(&painter);
  painter.end();
  return std::make_shared<LinuxImageData>(std::move(pixels), std::move(renderer));
}

std::shared_ptr<const ImageData> decode(QImageReader& reader) {
  if (reader.size().isValid() && !acceptableSize(reader.size())) return nullptr;
  QImage pixels = reader.read();
  if (pixels.isNull() || !acceptableSize(pixels.size())) return nullptr;
  const bool opaque = !pixels.hasAlphaChannel();
  return std::make_shared<LinuxImageData>(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                          nullptr, QSize(), opaque);
}

// A picture far larger than the screens it is shown on is decoded at the
// size that covers them: a 12000 x 12000 photo costs a screen's worth of
// memory, not half a gigabyte. Its size in points stays its own.
std::shared_ptr<const ImageData> decodeBounded(QImageReader& reader, Size bound) {
  const double ratio = largestRatio();
  bound = {bound.width * ratio, bound.height * ratio};
  const QSize full = reader.size();
  if (!full.isValid() || full.isEmpty() || bound.width < 1 || bound.height < 1) return decode(reader);
  const double scale = std::max(bound.width / full.width(), bound.height / full.height());
  if (scale >= 1) return decode(reader);
  if (qint64(full.width()) > kMaxDecodedSide || qint64(full.height()) > kMaxDecodedSide) return nullptr;
  const QSize reduced(std::max(1, int(std::ceil(full.width() * scale))),
                      std::max(1, int(std::ceil(full.height() * scale))));
  reader.setScaledSize(reduced);
  QImage pixels = reader.read();
  if (pixels.isNull() || !acceptableSize(pixels.size())) return nullptr;
  const bool opaque = !pixels.hasAlphaChannel();
  pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  pixels.setDevicePixelRatio(double(pixels.width()) / full.width());
  return std::make_shared<LinuxImageData>(std::move(pixels), nullptr, full, opaque);
}

}  // namespace

LinuxImageData::LinuxImageData(QImage pixels, std::shared_ptr<QSvgRenderer> vector, QSize picture,
                               bool opaque)
    : pixels_(std::move(pixels)),
      vector_(std::move(vector)),
      picture_(picture.isValid() ? picture : pixels_.size()),
      opaque_(opaque) {}

LinuxImageData::~LinuxImageData() = default;

Size LinuxImageData::naturalSize() const {
  const qreal ratio = pixels_.devicePixelRatio() > 0 ? pixels_.devicePixelRatio() : 1;
  return {pixels_.width() / ratio, pixels_.height() / ratio};
}

std::optional<Color> LinuxImageData::colorAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return std::nullopt;
  // A picture decoded smaller answers for its own pixels from the nearest
  // one that was kept.
  const int px = std::min(pixels_.width() - 1, int(qint64(x) * pixels_.width() / picture_.width()));
  const int py = std::min(pixels_.height() - 1, int(qint64(y) * pixels_.height() / picture_.height()));
  const QColor c = pixels_.pixelColor(px, py);
  return Color{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

const QImage& LinuxImageData::rasterAt(QSize size) const {
  if (size == pixels_.size() && !vector_ && pixels_.devicePixelRatio() == 1) return pixels_;
  const auto found = std::find_if(rasters_.begin(), rasters_.end(),
                                  [size](const QImage& raster) { return raster.size() == size; });
  if (found != rasters_.end()) {
    // The latest first, and so last to go.
    std::rotate(rasters_.begin(), found, found + 1);
    return rasters_.front();
  }
  QImage raster;
  if (vector_) {
    raster = QImage(size, QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    QPainter painter(&raster);
    painter.setRenderHint(QPainter::Antialiasing);
    vector_->render(&painter);
  } else {
    raster = pixels_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    raster.setDevicePixelRatio(1);
  }
  if (rasters_.size() >= kRastersKept) rasters_.pop_back();
  rasters_.insert(rasters_.begin(), std::move(raster));
  return rasters_.front();
}

Color LinuxImageData::averageColor() const {
  if (pixels_.isNull()) return Color::black();
  // Asked at every showing of a lock window, before it maps.
  if (!average_) {
    const QImage one = pixels_.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QColor c = one.pixelColor(0, 0);
    average_ = Color{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
  }
  return *average_;
}

LinuxImages::LinuxImages(const ResourceLocator& locator) : locator_(locator) {}

std::shared_ptr<const ImageData> LinuxImages::load(const std::string& name) const {
  // A name may already carry an extension ("circuit.png" is drawn from
  // "circuit.png.svg"), so the bare name is tried last.
  std::vector<std::string> candidates{name + ".svg", name + ".png"};
  if (hasSuffix(name, ".svg") || hasSuffix(name, ".png")) candidates.push_back(name);
  for (const auto& file : candidates) {
    const auto path = locator_.find("images/" + file);
    if (!path) continue;
    // Read by us rather than by Qt, which would wait for ever on a FIFO put
    // in place of an image.
    const auto bytes = files::read(*path, kMaxFileBytes);
    if (!bytes) continue;
    QByteArray contents = QByteArray::fromStdString(*bytes);
    if (hasSuffix(file, ".svg")) {
      if (auto data = loadSvg(contents)) return data;
      continue;
    }
    QBuffer buffer(&contents);
    buffer.open(QIODevice::ReadOnly);
    // Named, so that Qt's own reader takes it: guessing would load every
    // image plugin, and the libraries behind them, to ask each.
    QImageReader reader(&buffer, "png");
    if (auto data = decode(reader)) return data;
  }
  return nullptr;
}

ImagePtr LinuxImages::imageNamed(const std::string& name) {
  auto found = cache_.find(name);
  if (found == cache_.end()) found = cache_.emplace(name, load(name)).first;
  if (!found->second) return nullptr;
  return std::make_shared<Image>(name, found->second);
}

ImagePtr LinuxImages::imageWithData(const std::string& bytes, Size bound) {
  QByteArray array(bytes.data(), qsizetype(bytes.size()));
  QBuffer buffer(&array);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Turned as the camera held it, and its size read as turned.
  reader.setAutoTransform(true);
  auto data = decodeBounded(reader, bound);
  if (!data) return nullptr;
  return std::make_shared<Image>(std::string(), std::move(data));
}

}  // namespace sg
