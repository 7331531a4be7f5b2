/*
 * Fills the two function tables by looking up every listed name in its shared library, the first
 * time Sdl() or Ttf() is called. The tables are function-local statics, so concurrent first calls
 * still load once, and a load that throws leaves the static unset for the next call to retry.
 */
#include "SdlLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace vanta {

namespace {
// The ABI names of SDL 2 and SDL_ttf 2, the same on every distribution.
constexpr const char* SdlName = "libSDL2-2.0.so.0";
constexpr const char* TtfName = "libSDL2_ttf-2.0.so.0";

SdlLibrary LoadSdl() {
    void* library = OpenSharedLibrary(SdlName);
    SdlLibrary sdl{};
// X(CreateWindow) looks up "SDL_CreateWindow" and stores it in sdl.CreateWindow, cast to that
// member's type.
#define VANTA_SDL_RESOLVE(name)                                                                              \
    sdl.name = SharedLibraryFunction<decltype(sdl.name)>(library, SdlName, "SDL_" #name);
    VANTA_SDL_FUNCTIONS(VANTA_SDL_RESOLVE)
#undef VANTA_SDL_RESOLVE
    return sdl;
}

TtfLibrary LoadTtf() {
    void* library = OpenSharedLibrary(TtfName);
    TtfLibrary ttf{};
#define VANTA_TTF_RESOLVE(name)                                                                              \
    ttf.name = SharedLibraryFunction<decltype(ttf.name)>(library, TtfName, "TTF_" #name);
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
