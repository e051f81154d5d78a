#pragma once
// Turns the frame's draw list into OpenGL: the list's sprites packed into one
// atlas, its quads into vertex data, its three parts into three passes (opaque
// ground, the blended world, the UI). What is drawn, in which order and how it
// is lit is the draw list's business (platform/draw), not this file's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/draw/DrawList.h"

namespace dusk::desktop {

class TouchControls;

struct RenderStats {
    int quads = 0, sprites = 0, lights = 0, drawCalls = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    // Needs the GL context current.
    bool init(std::string& error);
    // Window pixels per world pixel: 0 picks about 360 rows of world; 1 draws it at full size.
    int worldPixelScale = 0;
    void shutdown();

    // Builds the frame's draw list and draws it.
    void render(Engine& e, int width, int height, const TouchControls* touch);
    // Draws a list built elsewhere.
    void draw(const DrawList& list, int width, int height);
    // The bare loop the frame-time harness compares with.
    void clearOnly(int width, int height);
    std::vector<uint8_t> readPixels(int width, int height);

    const RenderStats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    // How the 1280x720 UI reference maps to the window: scale and offset.
    static void uiTransform(int width, int height, float& scale, float& offsetX, float& offsetY) {
        DrawListBuilder::uiTransform(width, height, scale, offsetX, offsetY);
    }

private:
    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    DrawListBuilder builder_;
    DrawList list_;
    RenderStats stats_;
};

}  // namespace dusk::desktop
