#include "StackTrace.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace vanta {

namespace {

// Read on first use: the debug information of every module the process has loaded.
backtrace_state* Symbols() {
    static backtrace_state* const state = backtrace_create_state(
        nullptr, /*threaded=*/1, [](void*, const char*, int) {}, nullptr);
    return state;
}

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? readable.get() : name;
}

std::string Hex(std::uintptr_t value) {
    char text[2 + 2 * sizeof value + 1];
    std::snprintf(text, sizeof text, "0x%zx", static_cast<std::size_t>(value));
    return text;
}

// The file name of the module that holds the address, and its offset in it.
std::string ModuleOf(std::uintptr_t address) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname || !*info.dli_fname) {
        return Hex(address);
    }
    std::string module = info.dli_fname;
    if (const std::size_t slash = module.rfind('/'); slash != std::string::npos) {
        module.erase(0, slash + 1);
    }
    return module + "+" + Hex(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

// One function at the call: inlined ones first, the one the code belongs to last.
struct Place {
    std::string Function;
    const char* File = nullptr;
    int Line = 0;
};

// The symbol table's name of the function the address lies in, demangled, and the offset in it.
std::optional<std::pair<std::string, std::uintptr_t>> SymbolOf(std::uintptr_t address) {
    std::optional<std::pair<std::string, std::uintptr_t>> symbol;
    backtrace_syminfo(
        Symbols(), address,
        [](void* data, std::uintptr_t pc, const char* name, std::uintptr_t start, std::uintptr_t) {
            if (name) {
                *static_cast<decltype(symbol)*>(data) = std::pair(Demangled(name), pc - start);
            }
        },
        [](void*, const char*, int) {}, &symbol);
    return symbol;
}

} // namespace

StackTrace::StackTrace(std::span<void* const> frames) : _count(std::min(frames.size(), MaxFrames)) {
    std::copy_n(frames.begin(), _count, _frames.begin());
}

StackTrace StackTrace::Capture(std::size_t skip) {
    StackTrace trace;
    void* frames[MaxFrames + 8];
    const auto count =
        static_cast<std::size_t>(std::max(backtrace(frames, static_cast<int>(std::size(frames))), 0));
    // The caller's stack starts where this function returns to; the frames above it (this
    // function's, and a sanitizer's wrapper of backtrace) are not the caller's business.
    void* const caller = __builtin_return_address(0);
    const auto own = static_cast<std::size_t>(std::find(frames, frames + count, caller) - frames);
    const std::size_t first = std::min((own < count ? own : 1) + skip, count);
    trace._count = std::min(count - first, MaxFrames);
    std::copy_n(frames + first, trace._count, trace._frames.begin());
    return trace;
}

const std::string& StackTrace::ToString() const {
    if (!_text) {
        std::string text;
        for (std::size_t i = 0; i < _count; ++i) {
            text += DescribeFrame(_frames[i]);
        }
        _text = std::move(text);
    }
    return *_text;
}

std::string StackTrace::DescribeFrame(void* returnAddress) {
    // The call is the instruction before the one it returns to.
    const auto call = reinterpret_cast<std::uintptr_t>(returnAddress) - 1;
    std::vector<Place> places;
    backtrace_pcinfo(
        Symbols(), call,
        [](void* data, std::uintptr_t, const char* file, int line, const char* function) {
            if (function) {
                static_cast<std::vector<Place>*>(data)->push_back({Demangled(function), file, line});
            }
            return 0;
        },
        [](void*, const char*, int) {}, &places);
    const auto symbol = SymbolOf(call);
    if (places.empty()) {
        // Without debug information: the symbol table's name, or only where the code lies.
        const std::string where = "(" + ModuleOf(call) + ")";
        return symbol ? symbol->first + "+" + Hex(symbol->second) + " " + where + "\n" : where + "\n";
    }
    // The debug information names a function as it was declared; the symbol says whose it is.
    if (symbol) {
        places.back().Function = symbol->first;
    }
    std::string text;
    for (const Place& place : places) {
        text += place.Function;
        if (place.File) {
            text += " at " + std::string(place.File) + ":" + std::to_string(place.Line);
        }
        text += '\n';
    }
    return text;
}

} // namespace vanta
