#pragma once
// The game binary's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    enum class Command { Run, Prefs, Help };
    Command What = Command::Run;
    bool Headless = false;
    bool Autoplay = false;
    std::optional<std::filesystem::path> DataDir;
    // Scenes, templates and the built-in configuration; the game's own assets when not given.
    std::optional<std::filesystem::path> AssetsDir;
    std::optional<std::filesystem::path> SettingsFile;
    // "-" reads the script from standard input.
    std::optional<std::string> ScriptFile;
    std::optional<double> Seconds;
    // Where the run's recording is written.
    std::optional<std::filesystem::path> RecordFile;
    // A recording to play back instead of playing; headless unless Window.
    std::optional<std::filesystem::path> ReplayFile;
    // Where the whole run's mixed sound is written, as a WAV file on the run's clock.
    std::optional<std::filesystem::path> AudioOut;
    bool Window = false;
    // What draws the pictures: the GL painter or SDL's renderer; by default GL in a window, SDL's
    // renderer offscreen (whose pictures are the same bytes on every machine).
    enum class Renderer { Default, Gl, Sdl };
    Renderer Draw = Renderer::Default;
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;

    // Throws vanta::ArgumentError with a message for the user on a bad option.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};
