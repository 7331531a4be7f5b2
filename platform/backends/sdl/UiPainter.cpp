/*
 * Turns the UI draw list into triangles and text, one item after another, so later items cover
 * earlier ones. Each rectangle is flipped to a top-left origin, then an image goes to DrawQuad or
 * DrawRadial by its fill method and a text goes to the text painter at the canvas's scale. Items
 * that are neither are passed over.
 */
#include "UiPainter.h"

#include "SdlColor.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"

#include <cmath>

namespace vanta {

namespace {
// Splits the anchor into column and row, which relies on its values running 0 to 8 row by row from
// the top left: 5 gives column 5 % 3 = 2 (right) and row 5 / 3 = 1 (middle).
TextPlacement TextPlacementOf(ui::TextAnchor anchor) {
    auto index = static_cast<int>(anchor);
    static constexpr TextHorizontal horizontal[] = {TextHorizontal::Left, TextHorizontal::Center,
                                                    TextHorizontal::Right};
    static constexpr TextVertical vertical[] = {TextVertical::Top, TextVertical::Middle,
                                                TextVertical::Bottom};
    return {horizontal[index % 3], vertical[index / 3]};
}
} // namespace

void UiPainter::DrawQuad(Texture2D texture, const SDL_FRect& area, const SDL_FRect& uv, SDL_Color color) {
    float x0 = area.x, y0 = area.y, x1 = area.x + area.w, y1 = area.y + area.h;
    SDL_Vertex corners[4] = {{{x0, y0}, color, {uv.x, uv.y}},
                             {{x1, y0}, color, {uv.w, uv.y}},
                             {{x1, y1}, color, {uv.w, uv.h}},
                             {{x0, y1}, color, {uv.x, uv.h}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    _surface.Triangles(texture, corners, 4, indices, 6);
}

// Builds a fan of triangles round the centre. Its rim points are angle 0, the corners of the
// rectangle that the sweep has passed, and the end angle. On a square, a fill of 0.25 ends at
// 1.571 and passes the corner at 0.785, so two triangles are drawn.
void UiPainter::DrawRadial(Texture2D texture, const SDL_FRect& area, float fill, SDL_Color color) {
    if (fill >= 1) {
        DrawQuad(texture, area, {0, 0, 1, 1}, color);
        return;
    }
    const float hw = area.w / 2, hh = area.h / 2;
    const SDL_FPoint centre{area.x + hw, area.y + hh};
    auto vertex = [&](SDL_FPoint p) {
        return SDL_Vertex{
            p, color, {area.w > 0 ? (p.x - area.x) / area.w : 0, area.h > 0 ? (p.y - area.y) / area.h : 0}};
    };
    // Where the ray at angle (clockwise from the top) leaves the rectangle.
    auto edge = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        // The smaller distance belongs to the side the ray meets first; a direction almost
        // parallel to a side gets a huge distance, which avoids dividing by zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        return SDL_FPoint{centre.x + dx * t, centre.y + dy * t};
    };
    const float end = fill * 2 * Mathf::PI;
    const float corner = std::atan2(hw, hh);
    std::vector<float> angles{0};
    for (float at : {corner, Mathf::PI - corner, Mathf::PI + corner, 2 * Mathf::PI - corner}) {
        // Without a point at each passed corner, the straight edge between two rim points would
        // cut that corner off.
        if (at < end) {
            angles.push_back(at);
        }
    }
    angles.push_back(end);
    _vertices.clear();
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        _vertices.push_back(vertex(centre));
        _vertices.push_back(vertex(edge(angles[i])));
        _vertices.push_back(vertex(edge(angles[i + 1])));
    }
    _surface.Triangles(texture, _vertices.data(), static_cast<int>(_vertices.size()), nullptr, 0);
}

void UiPainter::Draw(Engine& engine, int height) {
    for (const ui::UiDrawItem& item : ui::CollectDrawList(engine)) {
        if (item.Tint.a <= 0) {
            continue;
        }
        // The UI's rectangles have their origin at the bottom left.
        const Rect& r = item.ScreenRect;
        // With a height of 720, a rectangle at y 20 and 50 high starts at 720 - 70 = 650 from the
        // top.
        SDL_FRect area{r.x, static_cast<float>(height) - (r.y + r.height), r.width, r.height};
        SDL_Color color = ToSdlColor(item.Tint);
        if (auto* image = dynamic_cast<ui::Image*>(item.Source)) {
            Texture2D texture = image->GetSprite() ? _surface.Sprite(image->GetSprite()->Texture()) : nullptr;
            float fill = image->Type() == ui::ImageType::Filled ? image->FillAmount() : 1.0f;
            if (fill <= 0) {
                continue;
            }
            // Unfilled images take the horizontal path with a fill of 1, which draws them whole.
            switch (image->Type() == ui::ImageType::Filled ? image->GetFillMethod()
                                                           : ui::FillMethod::Horizontal) {
            case ui::FillMethod::Horizontal:
                DrawQuad(texture, {area.x, area.y, area.w * fill, area.h}, {0, 0, fill, 1}, color);
                break;
            case ui::FillMethod::Vertical:
                // Grows from the bottom.
                DrawQuad(texture, {area.x, area.y + area.h * (1 - fill), area.w, area.h * fill},
                         {0, 1 - fill, 1, 1}, color);
                break;
            case ui::FillMethod::Radial360:
                DrawRadial(texture, area, fill, color);
                break;
            }
        } else if (auto* text = dynamic_cast<ui::Text*>(item.Source)) {
            float scale = item.OnCanvas ? item.OnCanvas->ScaleFactor() : 1.0f;
            int pixels = static_cast<int>(std::lround(static_cast<float>(text->FontSize()) * scale));
            _text.Draw(text->GetText(), pixels, area, TextPlacementOf(text->Alignment()), color);
        }
    }
}

} // namespace vanta
