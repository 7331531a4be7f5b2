/*
 * Keeps one render-target texture and draws the world and the 2D surface into it. BeginFrame
 * points the renderer at that texture, EndFrame points it back at the window, and Present copies
 * the texture over, so Present can run again without a new draw. Screenshot reads the same texture
 * back. The world painter borrows the surface's sprite cache, so the surface is built before it
 * and destroyed after it.
 */
#include "CpuFramePainter.h"

#include "SdlLibrary.h"
#include "platform/core/Errors.h"

#include <string>

namespace vanta {

CpuFramePainter::CpuFramePainter(SDL_Window* window) {
    _renderer = Sdl().CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!_renderer) {
        throw InvalidOperationError(std::string("Cannot draw in the window: ") + Sdl().GetError());
    }
    _surface = std::make_unique<SdlSurface2D>(_renderer);
    _world = std::make_unique<WorldPainter>(_renderer, _surface->Sprites());
}

CpuFramePainter::~CpuFramePainter() {
    // Textures belong to the renderer, so they go first.
    _world.reset();
    _surface.reset();
    if (_frame) {
        Sdl().DestroyTexture(_frame);
    }
    Sdl().DestroyRenderer(_renderer);
}

SDL_Point CpuFramePainter::OutputSize() const {
    SDL_Point size{0, 0};
    Sdl().GetRendererOutputSize(_renderer, &size.x, &size.y);
    return size;
}

void CpuFramePainter::BeginFrame(int width, int height) {
    // The texture is kept from frame to frame and remade when either dimension changes: going from
    // 800 to 801 pixels wide is enough.
    if (!_frame || _frameWidth != width || _frameHeight != height) {
        if (_frame) {
            Sdl().DestroyTexture(_frame);
        }
        _frame =
            Sdl().CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!_frame) {
            throw InvalidOperationError(std::string("Cannot make the frame texture: ") + Sdl().GetError());
        }
        _frameWidth = width;
        _frameHeight = height;
    }
    Sdl().SetRenderTarget(_renderer, _frame);
}

void CpuFramePainter::DrawWorld(Engine* engine, int width, int height) {
    if (engine) {
        _world->Draw(*engine, width, height);
    } else {
        Sdl().SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        Sdl().RenderClear(_renderer);
    }
}

void CpuFramePainter::EndFrame() {
    Sdl().SetRenderTarget(_renderer, nullptr);
    _surface->Sprites().DropExpired();
}

void CpuFramePainter::Present() {
    Sdl().SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    Sdl().RenderClear(_renderer);
    Sdl().RenderCopy(_renderer, _frame, nullptr, nullptr);
    Sdl().RenderPresent(_renderer);
}

Image CpuFramePainter::Screenshot(const std::function<void()>& draw) {
    if (!_frame) {
        draw();
    }
    Image image(_frameWidth, _frameHeight);
    // RenderReadPixels reads the current target, so the frame texture is bound for the read. The
    // window is made the target again before the result is checked, so a throw does not leave
    // later drawing aimed at the texture.
    Sdl().SetRenderTarget(_renderer, _frame);
    int read = Sdl().RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(),
                                      _frameWidth * 4);
    Sdl().SetRenderTarget(_renderer, nullptr);
    if (read != 0) {
        throw InvalidOperationError(std::string("Cannot read the frame: ") + Sdl().GetError());
    }
    // The window is opaque, whatever alpha the blending left behind.
    auto& pixels = image.Pixels();
    // Pixels are four bytes with alpha last, so alpha sits at 3, 7, 11 and so on.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return image;
}

} // namespace vanta
