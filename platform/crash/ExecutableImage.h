#pragma once
// The running program's file and where it is loaded: what a crash report needs so that the next
// start, if it runs the same file, can name the report's frames from its own debug information.
#include <cstdint>
#include <string>

namespace vanta {

struct ExecutableImage {
    // The file, and what tells it from another file at the same path: "DEVICE INODE SECONDS.NANOS"
    // of its modification. Empty when they cannot be read.
    std::string Path;
    std::string Identity;
    // Where its code lies in memory, and what its addresses are offset by.
    std::uintptr_t Start = 0;
    std::uintptr_t End = 0;
    std::uintptr_t Bias = 0;

    bool Contains(std::uintptr_t address) const { return address >= Start && address < End; }

    // Worked out once.
    static const ExecutableImage& Running();
};

} // namespace vanta
