#pragma once
// The developer console as the player sees it in the window: opened and closed with the
// backquote key, one line of text being edited, tab completion from the commands' completion
// lists, a history walked with up and down, and the last lines of the console log. It knows
// nothing of windows: a front feeds it keys and typed text and draws what it exposes.
#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Event.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace vanta {

enum class ConsoleKey { Toggle, Escape, Enter, Tab, Backspace, Delete, Left, Right, Home, End, Up, Down };

struct ConsoleOutputLine {
    std::string Text;
    LogType Type = LogType::Log;
};

class ConsoleOverlay {
public:
    // Bounds on what is kept: typed text, history entries and output lines.
    static constexpr std::size_t MaxLineBytes = 1024;
    static constexpr std::size_t MaxHistory = 100;
    static constexpr std::size_t MaxOutputLines = 200;

    // Keeps the console log's messages from now on; `console` must outlive this object.
    explicit ConsoleOverlay(DevConsole& console);
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);

    // Toggle opens or closes; every other key acts only while open. Returns whether the key
    // was taken, so that a front can keep it from the game.
    bool OnKey(ConsoleKey key);
    // Inserts typed text at the cursor while open. Backquotes are dropped: that key opens and
    // closes the console, and some fronts also report it as typed text.
    void OnText(const std::string& text);

    const std::string& Line() const { return _line; }
    // Byte offset into Line(), always at the start of a character.
    std::size_t Cursor() const { return _cursor; }
    // Oldest first.
    const std::deque<ConsoleOutputLine>& Output() const { return _output; }
    // What the last tab offered when more than one command or value fits; cleared by editing.
    const std::vector<std::string>& Candidates() const { return _candidates; }

private:
    void Submit();
    void Complete();
    void Recall(int step);
    void Replace(std::string line);
    void Append(const std::string& message, LogType type);

    DevConsole& _console;
    bool _open = false;
    std::string _line;
    std::size_t _cursor = 0;
    std::vector<std::string> _candidates;
    std::deque<std::string> _history;
    // Position while walking the history; _history.size() is the line being written.
    std::size_t _recalled = 0;
    std::string _draft;
    std::deque<ConsoleOutputLine> _output;
    SubscriptionId _log = 0;
};

} // namespace vanta
