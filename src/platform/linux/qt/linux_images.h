// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/linux/desktop/resource_locator.h"
#include "platform/services/images.h"

class QSvgRenderer;

namespace sg {

// Pixels of an image, and for a vector image the drawing that renders it
// crisply at any size.
class LinuxImageData : public ImageData {
 public:
  // `picture` is the size in pixels of the picture the pixels were decoded
  // from, where they were decoded smaller.
  explicit LinuxImageData(QImage pixels, std::shared_ptr<QSvgRenderer> vector = nullptr, QSize picture = {},
                          bool opaque = false);
  ~LinuxImageData() override;

  Size naturalSize() const override;
  int pixelsWide() const override { return picture_.width(); }
  int pixelsHigh() const override { return picture_.height(); }
  std::optional<Color> colorAt(int x, int y) const override;

  const QImage& pixels() const { return pixels_; }
  // Whether the picture had no alpha channel.
  bool isOpaque() const { return opaque_; }
  QSvgRenderer* vector() const { return vector_.get(); }
  // The mean colour of all pixels, what the server paints before we do.
  Color averageColor() const;
  // The image at a size in pixels, rendered or scaled once and kept for
  // the next paint at that size: a lock screen repaints the same images at
  // the same sizes, one set for each scale its monitors have. Drawn one
  // texel a device pixel.
  const QImage& rasterAt(QSize size) const;

 private:
  QImage pixels_;
  std::shared_ptr<QSvgRenderer> vector_;
  QSize picture_;
  bool opaque_;
  // The sizes asked for latest, the latest first.
  static constexpr std::size_t kRastersKept = 3;
  mutable std::vector<QImage> rasters_;
  mutable std::optional<Color> average_;
};

class LinuxImages : public Images {
 public:
  explicit LinuxImages(const ResourceLocator& locator);
  ImagePtr imageNamed(const std::string& name) override;
  ImagePtr imageWithData(const std::string& bytes, Size bound) override;

 private:
  std::shared_ptr<const ImageData> load(const std::string& name) const;

  const ResourceLocator& locator_;
  std::map<std::string, std::shared_ptr<const ImageData>> cache_;
};

}  // namespace sg
