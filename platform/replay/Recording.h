#pragma once
// A recording of a run, as a replay reads it: a text that extends the script format with a
// header and per-frame lines.
//
//   recording 1
//   build 1.0.0                            the game version that recorded it
//   device 0123456789abcdef0123456789abcdef  the device identifier the run had
//   clock 639031968000000000               the virtual clock before the first frame (ticks)
//   step 0.0166668                         the step of a frame line without one (seconds)
//   seed 1234                              the random generator's seed before the first frame
//   screen 1080 1920 0 0 1080 1920 1 440   width height, safe area x y w h, orientation, dpi
//   setting ads_seconds "3"                the settings the game reads
//   store LevelModel string "{...}"        the store as the run found it (string or int)
//   scene GameLevel_1                      a level's recording: it starts where this scene loads
//   requests 4                             the network requests sent before the first frame
//   begin
//   frame                                  a frame of the header's step; `frame 0.0171234` another
//   down 540 300                           this frame's pointer: down X Y, move X Y, up
//   pause                                  pause, resume, quit: the window's events
//   seed 98765                             the generator seeded again at the frame's start
//   press UI/OpenSettings                  press PATH, console LINE, screenshot NAME, in order
//   header 0 "Content-Type" "text/plain"   a header of the next answer to request 0
//   answer 0 Success 200 - "{...}"         request 0 answered: result, status, error or -, body
//   end
//
// Lines after a frame line belong to that frame. Texts in double quotes escape \\, \", \n, \r,
// \t and other bytes as \xHH. An answer whose body was cut to the recording's bound ends in
// "cut". Blank lines and lines starting with '#' are ignored, and lines end in LF or CRLF, as in
// scripts.
#include "platform/core/DateTime.h"
#include "platform/core/LineReader.h"
#include "platform/core/Math.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/IFront.h"
#include "platform/net/WebRequestAnswer.h"
#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanta {

struct RecordedAction {
    enum class Kind { Press, Console, Screenshot };
    Kind What;
    std::string Text;
};

struct RecordedAnswer {
    WebRequestAnswer Answer;
    // The body is the first part of a longer one.
    bool Cut = false;
};

struct RecordedFrame {
    TimeSpan Step;
    std::optional<std::uint32_t> Seed;
    // The screen and the pointer as the front gave them this frame.
    ScreenMetrics Screen;
    bool Pressed = false;
    Vector2 Position;
    FrontEvents Events;
    std::vector<RecordedAction> Actions;
    std::vector<RecordedAnswer> Answers;
};

struct Recording {
    static constexpr const char* FirstLine = "recording 1";
    // The largest recording file read; an hour in a window takes a few megabytes.
    static constexpr std::uintmax_t MaxFileBytes = 64 * 1024 * 1024;

    std::string Build;
    std::string Device;
    DateTime StartUtc;
    TimeSpan Step;
    std::uint32_t Seed = 0;
    ScreenMetrics Screen;
    std::vector<std::pair<std::string, std::string>> Settings;
    std::vector<KeyValueStore::Entry> Store;
    std::optional<std::string> Scene;
    std::uint64_t FirstRequest = 0;
    std::vector<RecordedFrame> Frames;

    // A LineError "recording:LINE: ..." names the first bad line, or the line after the last for a
    // cut one.
    static Recording Parse(std::string_view text);
    // A LineError of line 0 too when the file cannot be read or is larger than MaxFileBytes.
    static Recording Load(const std::filesystem::path& file);

    // The header, up to and with its "begin" line.
    std::string HeaderText() const;
};

// The pieces of a recording's text, for the recorder that writes it as the run goes.
namespace RecordingText {
// 0.0166668: seconds with the seven decimals of a tick.
std::string Seconds(TimeSpan span);
std::string Number(float value);
std::string ScreenLine(const ScreenMetrics& screen);
bool SameScreen(const ScreenMetrics& a, const ScreenMetrics& b);
// Header lines and the answer line of one answer, its body cut to maxBody bytes.
std::string AnswerLines(const WebRequestAnswer& answer, std::size_t maxBody);
} // namespace RecordingText

} // namespace vanta
