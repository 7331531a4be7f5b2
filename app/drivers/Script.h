#pragma once
// An input script: one command a line, blank lines and lines starting with '#' ignored.
//   wait SECONDS | tap X Y | down X Y | move X Y | up | drag X1 Y1 X2 Y2 SECONDS
//   press PATH | pause | resume | console COMMAND ARGS... | screenshot FILE | quit
// X and Y are screen pixels as the engine's input has them: origin at the bottom-left corner,
// y growing upwards.
#include "platform/core/Errors.h"

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// A script fault, its message starting with "script:LINE:".
class ScriptError : public vanta::Error {
public:
    using vanta::Error::Error;
};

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
    // Throws ScriptError naming the first bad line.
    static std::vector<ScriptCommand> Parse(std::istream& in);
    // Reads a file, or standard input for "-" (to its end). Throws ScriptError when it cannot be read.
    static std::vector<ScriptCommand> Load(const std::string& file);
};
