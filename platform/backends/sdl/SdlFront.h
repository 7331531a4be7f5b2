#pragma once
// The window front: a resizable SDL window whose size is the engine's screen, the mouse and
// touches as the pointer, focus changes as pause and resume, and each frame drawn as the world
// from the main camera, the UI canvases over it and the immediate-mode labels on top.
// With SDL's offscreen video driver it draws without a display (tests take screenshots so).
#include "platform/engine/IFront.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_Renderer;
struct SDL_Texture;

namespace vanta {

class ConsoleOverlay;
class ConsolePainter;
class PointerTracker;
class TextureCache;
class TextPainter;
class WorldPainter;
class UiPainter;

class SdlFront final : public IFront {
public:
    static constexpr const char* DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // A window of the given size, scaled down to fit the desktop where there is one.
    // Throws InvalidOperationError when SDL cannot open it.
    SdlFront(const std::string& title, int width, int height, std::filesystem::path font = DefaultFont);
    ~SdlFront() override;
    SdlFront(const SdlFront&) = delete;
    SdlFront& operator=(const SdlFront&) = delete;

    // Whether SDL can open windows on a real display (x11 or wayland).
    static bool DisplayAvailable();

    FrontEvents Poll(InputState& input) override;
    // Draws the current engine's frame and shows it.
    void Present() override;
    // The frame the window shows now.
    Image Screenshot() override;
    // Throws IOError when the file cannot be written.
    void Screenshot(const std::filesystem::path& file);
    // The developer console shown over the frame: the backquote key opens and closes it, and
    // while it is open it takes the keyboard. Not owned; nullptr for none.
    void SetConsole(ConsoleOverlay* console) { _console = console; }
    // The engine's screen follows at the next poll.
    void Resize(int width, int height);
    // The size of the drawing area in pixels.
    int Width() const;
    int Height() const;

private:
    void Close();
    void Render();
    void EnsureTarget(int width, int height);
    void HandleKey(const SDL_KeyboardEvent& key);

    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    // Each frame is drawn here and copied to the window, so a screenshot reads the frame shown.
    SDL_Texture* _frame = nullptr;
    int _frameWidth = 0, _frameHeight = 0;
    bool _focused = true;
    std::unique_ptr<PointerTracker> _pointer;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextPainter> _text;
    std::unique_ptr<WorldPainter> _world;
    std::unique_ptr<UiPainter> _ui;
    std::unique_ptr<ConsolePainter> _consolePainter;
    ConsoleOverlay* _console = nullptr;
};

} // namespace vanta
