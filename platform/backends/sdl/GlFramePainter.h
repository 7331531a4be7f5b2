#pragma once
// The GL painter: an OpenGL ES 3.0 context of SDL's on the window, the world drawn by
// GlWorldPainter and the 2D surface batched, straight into the back buffer. ES 3.0 because it is
// what phones run and what Mesa runs on desktops and offscreen alike, with one shader language.
// A screenshot draws the frame again into a framebuffer of its own, as the back buffer holds
// nothing once shown.
#include "FramePainter.h"
#include "GlLibrary.h"
#include "GlSurface2D.h"
#include "GlWorldPainter.h"

#include <memory>

struct SDL_Window;

namespace vanta {

class GlFramePainter final : public FramePainter {
public:
    // The attributes a window needs before it is made, for a context of this painter.
    static void AskForContext();
    // Throws InvalidOperationError when no context can be made or the driver cannot run the
    // shaders; the window then serves another painter.
    explicit GlFramePainter(SDL_Window* window);
    ~GlFramePainter() override;
    GlFramePainter(const GlFramePainter&) = delete;
    GlFramePainter& operator=(const GlFramePainter&) = delete;

    SDL_Point OutputSize() const override;
    void BeginFrame(int width, int height) override;
    void DrawWorld(Engine* engine, int width, int height) override;
    Surface2D& Surface() override { return *_surface; }
    void EndFrame() override;
    void Present() override;
    Image Screenshot(const std::function<void()>& draw) override;

private:
    void ReleaseCapture();

    SDL_Window* _window;
    void* _context = nullptr;
    GlLibrary _gl{};
    std::unique_ptr<GlSurface2D> _surface;
    std::unique_ptr<GlWorldPainter> _world;
    // The framebuffer a screenshot draws into.
    bool _capturing = false;
    GLuint _captureFrame = 0, _captureColor = 0, _captureDepth = 0;
    int _width = 0, _height = 0;
};

} // namespace vanta
