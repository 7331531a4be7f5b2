#pragma once
// The call stack where something was logged or thrown. Capturing keeps only the return addresses
// (a microsecond or two); the names come when the text is first asked for: function, file and
// line where debug information allows, the symbol and module where it does not, and one line
// for each function inlined at the call.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vanta {

class StackTrace {
public:
    static constexpr std::size_t MaxFrames = 64;

    // No frames; its text is empty.
    StackTrace() = default;
    // A trace that is text already (one that came from elsewhere).
    explicit StackTrace(std::string text) : _text(std::move(text)) {}
    // The given return addresses, innermost first (as a crash report's frames, made live again).
    explicit StackTrace(std::span<void* const> frames);

    // The stack of the function that calls this, less its `skip` innermost frames.
    [[gnu::noinline]] static StackTrace Capture(std::size_t skip = 0);

    std::span<void* const> Frames() const { return {_frames.data(), _count}; }
    bool Empty() const { return _count == 0 && (!_text || _text->empty()); }
    // One line a frame, each ending in a newline, innermost first; worked out once.
    const std::string& ToString() const;

    // The lines of one return address of this process.
    static std::string DescribeFrame(void* returnAddress);

private:
    std::array<void*, MaxFrames> _frames{};
    std::size_t _count = 0;
    mutable std::optional<std::string> _text;
};

} // namespace vanta
