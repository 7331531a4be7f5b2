/*
 * Opens a window, turns its events into engine input and draws frames into it. The constructor
 * starts SDL video, settles on the GL or the CPU painter, then builds the text, UI and console
 * painters on that painter's surface. Poll drains the event queue into key, text, pointer, focus
 * and screen size state. Present takes the frame's labels, draws through Render and shows the
 * result; the labels are kept so that Screenshot can draw with them again. Close takes painters,
 * window and video down in reverse order, for the destructor and for a constructor that fails
 * halfway.
 */
#include "SdlFront.h"

#include "ConsolePainter.h"
#include "CpuFramePainter.h"
#include "GlFramePainter.h"
#include "PointerTracker.h"
#include "SdlColor.h"
#include "SdlLibrary.h"
#include "TextPainter.h"
#include "UiPainter.h"
#include "platform/console/ConsoleOverlay.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/SharedLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Gui.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>

namespace vanta {

namespace {
// Keys without a console meaning give nullopt and are dropped by HandleKey. Printable characters
// reach the console separately, as SDL_TEXTINPUT events in Poll.
std::optional<ConsoleKey> ConsoleKeyOf(const SDL_Keysym& key) {
    // By position, so the key left of 1 opens the console whatever the keyboard layout.
    if (key.scancode == SDL_SCANCODE_GRAVE) {
        return ConsoleKey::Toggle;
    }
    switch (key.sym) {
    case SDLK_ESCAPE:
        return ConsoleKey::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ConsoleKey::Enter;
    case SDLK_TAB:
        return ConsoleKey::Tab;
    case SDLK_BACKSPACE:
        return ConsoleKey::Backspace;
    case SDLK_DELETE:
        return ConsoleKey::Delete;
    case SDLK_LEFT:
        return ConsoleKey::Left;
    case SDLK_RIGHT:
        return ConsoleKey::Right;
    case SDLK_HOME:
        return ConsoleKey::Home;
    case SDLK_END:
        return ConsoleKey::End;
    case SDLK_UP:
        return ConsoleKey::Up;
    case SDLK_DOWN:
        return ConsoleKey::Down;
    default:
        return std::nullopt;
    }
}

bool IsDisplayDriver(const char* driver) {
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// Leaves room for the window's frame and the desktop's panels.
constexpr float DesktopShare = 0.9f;
} // namespace

bool SdlFront::DisplayAvailable() {
    // Without either variable no display driver can connect; probing would only print noise.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        return false;
    }
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // A successful start is not enough, since SDL can also start on drivers that show nothing,
    // such as offscreen. Both questions have to be asked before the subsystem is quit below.
    bool available = IsDisplayDriver(Sdl().GetCurrentVideoDriver()) && Sdl().GetNumVideoDisplays() > 0;
    // SDL counts starts per subsystem, so this undoes the probe's own start and leaves a window
    // that is already open running.
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

SdlFront::SdlFront(const std::string& title, int width, int height, FramePainterChoice painter,
                   std::filesystem::path font) {
    if (width <= 0 || height <= 0) {
        throw ArgumentOutOfRangeError("The window needs a positive width and height.",
                                      width <= 0 ? "width" : "height");
    }
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw InvalidOperationError(std::string("SDL video cannot start: ") + Sdl().GetError());
    }
    // Set only once the start has succeeded, so that Close quits the subsystem exactly when there
    // is a start to balance.
    _videoStarted = true;
    const bool display = IsDisplayDriver(Sdl().GetCurrentVideoDriver());
    if (!display) {
        // Without a display SDL's own rasteriser is the steady one, and its frames need no GL
        // texture behind them; the environment's SDL_RENDER_DRIVER still wins.
        Sdl().SetHint(SDL_HINT_RENDER_DRIVER, "software");
        Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Rect desktop;
    if (display && Sdl().GetDisplayUsableBounds(0, &desktop) == 0) {
        // One factor for both sides keeps the proportions, and the cap of 1 means a window is
        // never enlarged. Asking for 1920x1080 on a usable area of 1280x720 gives min(1,
        // 1152/1920, 648/1080) = 0.6, so the window opens at 1152x648.
        float scale = std::min({1.0f, desktop.w * DesktopShare / static_cast<float>(width),
                                desktop.h * DesktopShare / static_cast<float>(height)});
        width = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
    }
    // An explicit Gl is tried even without a display; Default tries it only on x11 or wayland.
    const bool gl = painter == FramePainterChoice::Gl || (painter == FramePainterChoice::Default && display);
    try {
        if (gl) {
            // Only InvalidOperationError leads to the fallback. Anything else reaches the outer
            // handler, which closes what was opened and rethrows.
            try {
                OpenWindow(title, width, height, true);
            } catch (const InvalidOperationError& error) {
                ConsoleLog::Log(std::string("The GL painter cannot start (") + error.what() +
                                "); SDL's renderer draws instead.");
                // The painter was built on the window, so it goes first. The window goes too,
                // because it was created with the OpenGL flag and the CPU painter gets a plain
                // one.
                _painter.reset();
                if (_window) {
                    Sdl().DestroyWindow(_window);
                    _window = nullptr;
                }
                // Clears the attributes set for the GL context, so they do not carry over to the
                // next window.
                Sdl().GL_ResetAttributes();
            }
        }
        // Reached with no painter either because GL was not wanted or because it has just failed.
        // A failure here has no further fallback and leaves the constructor.
        if (!_painter) {
            OpenWindow(title, width, height, false);
        }
        _pointer = std::make_unique<PointerTracker>();
        // The order matters: the text painter needs the frame painter's surface, and the UI and
        // console painters hold on to the text painter.
        _text = std::make_unique<TextPainter>(_painter->Surface(), font);
        _ui = std::make_unique<UiPainter>(_painter->Surface(), *_text);
        _consolePainter = std::make_unique<ConsolePainter>(_painter->Surface(), *_text);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the clean-up has
        // to happen here.
        Close();
        throw;
    }
}

void SdlFront::OpenWindow(const std::string& title, int width, int height, bool gl) {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    std::set<std::string> loaded;
    if (gl) {
        // SDL reads the context attributes when it creates the window, so they must be set before
        // CreateWindow.
        GlFramePainter::AskForContext();
        flags |= SDL_WINDOW_OPENGL;
        loaded = LoadedLibraries();
    }
    // The GL driver SDL opens stays for the process's life, as SDL itself does, whether it starts
    // or not: it is not made to be unloaded.
    struct KeepDriver {
        const std::set<std::string>& Before;
        bool Gl;
        // As a destructor this runs on a normal return and on a throw alike, after both the window
        // and the painter have been tried. Before refers to the local set above, which is declared
        // earlier and so outlives this object.
        ~KeepDriver() {
            if (Gl) {
                KeepLibrariesLoadedSince(Before);
            }
        }
    } keep{loaded, gl};
    _window = Sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 flags);
    if (!_window) {
        throw InvalidOperationError(std::string("Cannot open a window: ") + Sdl().GetError());
    }
    if (gl) {
        _painter = std::make_unique<GlFramePainter>(_window);
    } else {
        _painter = std::make_unique<CpuFramePainter>(_window);
    }
    // Reached only when the painter stands, so a failed GL attempt leaves this false.
    _gl = gl;
}

SdlFront::~SdlFront() {
    Close();
}

// Each step copes with a part that was never made, so this works on a half-built front and may run
// twice.
void SdlFront::Close() {
    // What the painter made goes with it, so the painters that use it go first.
    _consolePainter.reset();
    _ui.reset();
    _text.reset();
    _painter.reset();
    if (_window) {
        Sdl().DestroyWindow(_window);
        _window = nullptr;
    }
    if (_videoStarted) {
        _videoStarted = false;
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
}

int SdlFront::Width() const {
    return _painter->OutputSize().x;
}

int SdlFront::Height() const {
    return _painter->OutputSize().y;
}

void SdlFront::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentOutOfRangeError("The window needs a positive width and height.",
                                      width <= 0 ? "width" : "height");
    }
    Sdl().SetWindowSize(_window, width, height);
}

