#pragma once
// Image assets: sprites (RGBA pixels with a pivot) and materials (colour,
// texture, see-through flag). A magenta sprite named "placeholder" is always
// registered so that missing art shows up loudly instead of crashing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace dusk {

class Sprite final : public Asset {
public:
    static constexpr AssetKind assetKind = AssetKind::Sprite;
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba = {}, Vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100);
    AssetKind kind() const override { return assetKind; }

    int width = 0, height = 0;  // pixels
    Vec2 pivot{0.5f, 0.5f};     // 0..1 from the bottom-left corner
    float pixelsPerUnit = 100;
    std::vector<uint8_t> pixels;  // width * height * 4, rows from the top

    // Size in world units.
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    // The registered magenta stand-in (never null).
    static const Sprite* placeholder();
};

class Material final : public Asset {
public:
    static constexpr AssetKind assetKind = AssetKind::Material;
    explicit Material(std::string name, Color color = Color::white(), const Sprite* texture = nullptr,
                      bool transparent = false)
        : Asset(std::move(name)), color(color), texture(texture), transparent(transparent) {}
    AssetKind kind() const override { return assetKind; }

    Color color = Color::white();
    const Sprite* texture = nullptr;
    bool transparent = false;
};

}  // namespace dusk
