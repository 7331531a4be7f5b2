#pragma once
// How the window front gets a frame into its window: the world drawn from the main camera, then
// the 2D surface for the UI, the labels and the console over it, then shown. Two painters do it:
// the GL one (the world's meshes on the GPU) and the CPU one (SDL's renderer).
#include "Surface2D.h"
#include "platform/engine/Image.h"

#include <functional>

namespace vanta {

class Engine;

class FramePainter {
public:
    virtual ~FramePainter() = default;
    // The size of the drawing area in pixels.
    virtual SDL_Point OutputSize() const = 0;
    // Starts a frame of the given size; the world, then the surface's drawing, then EndFrame.
    virtual void BeginFrame(int width, int height) = 0;
    // Fills the frame with the world, or black without an engine.
    virtual void DrawWorld(Engine* engine, int width, int height) = 0;
    virtual Surface2D& Surface() = 0;
    virtual void EndFrame() = 0;
    // Shows the frame drawn last.
    virtual void Present() = 0;
    // The frame the window shows, rows from the top, opaque. draw draws a frame (BeginFrame to
    // EndFrame): before the first one, or where the shown frame cannot be read back.
    virtual Image Screenshot(const std::function<void()>& draw) = 0;
};

} // namespace vanta
