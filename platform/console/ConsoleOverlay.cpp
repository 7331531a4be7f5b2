/*
 * Keeps an editable command line, its history and the recent log output as plain state for a front
 * to read. Keys and text change the line only while the console is open, but log messages are
 * collected from construction on, open or not. Offsets count bytes of UTF-8, and the helpers move
 * them by whole characters so that the cursor does not land inside one.
 */
#include "platform/console/ConsoleOverlay.h"

#include <algorithm>
#include <sstream>

namespace vanta {

namespace {

// Bytes after the first in a multi-byte UTF-8 character have the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t PreviousCharacter(const std::string& text, std::size_t at) {
    if (at == 0) {
        return 0;
    }
    do {
        --at;
    } while (at > 0 && IsContinuation(text[at]));
    return at;
}

std::size_t NextCharacter(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    do {
        ++at;
    } while (at < text.size() && IsContinuation(text[at]));
    return at;
}

// Cuts to at most `limit` bytes without splitting a character.
void CutTo(std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return;
    }
    // text[end] is the first byte to go. With a limit of 2 and a two-byte character after one
    // letter, it is a continuation byte, so the cut moves back to 1.
    std::size_t end = limit;
    while (end > 0 && IsContinuation(text[end])) {
        --end;
    }
    text.resize(end);
}

// Needs at least one word. The end only shrinks from word to word: "map" and "mat" leave 2 bytes,
// "ma".
std::string CommonPrefix(const std::vector<std::string>& words) {
    const std::string& first = words.front();
    std::size_t end = first.size();
    for (const std::string& word : words) {
        auto stop = std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(end),
                                  word.begin(), word.end())
                        .first;
        end = static_cast<std::size_t>(stop - first.begin());
    }
    // The words agree byte for byte up to here, so a boundary in one is a boundary in all.
    while (end > 0 && end < first.size() && IsContinuation(first[end])) {
        --end;
    }
    return first.substr(0, end);
}

} // namespace

ConsoleOverlay::ConsoleOverlay(DevConsole& console) : _console(console) {
    _log = ConsoleLog::LogMessageReceived() +=
        [this](const std::string& message, const StackTrace&, LogType type) { Append(message, type); };
}

// The handler captures this, so it must be removed before the object is gone.
ConsoleOverlay::~ConsoleOverlay() {
    ConsoleLog::LogMessageReceived() -= _log;
}

// The line being typed survives closing; the completion list does not.
void ConsoleOverlay::SetOpen(bool open) {
    _open = open;
    _candidates.clear();
}

bool ConsoleOverlay::OnKey(ConsoleKey key) {
    if (key == ConsoleKey::Toggle) {
        SetOpen(!_open);
        return true;
    }
    if (!_open) {
        return false;
    }
    switch (key) {
    case ConsoleKey::Escape:
        SetOpen(false);
        break;
    case ConsoleKey::Enter:
        Submit();
        break;
    case ConsoleKey::Tab:
        Complete();
        break;
    case ConsoleKey::Backspace:
        if (_cursor > 0) {
            const std::size_t from = PreviousCharacter(_line, _cursor);
            _line.erase(from, _cursor - from);
            _cursor = from;
            _candidates.clear();
        }
        break;
    case ConsoleKey::Delete:
        _line.erase(_cursor, NextCharacter(_line, _cursor) - _cursor);
        _candidates.clear();
        break;
    case ConsoleKey::Left:
        _cursor = PreviousCharacter(_line, _cursor);
        break;
    case ConsoleKey::Right:
        _cursor = NextCharacter(_line, _cursor);
        break;
    case ConsoleKey::Home:
        _cursor = 0;
        break;
    case ConsoleKey::End:
        _cursor = _line.size();
        break;
    case ConsoleKey::Up:
        Recall(-1);
        break;
    case ConsoleKey::Down:
        Recall(+1);
        break;
    case ConsoleKey::Toggle:
        break;
    }
    return true;
}

void ConsoleOverlay::OnText(const std::string& text) {
    if (!_open) {
        return;
    }
    std::string typed;
    for (char c : text) {
        // Control characters would only garble the line; the keys that edit come through OnKey.
        if (c != '`' && (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) {
            typed += c;
        }
    }
    // Room left in the line; the min keeps the unsigned subtraction from wrapping. A line of 1020
    // bytes takes 4 more.
    CutTo(typed, MaxLineBytes - std::min(MaxLineBytes, _line.size()));
    _line.insert(_cursor, typed);
    _cursor += typed.size();
    _candidates.clear();
}

// Empties the line before the command runs. Blank lines are neither stored nor run, and a repeat
// of the last entry is run but not stored again.
void ConsoleOverlay::Submit() {
    std::string line = std::move(_line);
    Replace({});
    _draft.clear();
    if (line.find_first_not_of(' ') == std::string::npos) {
        _recalled = _history.size();
        return;
    }
    if (_history.empty() || _history.back() != line) {
        _history.push_back(line);
        if (_history.size() > MaxHistory) {
            _history.pop_front();
        }
    }
    _recalled = _history.size();
    Append("> " + line, LogType::Log);
    _console.Execute(line);
}

// Replaces the word before the cursor and keeps the text after it. One candidate is inserted with
// a space behind it; several insert their common prefix and stay listed, even when the result
// would be too long and the line is left alone.
void ConsoleOverlay::Complete() {
    const std::string before = _line.substr(0, _cursor);
    std::vector<std::string> candidates = _console.Complete(before);
    _candidates.clear();
    if (candidates.empty()) {
        return;
    }
    // Candidates all start with the word being typed, which begins after the last space.
    const std::size_t space = before.rfind(' ');
    const std::size_t wordStart = space == std::string::npos ? 0 : space + 1;
    std::string insert = candidates.size() == 1 ? candidates.front() + " " : CommonPrefix(candidates);
    if (candidates.size() > 1) {
        _candidates = std::move(candidates);
    }
    std::string line = before.substr(0, wordStart) + insert;
    if (line.size() + (_line.size() - _cursor) > MaxLineBytes) {
        return;
    }
    const std::size_t cursor = line.size();
    _line = line + _line.substr(_cursor);
    _cursor = cursor;
}

// Leaving the line being written saves it as the draft, and stepping past the newest entry brings
// it back. Edits to a recalled entry are lost on the next move, since Replace overwrites the line.
void ConsoleOverlay::Recall(int step) {
    if (_history.empty()) {
        return;
    }
    if (step < 0) {
        if (_recalled == 0) {
            return;
        }
        if (_recalled == _history.size()) {
            _draft = _line;
        }
        --_recalled;
        Replace(_history[_recalled]);
    } else {
        if (_recalled >= _history.size()) {
            return;
        }
        ++_recalled;
        Replace(_recalled == _history.size() ? _draft : _history[_recalled]);
    }
}

void ConsoleOverlay::Replace(std::string line) {
    _line = std::move(line);
    _cursor = _line.size();
    _candidates.clear();
}

// Splits a message at line breaks, so an empty one adds nothing, and drops the oldest line beyond
// MaxOutputLines.
void ConsoleOverlay::Append(const std::string& message, LogType type) {
    std::istringstream lines(message);
    std::string line;
    while (std::getline(lines, line)) {
        CutTo(line, MaxLineBytes);
        _output.push_back({std::move(line), type});
        if (_output.size() > MaxOutputLines) {
            _output.pop_front();
        }
    }
}

} // namespace vanta