FrontEvents SdlFront::Poll(InputState& input) {
    FrontEvents events;
    const bool wasFocused = _focused;
    _pointer->BeginPoll();
    Vector2 windowSize, screenSize;
    // Window size and drawing size can differ on high-density displays. The pointer tracker gets
    // both with every event it handles.
    auto measure = [&] {
        int w = 0, h = 0;
        Sdl().GetWindowSize(_window, &w, &h);
        windowSize = {static_cast<float>(w), static_cast<float>(h)};
        screenSize = {static_cast<float>(Width()), static_cast<float>(Height())};
    };
    measure();
    SDL_Event event;
    while (Sdl().PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            events.QuitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                _focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _focused = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                events.QuitRequested = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Measured again at once, so that pointer events later in the same queue are
                // handled with the new sizes.
                measure();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (_console) {
                _console->OnText(event.text.text);
            }
            break;
        default:
            _pointer->Handle(event, windowSize, screenSize);
            break;
        }
    }
    // Only the change since the last poll counts, so a brief flicker of focus does not pause.
    events.FocusLost = wasFocused && !_focused;
    events.FocusRegained = !wasFocused && _focused;

    int width = static_cast<int>(screenSize.x), height = static_cast<int>(screenSize.y);
    // Starts as portrait and is switched when wider than high: 1280x720 becomes LandscapeLeft,
    // while a square screen stays portrait.
    input.Screen = ScreenMetrics::Portrait(width, height);
    if (width > height) {
        input.Screen.Orientation = ScreenOrientation::LandscapeLeft;
    }
    input.SetPointer(_pointer->Pressed(), _pointer->Position());
    return events;
}

