/*
 * Draws and measures texts by rendering each distinct one into a texture and keeping it while it
 * stays in use. Draw and Measure both go through Render, which finds or makes the entry for a
 * text, size, wrap width and alignment and marks it used. EndFrame must follow each frame, since
 * it drops the entries that went unused.
 */
#include "TextPainter.h"

#include "SdlLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace vanta {

namespace {
// Draw and Measure apply the same cap, so measured and drawn sizes agree: 1500 is treated as 1000
// in both.
constexpr int MaxPixelSize = 1000;
}

// A missing font is logged but does not throw: Draw then does nothing and Measure gives 0 by 0.
TextPainter::TextPainter(Surface2D& surface, const std::filesystem::path& font) : _surface(surface) {
    if (Ttf().Init() != 0) {
        throw InvalidOperationError(std::string("SDL_ttf cannot start: ") + Sdl().GetError());
    }
    _font = Ttf().OpenFont(font.c_str(), 16);
    if (!_font) {
        ConsoleLog::LogError("Cannot open the font " + font.string() + ": " + Sdl().GetError() +
                             "; texts are not drawn.");
    }
}

TextPainter::~TextPainter() {
    for (auto& [key, entry] : _entries) {
        _surface.DropText(entry.Texture);
    }
    if (_font) {
        Ttf().CloseFont(_font);
    }
    Ttf().Quit();
}

// Returns nullptr when rendering fails. Failures are not cached, so the next request tries again.
// The entry may be gone after EndFrame.
TextPainter::Entry* TextPainter::Render(const Key& key) {
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        it->second.Used = true;
        return &it->second;
    }
    const auto& [text, size, wrap, horizontal] = key;
    Ttf().SetFontSize(_font, size);
    Ttf().SetFontWrappedAlign(_font, horizontal == TextHorizontal::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                     : horizontal == TextHorizontal::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                           : TTF_WRAPPED_ALIGN_LEFT);
    // White, so that one texture serves every colour through colour modulation.
    SDL_Surface* surface = Ttf().RenderUTF8_Blended_Wrapped(
        _font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!surface) {
        return nullptr;
    }
    Texture2D texture = _surface.MakeText(surface);
    // Marked as used from the start, so it survives the EndFrame of the frame that made it. The
    // size is read before the surface is freed.
    Entry entry{texture, surface->w, surface->h, true};
    Sdl().FreeSurface(surface);
    if (!texture) {
        return nullptr;
    }
    return &_entries.emplace(key, entry).first->second;
}

void TextPainter::Draw(const std::string& text, int pixelSize, const SDL_FRect& area, TextPlacement placement,
                       SDL_Color color) {
    if (!_font || text.empty() || pixelSize <= 0 || color.a == 0) {
        return;
    }
    // A width of 0 breaks lines only at newlines, which is how SdlFront keeps its labels on one
    // line.
    int wrap = std::max(0, static_cast<int>(area.w));
    Entry* entry = Render({text, std::min(pixelSize, MaxPixelSize), wrap, placement.Horizontal});
    if (!entry) {
        return;
    }
    auto w = static_cast<float>(entry->Width), h = static_cast<float>(entry->Height);
    // In an area at x 100 and 200 wide, a text 80 wide starts at 100, 160 or 220 for left, centre
    // or right.
    float x = placement.Horizontal == TextHorizontal::Left     ? area.x
              : placement.Horizontal == TextHorizontal::Center ? area.x + (area.w - w) / 2
                                                               : area.x + area.w - w;
    float y = placement.Vertical == TextVertical::Top      ? area.y
              : placement.Vertical == TextVertical::Middle ? area.y + (area.h - h) / 2
                                                           : area.y + area.h - h;
    _surface.Copy(entry->Texture, {x, y, w, h}, color);
}

SDL_Point TextPainter::Measure(const std::string& text, int pixelSize, int wrapWidth) {
    if (!_font || text.empty() || pixelSize <= 0) {
        return {0, 0};
    }
    // Measuring leaves the texture in the cache, so a left-aligned Draw with the same size and
    // wrap width reuses it.
    Entry* entry =
        Render({text, std::min(pixelSize, MaxPixelSize), std::max(0, wrapWidth), TextHorizontal::Left});
    return entry ? SDL_Point{entry->Width, entry->Height} : SDL_Point{0, 0};
}

void TextPainter::EndFrame() {
    // An entry drawn in one frame has its mark cleared here; if the next frame does not use it,
    // the next call drops it.
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (!it->second.Used) {
            _surface.DropText(it->second.Texture);
            it = _entries.erase(it);
        } else {
            it->second.Used = false;
            ++it;
        }
    }
}

} // namespace vanta
