#pragma once
// The CPU painter: SDL's renderer draws each frame into a texture, which is copied to the window,
// so a screenshot reads the frame shown. Offscreen it is SDL's own rasteriser, which gives the
// same bytes on every machine: headless screenshots and replays come from here.
#include "FramePainter.h"
#include "SdlSurface2D.h"
#include "WorldPainter.h"

#include <memory>

namespace vanta {

class CpuFramePainter final : public FramePainter {
public:
    // Throws InvalidOperationError when SDL cannot draw in the window.
    explicit CpuFramePainter(SDL_Window* window);
    ~CpuFramePainter() override;
    CpuFramePainter(const CpuFramePainter&) = delete;
    CpuFramePainter& operator=(const CpuFramePainter&) = delete;

    SDL_Point OutputSize() const override;
    void BeginFrame(int width, int height) override;
    void DrawWorld(Engine* engine, int width, int height) override;
    Surface2D& Surface() override { return *_surface; }
    void EndFrame() override;
    void Present() override;
    Image Screenshot(const std::function<void()>& draw) override;

private:
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frame = nullptr;
    int _frameWidth = 0, _frameHeight = 0;
    std::unique_ptr<SdlSurface2D> _surface;
    std::unique_ptr<WorldPainter> _world;
};

} // namespace vanta
