#include "platform/render/Sprite.h"

#include <memory>

namespace dusk {

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, Vec2 pivot, float pixelsPerUnit)
    : Asset(std::move(name)),
      width(width < 0 ? 0 : width),
      height(height < 0 ? 0 : height),
      pivot(pivot),
      pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      pixels(std::move(rgba)) {
    // Short or missing pixel data is padded transparent so readers never run off the end.
    pixels.resize(static_cast<size_t>(this->width) * this->height * 4, 0);
}

namespace {
const Sprite* makePlaceholderSprite() {
    constexpr int n = 16;
    std::vector<uint8_t> px(n * n * 4);
    for (int i = 0; i < n * n; ++i) {
        px[i * 4 + 0] = 255;
        px[i * 4 + 1] = 0;
        px[i * 4 + 2] = 255;
        px[i * 4 + 3] = 255;
    }
    return static_cast<const Sprite*>(
        Assets::add(std::make_unique<Sprite>("placeholder", n, n, std::move(px), Vec2{0.5f, 0.5f}, 16.0f)));
}
}  // namespace

const Sprite* Sprite::placeholder() {
    static const Sprite* p = makePlaceholderSprite();
    return p;
}

namespace {
// Registered at start-up so scene files can name it.
[[maybe_unused]] const Sprite* const gPlaceholder = Sprite::placeholder();
}  // namespace

}  // namespace dusk
