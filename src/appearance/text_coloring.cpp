#include "appearance/text_coloring.h"

namespace sg {

void TextColoring::setShadows() {
  auto& e = elements_;
  const auto& s = settings_;
  const std::vector<ViewPtr> texts{e.doNotDisturb, e.capslockText, e.musicText, e.realPercentText, e.time};
  const std::vector<ViewPtr> images{e.albumCover, e.batteryIndicator, e.playPauseImage, e.mailImage};

  const auto apply = [](const std::vector<ViewPtr>& views, const std::optional<Shadow>& shadow) {
    for (const auto& v : views) v->setShadow(shadow);
  };
  if (s.flat) {
    apply(texts, std::nullopt);
    apply(images, std::nullopt);
  } else if (s.textColor == 1) {
    apply(texts, Shadow{Color::white(0.4), 0, {0, 1}});
    apply(images, Shadow{Color::white(0.4), 0, {0, -1}});
  } else if (s.textColor == 0) {
    apply(texts, Shadow{Color::black(0.8), 2, {0, 2}});
    apply(images, Shadow{Color::black(0.8), 2, {0, -2}});
  }
  e.background->setShadow(Shadow{Color::black(0.8), 4, {0, -2}});
}

}  // namespace sg
