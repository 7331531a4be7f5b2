/*
 * Declares two tables of function pointers, one for SDL and one for SDL_ttf, and the accessors
 * that hand them out. Two macro lists name the functions, and the structs are generated from them,
 * so a list is the one place here where a function is added. Callers fetch a table and call
 * through its members, as in Sdl().PollEvent(&event), which reads like the plain SDL call with the
 * prefix replaced. The headers supply types and constants at compile time, while the functions
 * themselves are reached through the pointers.
 */
#pragma once
// SDL and SDL_ttf, opened when the first window or display probe needs them rather than by the
// dynamic loader at every start: a headless run never pays for them and the fifty libraries
// they bring. Every call of the front goes through these tables.
#include <SDL.h>
#include <SDL_ttf.h>

namespace vanta {

// The SDL functions in use, without their SDL_ prefix; X is a macro applied to each name in turn.
// GL functions keep the rest of their name, so GL_SwapWindow stands for SDL_GL_SwapWindow. To call
// another SDL function through the table, add it here; every line but the last needs its trailing
// backslash, or the list ends early. The list has no Quit: users start and stop single subsystems
// with InitSubSystem and QuitSubSystem, which SDL counts, so each successful start needs its own
// matching stop.
#define VANTA_SDL_FUNCTIONS(X)                                                                               \
    X(CloseAudioDevice)                                                                                      \
    X(CreateRenderer)                                                                                        \
    X(CreateTexture)                                                                                         \
    X(CreateTextureFromSurface)                                                                              \
    X(CreateWindow)                                                                                          \
    X(DestroyRenderer)                                                                                       \
    X(DestroyTexture)                                                                                        \
    X(DestroyWindow)                                                                                         \
    X(ConvertSurfaceFormat)                                                                                  \
    X(FreeSurface)                                                                                           \
    X(GetCurrentAudioDriver)                                                                                 \
    X(GL_CreateContext)                                                                                      \
    X(GL_DeleteContext)                                                                                      \
    X(GL_GetDrawableSize)                                                                                    \
    X(GL_GetProcAddress)                                                                                     \
    X(GL_ResetAttributes)                                                                                    \
    X(GL_SetAttribute)                                                                                       \
    X(GL_SetSwapInterval)                                                                                    \
    X(GL_SwapWindow)                                                                                         \
    X(GetCurrentVideoDriver)                                                                                 \
    X(GetDisplayUsableBounds)                                                                                \
    X(GetError)                                                                                              \
    X(GetNumVideoDisplays)                                                                                   \
    X(GetQueuedAudioSize)                                                                                    \
    X(GetRendererOutputSize)                                                                                 \
    X(GetWindowSize)                                                                                         \
    X(HapticClose)                                                                                           \
    X(HapticOpen)                                                                                            \
    X(HapticRumbleInit)                                                                                      \
    X(HapticRumblePlay)                                                                                      \
    X(HapticRumbleSupported)                                                                                 \
    X(InitSubSystem)                                                                                         \
    X(NumHaptics)                                                                                            \
    X(OpenAudioDevice)                                                                                       \
    X(PauseAudioDevice)                                                                                      \
    X(PollEvent)                                                                                             \
    X(QueueAudio)                                                                                            \
    X(QuitSubSystem)                                                                                         \
    X(RenderClear)                                                                                           \
    X(RenderCopy)                                                                                            \
    X(RenderCopyF)                                                                                           \
    X(RenderFillRectF)                                                                                       \
    X(RenderGeometry)                                                                                        \
    X(RenderPresent)                                                                                         \
    X(RenderReadPixels)                                                                                      \
    X(SetHint)                                                                                               \
    X(SetRenderDrawBlendMode)                                                                                \
    X(SetRenderDrawColor)                                                                                    \
    X(SetRenderTarget)                                                                                       \
    X(SetTextureAlphaMod)                                                                                    \
    X(SetTextureBlendMode)                                                                                   \
    X(SetTextureColorMod)                                                                                    \
    X(SetWindowSize)                                                                                         \
    X(UpdateTexture)

// The same for SDL_ttf, without the TTF_ prefix. Init and Quit here are TTF_Init and TTF_Quit,
// which are separate from SDL's subsystems and are paired by TextPainter's constructor and
// destructor.
#define VANTA_TTF_FUNCTIONS(X)                                                                               \
    X(CloseFont)                                                                                             \
    X(Init)                                                                                                  \
    X(OpenFont)                                                                                              \
    X(Quit)                                                                                                  \
    X(RenderUTF8_Blended_Wrapped)                                                                            \
    X(SetFontSize)                                                                                           \
    X(SetFontWrappedAlign)

// One pointer per listed function, named as in the list. The members have no initialisers, so a
// table declared without a value holds indeterminate pointers and must be filled completely before
// a call goes through it.
struct SdlLibrary {
// Takes the pointer's type from SDL's own declaration: X(GetError) becomes
// decltype(&::SDL_GetError) GetError, a pointer to a function that takes nothing and returns const
// char*. Arguments are therefore checked as in a direct call, and a misspelt name does not
// compile. The operand of decltype is never evaluated, so naming the function here does not make
// the program link against SDL.
#define VANTA_SDL_MEMBER(name) decltype(&::SDL_##name) name;
    VANTA_SDL_FUNCTIONS(VANTA_SDL_MEMBER)
#undef VANTA_SDL_MEMBER
};

// Kept apart from SdlLibrary because both libraries have functions that would share a name once
// the prefix is gone, and so that code which draws no text can do with SDL's table alone.
struct TtfLibrary {
// Works like the SDL member macro: X(OpenFont) becomes a member OpenFont with the type of a
// pointer to TTF_OpenFont. Both helper macros are undefined straight after use, so they do not
// leak into files that include this header.
#define VANTA_TTF_MEMBER(name) decltype(&::TTF_##name) name;
    VANTA_TTF_FUNCTIONS(VANTA_TTF_MEMBER)
#undef VANTA_TTF_MEMBER
};

// Opened on first use and kept for the life of the process. Throws InvalidOperationError naming
// the library or function that is missing. SDL_ttf reports its errors through SDL's GetError.
const SdlLibrary& Sdl();
// Callers start SDL_ttf themselves: TextPainter calls Init before OpenFont, and closes its font
// before Quit.
const TtfLibrary& Ttf();

} // namespace vanta
