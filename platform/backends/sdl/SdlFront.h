#pragma once
// The window front: a resizable SDL window whose size is the engine's screen, the mouse and
// touches as the pointer, focus changes as pause and resume, and each frame drawn as the world
// from the main camera, the UI canvases over it and the immediate-mode labels on top.
// With SDL's offscreen video driver it draws without a display (tests take screenshots so).
// On a display the GL painter draws; offscreen the CPU painter (SDL's own rasteriser, the same
// bytes on every machine), unless a painter is asked for. Where the GL painter cannot start, the
// CPU painter takes over and one log line says why.
#include "platform/engine/IFront.h"
#include "platform/ui/Gui.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_KeyboardEvent;

namespace vanta {

class ConsoleOverlay;
class ConsolePainter;
class FramePainter;
class PointerTracker;
class TextPainter;
class UiPainter;

enum class FramePainterChoice { Default, Gl, Cpu };

class SdlFront final : public IFront {
public:
    static constexpr const char* DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // A window of the given size, scaled down to fit the desktop where there is one.
    // Throws InvalidOperationError when SDL cannot open it.
    SdlFront(const std::string& title, int width, int height,
             FramePainterChoice painter = FramePainterChoice::Default,
             std::filesystem::path font = DefaultFont);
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
    // Whether the GL painter draws (false: the CPU painter).
    bool DrawsWithGl() const { return _gl; }

private:
    void Close();
    void OpenWindow(const std::string& title, int width, int height, bool gl);
    // Draws the current engine's frame with the labels given.
    void Render(const std::vector<GuiLabel>& labels);
    void HandleKey(const SDL_KeyboardEvent& key);

    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    std::unique_ptr<FramePainter> _painter;
    bool _gl = false;
    bool _focused = true;
    std::unique_ptr<PointerTracker> _pointer;
    std::unique_ptr<TextPainter> _text;
    std::unique_ptr<UiPainter> _ui;
    std::unique_ptr<ConsolePainter> _consolePainter;
    ConsoleOverlay* _console = nullptr;
    // The last frame's labels, for a screenshot drawn again.
    std::vector<GuiLabel> _labels;
};

} // namespace vanta
