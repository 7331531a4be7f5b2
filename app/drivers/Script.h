#pragma once
// An input script: one command a line (LF or CRLF), blank lines and lines starting with '#' ignored.
//   wait SECONDS | tap X Y | down X Y | move X Y | up | drag X1 Y1 X2 Y2 SECONDS
//   press PATH | pause | resume | console COMMAND ARGS... | screenshot FILE | quit
// X and Y are screen pixels as the engine's input has them: origin at the bottom-left corner,
// y growing upwards.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Press, Pause, Resume, Console, Screenshot, Quit };
    Kind What;
    int Line;
    // wait: seconds; tap, down, move: x, y; drag: x1, y1, x2, y2, seconds.
    std::vector<float> Numbers;
    // press: the path; console: the console line; screenshot: the file.
    std::string Text;
};

class Script {
public:
    // What faults of a script are named after: "script:LINE: ...".
    static constexpr std::string_view Name = "script";
    // A command is short; a longer line is a fault rather than a text to carry around.
    static constexpr std::size_t MaxLineBytes = 64 * 1024;

    // Throws vanta::LineError naming the first bad line.
    static std::vector<ScriptCommand> Parse(std::string_view text);
    // Reads a file, or standard input for "-" (to its end); vanta::IOError when it cannot be read.
    static std::vector<ScriptCommand> Load(const std::string& file);
};
