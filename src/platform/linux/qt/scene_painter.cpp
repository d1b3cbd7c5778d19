// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt/scene_painter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/linux/qt/linux_images.h"
#include "platform/linux/qt/linux_text_measurement.h"
#include "platform/linux/qt/translations.h"

namespace sg {

namespace {

QColor toQColor(Color c) {
  return QColor::fromRgbF(float(std::clamp(c.red, 0.0, 1.0)), float(std::clamp(c.green, 0.0, 1.0)),
                          float(std::clamp(c.blue, 0.0, 1.0)), float(std::clamp(c.alpha, 0.0, 1.0)));
}

const LinuxImageData* pixelsOf(const ImagePtr& image) {
  return image ? dynamic_cast<const LinuxImageData*>(image->data().get()) : nullptr;
}

void drawImage(QPainter& painter, const Image& image, const QRectF& target) {
  const auto* data = dynamic_cast<const LinuxImageData*>(image.data().get());
  if (!data || target.isEmpty()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Rendered or scaled once to the size it is drawn at, in device pixels
  // (the screen's scale included); a rotation leaves that size as it is. A
  // screen-sized picture is then copied at each paint, not scaled again.
  const QTransform& t = painter.deviceTransform();
  const QSize pixels(std::max(1, int(std::lround(target.width() * std::hypot(t.m11(), t.m12())))),
                     std::max(1, int(std::lround(target.height() * std::hypot(t.m21(), t.m22())))));
  const QImage& raster = data->rasterAt(pixels);
  if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
    // On whole device pixels the raster is copied as it is, not sampled
    // again at a fraction of a pixel off: drawn with no transform left.
    const QPointF corner = t.map(target.topLeft());
    painter.save();
    painter.setWorldTransform(t.inverted() * painter.worldTransform());
    painter.drawImage(QRectF(QPointF(std::round(corner.x()), std::round(corner.y())), QSizeF(raster.size())),
                      raster, QRectF(raster.rect()));
    painter.restore();
    return;
  }
  painter.drawImage(target, raster, QRectF(raster.rect()));
}

// Device pixels per point of what the painter paints on.
double ratioOf(const QPainter& painter) {
  const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
  return ratio > 0 ? ratio : 1;
}

QRectF fitted(Size image, const QRectF& frame, ImageScaling scaling) {
  const double iw = image.width;
  const double ih = image.height;
  if (iw <= 0 || ih <= 0) return {};
  auto centred = [&](double w, double h) {
    return QRectF(frame.x() + (frame.width() - w) / 2, frame.y() + (frame.height() - h) / 2, w, h);
  };
  const double fit = std::min(frame.width() / iw, frame.height() / ih);
  switch (scaling) {
    case ImageScaling::axesIndependently:
      return frame;
    case ImageScaling::none:
      return centred(iw, ih);
    case ImageScaling::proportionallyUpOrDown:
      return centred(iw * fit, ih * fit);
    case ImageScaling::proportionallyDown:
      return fit < 1 ? centred(iw * fit, ih * fit) : centred(iw, ih);
  }
  return frame;
}

QString displayedText(const TextField& field) {
  if (!field.isEditable() && !field.isVerbatim()) return translated(field.stringValue());
  const std::string& text = field.stringValue();
  if (!field.isSecure()) return QString::fromStdString(text);
  // A bullet a character, counted in place: no copy of a typed password is
  // made to be painted.
  const auto characters = std::count_if(
      text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
  return QString(qsizetype(characters), QChar(0x2022));
}

Qt::Alignment horizontal(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::right:
      return Qt::AlignRight;
    case TextAlignment::center:
      return Qt::AlignHCenter;
    case TextAlignment::left:
      break;
  }
  return Qt::AlignLeft;
}

bool casts(const std::optional<Shadow>& shadow, QSizeF size) {
  return shadow && shadow->color.alpha > 0 && size.width() >= 1 && size.height() >= 1;
}

// An outline is the drawing moved round a circle in this many steps, to
// this part of the blur's reach.
constexpr int kOutlineSteps = 8;
constexpr double kOutlineSpread = 0.6;

int shadowMargin(const Shadow& shadow) { return int(std::ceil(std::max(0.0, shadow.blurRadius))); }

// The soft shadow of what `draw` paints in a view of `size`, at `ratio`
// device pixels per point. The blur is approximated by scaling a tinted copy
// down and back up.
QImage shadowLayer(QPainter::RenderHints hints, const Shadow& shadow, QSizeF size, double ratio,
                   const std::function<void(QPainter&)>& draw) {
  const int margin = shadowMargin(shadow);
  const QSize extent(int(std::ceil((std::ceil(size.width()) + 2 * margin) * ratio)),
                     int(std::ceil((std::ceil(size.height()) + 2 * margin) * ratio)));
  QImage layer(extent, QImage::Format_ARGB32_Premultiplied);
  layer.setDevicePixelRatio(ratio);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHints(hints);
    p.translate(margin, margin);
    // A shadow that falls nowhere is an outline: the drawing is spread all
    // round itself first, so that the outline shows beyond its edges.
    if (shadow.offset.width == 0 && shadow.offset.height == 0)
      for (int step = 0; step < kOutlineSteps; ++step) {
        const double angle = 2 * M_PI * step / kOutlineSteps;
        p.save();
        p.translate(std::cos(angle) * margin * kOutlineSpread, std::sin(angle) * margin * kOutlineSpread);
        draw(p);
        p.restore();
      }
    draw(p);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(-margin, -margin), layer.deviceIndependentSize()), toQColor(shadow.color));
  }
  if (margin > 1) {
    const double factor = std::max(1.0, margin * ratio / 2.0);
    const QSize small(std::max(1, int(extent.width() / factor)), std::max(1, int(extent.height() / factor)));
    layer = layer.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(extent, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    layer.setDevicePixelRatio(ratio);
  }
  return layer;
}

