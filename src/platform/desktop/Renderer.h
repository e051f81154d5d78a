#pragma once
// Draws the scene's render and UI components with OpenGL: the world as
// upright sprites and tiled surfaces lit by the ambient colour and point
// lights, then the UI canvases, the ad stand-in's placeholders and the
// on-screen touch controls. Everything goes through one atlas of sprites.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/desktop/Font.h"
#include "platform/desktop/Gl.h"
#include "platform/render/Render.h"

namespace dusk::desktop {

class TouchControls;

struct RenderStats {
    int quads = 0, sprites = 0, lights = 0, drawCalls = 0;
};

// Overlays the desktop draws on top of the UI (ad placeholders, a dismissable full-screen ad).
struct Overlay {
    float x, y, width, height;  // reference UI pixels
    Color background;
    std::string label;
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

    // The world, the UI, the overlays and the touch controls.
    void render(Engine& e, int width, int height, const TouchControls* touch, const std::vector<Overlay>& overlays);
    // The bare loop the frame-time harness compares with.
    void clearOnly(int width, int height);
    std::vector<uint8_t> readPixels(int width, int height);

    const RenderStats& stats() const { return stats_; }
    // How the 1280x720 UI reference maps to the window: scale and offset.
    static void uiTransform(int width, int height, float& scale, float& offsetX, float& offsetY);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace dusk::desktop
