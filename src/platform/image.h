// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"

namespace sg {

// Decoded pixels behind an image; the backend decides how they are held.
class ImageData {
 public:
  virtual ~ImageData() = default;
  virtual Size naturalSize() const = 0;
  virtual int pixelsWide() const = 0;
  virtual int pixelsHigh() const = 0;
  // Rows counted from the top edge; nothing outside the bitmap.
  virtual std::optional<Color> colorAt(int x, int y) const = 0;
};

// An image with the size in points at which it is drawn.
class Image {
 public:
  Image(std::string name, std::shared_ptr<const ImageData> data)
      : name_(std::move(name)), data_(std::move(data)), size_(data_ ? data_->naturalSize() : Size{}) {}

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  void setSize(Size size) { size_ = size; }
  const std::shared_ptr<const ImageData>& data() const { return data_; }
  std::shared_ptr<Image> copy() const { return std::make_shared<Image>(*this); }

 private:
  std::string name_;
  std::shared_ptr<const ImageData> data_;
  Size size_;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace sg