void drawShadowLayer(QPainter& painter, const Shadow& shadow, const QImage& layer) {
  const int margin = shadowMargin(shadow);
  // A shadow offset is y-up: a negative height falls down the screen.
  painter.drawImage(QPointF(shadow.offset.width - margin, -shadow.offset.height - margin), layer);
}

// Paints `draw` once as a soft shadow and once plainly.
void withShadow(QPainter& painter, const std::optional<Shadow>& shadow, QSizeF size,
                const std::function<void(QPainter&)>& draw) {
  if (casts(shadow, size))
    drawShadowLayer(painter, *shadow,
                    shadowLayer(painter.renderHints(), *shadow, size, ratioOf(painter), draw));
  draw(painter);
}

void drawText(QPainter& p, const TextField& field, const QRectF& rect) {
  p.setFont(fontFor(field.font()));
  const double inset = field.isBezeled() ? 4 : 2;
  const QRectF textRect = rect.adjusted(inset, 0, -inset, 0);
  const int flags = int(horizontal(field.alignment()) |
                        (field.isBezeled() ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextSingleLine);
  const QString shown = displayedText(field);
  const Window* window = field.window();
  const bool focused = field.isEditable() && window && window->firstResponder() == &field;
  if (focused && field.isAllSelected()) {
    // In the desktop's colours for selected text.
    const QPalette palette = QGuiApplication::palette();
    p.fillRect(p.boundingRect(textRect, flags, shown), palette.highlight());
    p.setPen(palette.highlightedText().color());
  } else {
    p.setPen(toQColor(field.textColor()));
  }
  QRectF used;
  p.drawText(textRect, flags, shown, &used);
  if (shown.isEmpty() && !field.placeholderString().empty()) {
    QColor dimmed = toQColor(field.textColor());
    dimmed.setAlphaF(0.5F);
    p.setPen(dimmed);
    p.drawText(textRect, flags, translated(field.placeholderString()));
  }
  // The field that takes the keys shows where typing goes.
  if (focused) {
    p.setPen(toQColor(field.textColor()));
    const double x = used.isValid() && !used.isEmpty() ? used.right() + 1 : textRect.left();
    p.drawLine(QPointF(x, rect.top() + 4), QPointF(x, rect.bottom() - 4));
    p.setPen(QPen(QColor(70, 130, 220), 2));
    p.drawRect(rect.adjusted(1, 1, -1, -1));
  }
}

}  // namespace

