#include "SdlLibrary.h"

#include "platform/core/Errors.h"

#include <dlfcn.h>

#include <string>

namespace vanta {

namespace {
// The ABI names of SDL 2 and SDL_ttf 2, the same on every distribution.
constexpr const char* SdlName = "libSDL2-2.0.so.0";
constexpr const char* TtfName = "libSDL2_ttf-2.0.so.0";

void* Open(const char* name) {
    // Never closed: SDL keeps threads and handlers that must not outlive its code.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        throw InvalidOperationError(std::string("Cannot load ") + name + ": " +
                                    (reason ? reason : "unknown"));
    }
    return library;
}

template <typename Function>
void Resolve(void* library, const char* libraryName, const char* name, Function& out) {
    void* symbol = dlsym(library, name);
    if (!symbol) {
        throw InvalidOperationError(std::string(libraryName) + " has no " + name +
                                    "; SDL 2.0.18 or later is needed.");
    }
    out = reinterpret_cast<Function>(symbol);
}

SdlLibrary LoadSdl() {
    void* library = Open(SdlName);
    SdlLibrary sdl{};
#define VANTA_SDL_RESOLVE(name) Resolve(library, SdlName, "SDL_" #name, sdl.name);
    VANTA_SDL_FUNCTIONS(VANTA_SDL_RESOLVE)
#undef VANTA_SDL_RESOLVE
    return sdl;
}

TtfLibrary LoadTtf() {
    void* library = Open(TtfName);
    TtfLibrary ttf{};
#define VANTA_TTF_RESOLVE(name) Resolve(library, TtfName, "TTF_" #name, ttf.name);
    VANTA_TTF_FUNCTIONS(VANTA_TTF_RESOLVE)
#undef VANTA_TTF_RESOLVE
    return ttf;
}
} // namespace

const SdlLibrary& Sdl() {
    static const SdlLibrary sdl = LoadSdl();
    return sdl;
}

const TtfLibrary& Ttf() {
    static const TtfLibrary ttf = LoadTtf();
    return ttf;
}

} // namespace vanta
