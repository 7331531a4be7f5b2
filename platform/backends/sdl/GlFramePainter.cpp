/*
 * Owns the GL context and runs each frame through it. BeginFrame picks the target, DrawWorld draws
 * at once, and the 2D surface holds back its triangles until a texture change or EndFrame sends
 * them out. Screenshot sets a flag and calls back into the drawing, which makes the same
 * BeginFrame build and bind an offscreen framebuffer instead of the window's. The world painter
 * uses the surface's sprite cache and white texture, so it is made after the surface and released
 * before it, and both go before the context.
 */
#include "GlFramePainter.h"

#include "SdlLibrary.h"
#include "platform/core/Errors.h"

#include <cstring>
#include <string>

namespace vanta {

void GlFramePainter::AskForContext() {
    Sdl().GL_ResetAttributes();
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

GlFramePainter::GlFramePainter(SDL_Window* window) : _window(window) {
    _context = Sdl().GL_CreateContext(window);
    if (!_context) {
        throw InvalidOperationError(std::string("no OpenGL ES 3.0 context: ") + Sdl().GetError());
    }
    // The destructor does not run when a constructor throws, so the context is deleted here. Both
    // painters are reset first, because their own destructors make GL calls that need the context
    // to be still there.
    try {
        _gl = LoadGl();
        // Frames are paced by the frame loop, not by the display.
        Sdl().GL_SetSwapInterval(0);
        _surface = std::make_unique<GlSurface2D>(_gl);
        _world = std::make_unique<GlWorldPainter>(_gl, _surface->Sprites(), _surface->White());
    } catch (...) {
        _world.reset();
        _surface.reset();
        Sdl().GL_DeleteContext(_context);
        throw;
    }
}

GlFramePainter::~GlFramePainter() {
    ReleaseCapture();
    _world.reset();
    _surface.reset();
    Sdl().GL_DeleteContext(_context);
}

SDL_Point GlFramePainter::OutputSize() const {
    SDL_Point size{0, 0};
    Sdl().GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

void GlFramePainter::ReleaseCapture() {
    // The framebuffer id stands for all three objects: they are made together and zeroed together,
    // so calling this with nothing captured does nothing.
    if (_captureFrame) {
        _gl.DeleteFramebuffers(1, &_captureFrame);
        _gl.DeleteRenderbuffers(1, &_captureColor);
        _gl.DeleteRenderbuffers(1, &_captureDepth);
        _captureFrame = _captureColor = _captureDepth = 0;
    }
}

void GlFramePainter::BeginFrame(int width, int height) {
    // Stored before anything can throw, as Screenshot takes the size of its image from here.
    _width = width;
    _height = height;
    if (_capturing) {
        // An earlier capture whose drawing threw leaves its framebuffer behind; it is released
        // here before the ids are overwritten.
        ReleaseCapture();
        _gl.GenFramebuffers(1, &_captureFrame);
        _gl.GenRenderbuffers(1, &_captureColor);
        _gl.GenRenderbuffers(1, &_captureDepth);
        _gl.BindFramebuffer(GL_FRAMEBUFFER, _captureFrame);
        _gl.BindRenderbuffer(GL_RENDERBUFFER, _captureColor);
        _gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _captureColor);
        _gl.BindRenderbuffer(GL_RENDERBUFFER, _captureDepth);
        _gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _captureDepth);
        if (_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            throw InvalidOperationError("Cannot make a framebuffer for the screenshot.");
        }
    } else {
        _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    _surface->BeginFrame(width, height);
}

void GlFramePainter::DrawWorld(Engine* engine, int width, int height) {
    if (engine) {
        _world->Draw(*engine, width, height);
    } else {
        _gl.Viewport(0, 0, width, height);
        _gl.ClearColor(0, 0, 0, 1);
        _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

void GlFramePainter::EndFrame() {
    // The remaining triangles go out before expired sprites are dropped, since queued vertices
    // refer to their texture by id and need it to exist when drawn.
    _surface->Flush();
    _surface->Sprites().DropExpired();
}

void GlFramePainter::Present() {
    Sdl().GL_SwapWindow(_window);
}

Image GlFramePainter::Screenshot(const std::function<void()>& draw) {
    _capturing = true;
    try {
        draw();
    } catch (...) {
        _capturing = false;
        throw;
    }
    _capturing = false;
    Image image(_width, _height);
    auto& pixels = image.Pixels();
    _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // The capture framebuffer is still bound after draw, so this reads it and not the window's. It
    // has to come before ReleaseCapture, which deletes the pixels' storage.
    _gl.ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    ReleaseCapture();
    // GL's rows run from the bottom.
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in, stopping at half the height. With 5 rows, 0 trades with 4
    // and 1 with 3, while row 2 is already in place.
    for (int y = 0; y < _height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(_height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return image;
}

} // namespace vanta