void SdlFront::HandleKey(const SDL_KeyboardEvent& key) {
    if (!_console) {
        return;
    }
    if (auto mapped = ConsoleKeyOf(key.keysym)) {
        _console->OnKey(*mapped);
    }
}

void SdlFront::Render(const std::vector<GuiLabel>& labels) {
    // A drawing area reported as 0 is drawn as 1, so the painters never get an empty size.
    int width = std::max(1, Width()), height = std::max(1, Height());
    _painter->BeginFrame(width, height);
    Engine* engine = Installed<Engine>::Get();
    _painter->DrawWorld(engine, width, height);
    // Without an installed engine the frame is still begun, ended and shown, but without UI,
    // labels or console.
    if (engine) {
        _ui->Draw(*engine, height);
        for (const GuiLabel& label : labels) {
            // Labels run past a narrow area on one line, as immediate-mode labels do; wrapping
            // "FPS:60" into a 10-pixel area stacked it letter by letter down the left edge.
            _text->Draw(label.Text, label.Style.FontSize, {label.Area.x, label.Area.y, 0, label.Area.height},
                        {}, ToSdlColor(label.Style.TextColor));
        }
        if (_console) {
            _consolePainter->Draw(*_console, width, height);
        }
    }
    _painter->EndFrame();
    // Comes after the last text of the frame, because it drops cached texts that were not drawn
    // since the previous call.
    _text->EndFrame();
}

void SdlFront::Present() {
    _labels = Gui::TakeFrameLabels();
    Render(_labels);
    _painter->Present();
}

Image SdlFront::Screenshot() {
    // The painter gets a callback with which it can draw the frame again. It uses the kept labels,
    // since Present has already taken them from Gui.
    return _painter->Screenshot([this] { Render(_labels); });
}

void SdlFront::Screenshot(const std::filesystem::path& file) {
    Screenshot().SavePng(file);
}

} // namespace vanta