void ScenePainter::paint(QPainter& painter, const Window& window, const QImage& behind) {
  const Rect frame = window.frame();
  const QRectF all(0, 0, frame.size.width, frame.size.height);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const ImagePtr& pattern = window.backgroundPattern();
  const auto* tile = pixelsOf(pattern);
  if (tile && !tile->pixels().isNull()) {
    const QSize tileSize(std::max(1, int(std::lround(pattern->size().width))),
                         std::max(1, int(std::lround(pattern->size().height))));
    // Tiled in device pixels, a texel each.
    const double ratio = ratioOf(painter);
    const QImage& texture = tile->rasterAt(
        QSize(int(std::lround(tileSize.width() * ratio)), int(std::lround(tileSize.height() * ratio))));
    QBrush brush(texture);
    // Tiles start at the bottom-left corner, as the y-up scene places them.
    brush.setTransform(QTransform::fromScale(double(tileSize.width()) / texture.width(),
                                             double(tileSize.height()) / texture.height()) *
                       QTransform::fromTranslate(0, std::fmod(all.height(), tileSize.height())));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(all, brush);
  } else if (window.backgroundColor().alpha < 1 && !behind.isNull()) {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(all, Qt::black);
    painter.drawImage(QPointF(0, 0), behind);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(all, toQColor(window.backgroundColor()));
  } else {
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(all, toQColor(window.backgroundColor()));
  }
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (const ViewPtr& content = window.contentView()) paintView(painter, *content, all.height());
}

void ScenePainter::paintView(QPainter& painter, const View& view, double parentHeight) {
  if (view.isHidden()) return;
  const Rect f = view.frame();
  const Point anchor = view.anchorPoint();
  painter.save();
  // The view turns about its position, which is its frame origin; the
  // anchor says which point of the view sits there.
  painter.translate(f.origin.x, parentHeight - f.origin.y);
  const double angle = angleOf(view);
  if (angle != 0) painter.rotate(-angle);
  painter.translate(-anchor.x * f.size.width, -(1 - anchor.y) * f.size.height);
  painter.setOpacity(painter.opacity() * std::clamp(view.alphaValue(), 0.0, 1.0));
  if (view.cornerRadius() > 0) {
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, f.size.width, f.size.height), view.cornerRadius(),
                           view.cornerRadius());
    painter.setClipPath(rounded, Qt::IntersectClip);
  }
  paintContent(painter, view);
  for (const auto& child : view.subviews())
    if (child) paintView(painter, *child, f.size.height);
  painter.restore();
}

void ScenePainter::paintContent(QPainter& painter, const View& view) {
  const QSizeF size(view.frame().size.width, view.frame().size.height);
  const QRectF rect(QPointF(0, 0), size);
  if (const auto* imageView = dynamic_cast<const ImageView*>(&view)) {
    const ImagePtr& image = imageView->image();
    if (!image) return;
    const QRectF target = fitted(image->size(), rect, imageView->imageScaling());
    const auto draw = [&](QPainter& p) { drawImage(p, *image, target); };
    const auto* pixels = pixelsOf(image);
    // An opaque picture over the whole view hides its own shadow.
    const bool hidden = pixels && pixels->isOpaque() && target.contains(rect);
    if (casts(view.shadow(), size) && !hidden) {
      // Kept for the next paint: a screen-sized picture's shadow costs a
      // screen's worth of work to make.
      ShadowLayer& kept = shadows_[&view];
      const ShadowLayer::Key key{image->data().get(), target, size, *view.shadow(), ratioOf(painter)};
      if (kept.view.expired() || kept.view.lock().get() != &view || !(kept.key == key)) {
        kept.view = std::const_pointer_cast<View>(view.weak_from_this().lock());
        kept.key = key;
        kept.layer = shadowLayer(painter.renderHints(), *view.shadow(), size, key.ratio, draw);
      }
      drawShadowLayer(painter, *view.shadow(), kept.layer);
    }
    draw(painter);
  } else if (const auto* field = dynamic_cast<const TextField*>(&view)) {
    if (field->backgroundColor()) painter.fillRect(rect, toQColor(*field->backgroundColor()));
    if (field->isBezeled()) {
      painter.setPen(QPen(QColor(150, 150, 150), 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    withShadow(painter, view.shadow(), size, [&](QPainter& p) { drawText(p, *field, rect); });
  } else if (const auto* button = dynamic_cast<const Button*>(&view)) {
    if (button->isBordered()) {
      painter.setPen(QPen(QColor(120, 120, 120), 1));
      painter.setBrush(QColor(240, 240, 240));
      painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    if (const ImagePtr& image = button->image()) {
      const QRectF target = fitted(image->size(), rect, ImageScaling::proportionallyDown);
      withShadow(painter, view.shadow(), size, [&](QPainter& p) { drawImage(p, *image, target); });
    } else if (!button->title().empty()) {
      painter.setPen(Qt::black);
      painter.setFont(fontFor({"", 13}));
      painter.drawText(rect, Qt::AlignCenter, translated(button->title()));
    }
  }
}

// Degrees counter-clockwise of the swing playing on a view; a view at rest
// stands upright.
double ScenePainter::angleOf(const View& view) const {
  const auto found = swings_.find(&view);
  if (found == swings_.end() || !found->second.playing) return 0;
  const RotationAnimation& swing = found->second.animation;
  if (swing.duration <= 0) return 0;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - found->second.start).count();
  double progress = elapsed / swing.duration;
  // An autoreversing swing goes out for one duration and back for another.
  if (swing.autoreverses) progress = progress <= 1 ? progress : 2 - progress;
  progress = std::clamp(progress, 0.0, 1.0);
  const double radians = swing.from + (swing.to - swing.from) * progress;
  return radians * 180.0 / M_PI;
}

void ScenePainter::scan(const View& view) {
  if (const auto& animation = view.rotationAnimation()) {
    auto& swing = swings_[&view];
    const bool fresh = swing.view.expired() || swing.view.lock().get() != &view;
    if (fresh || swing.animation != *animation) {
      swing.view = std::const_pointer_cast<View>(view.weak_from_this().lock());
      swing.animation = *animation;
      swing.start = std::chrono::steady_clock::now();
      swing.playing = true;
    }
  }
  for (const auto& child : view.subviews())
    if (child) scan(*child);
}

bool ScenePainter::noteChanges(const Window& window) {
  std::erase_if(swings_, [](const auto& entry) { return entry.second.view.expired(); });
  std::erase_if(shadows_, [](const auto& entry) { return entry.second.view.expired(); });
  if (const ViewPtr& content = window.contentView()) scan(*content);
  return animating();
}

bool ScenePainter::animating() {
  bool any = false;
  const auto now = std::chrono::steady_clock::now();
  for (auto& [view, swing] : swings_) {
    if (!swing.playing) continue;
    // One last frame at the end of the swing shows its resting angle.
    const double total = swing.animation.duration * (swing.animation.autoreverses ? 2 : 1);
    if (std::chrono::duration<double>(now - swing.start).count() > total) swing.playing = false;
    any = true;
  }
  return any;
}

}  // namespace sg
