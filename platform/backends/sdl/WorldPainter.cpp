/*
 * Paints the 3D world as 2D triangles without a depth buffer. Draw clears the target, sets up the
 * view and the fog, and passes meshes, sprites and particles through AddPolygon, which clips, fogs
 * and projects them into one triangle list. Only when everything is collected is the list sorted
 * into painting order and sent off by Flush. The view and fog members must therefore be set before
 * anything is added. The polygon, window and batch buffers are scratch space, refilled for each
 * use.
 */
#include "WorldPainter.h"

#include "PrimitiveMesh.h"
#include "SdlColor.h"
#include "SdlLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace vanta {

namespace {
// Towards the light: from above, a little from the left and from behind a camera that looks along +z.
const Vector3 ToLight = Vector3{-0.3f, 0.8f, -0.5f}.Normalized();
// Quads longer than this in the world are cut, so that sorting by depth works on small pieces
// and the fog, one colour a piece, changes in small steps along a long road.
constexpr float CellSize = 2.0f;
// Caps a quad at 256 x 256 cells; a side longer than 512 units therefore gets cells longer than
// CellSize.
constexpr int MaxCellsPerSide = 256;
// How nearly upright a plane's normal must be for the plane to be drawn as ground.
constexpr float GroundNormalY = 0.999f;

// Ambient is the floor, and the light fills the rest up to the full base colour. With a base of
// 0.5, ambient 0.4 and a lambert of 0.5, a channel is 0.5 * (0.4 + 0.6 * 0.5) = 0.35 before
// emission is added. Faces turned from the light keep the ambient share, and alpha passes through.
Color Shade(Color base, Color emission, Color ambient, Vector3 normal) {
    float lambert = std::max(0.0f, Vector3::Dot(normal, ToLight));
    auto channel = [&](float c, float a, float e) { return Mathf::Clamp01(c * (a + (1 - a) * lambert) + e); };
    return {channel(base.r, ambient.r, emission.r), channel(base.g, ambient.g, emission.g),
            channel(base.b, ambient.b, emission.b), base.a};
}

bool UprightRectangle(const std::vector<SDL_Vertex>& polygon) {
    if (polygon.size() != 4) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const SDL_FPoint& a = polygon[i].position;
        const SDL_FPoint& b = polygon[(i + 1) % 4].position;
        if (std::fabs(a.x - b.x) > 0.01f && std::fabs(a.y - b.y) > 0.01f) {
            return false;
        }
    }
    return true;
}

// A length of 5 gives ceil(2.5) = 3 cells, and a length of 0 still gives 1, so AddPatch does not
// divide by zero.
int Cells(float length) {
    return std::clamp(static_cast<int>(std::ceil(length / CellSize)), 1, MaxCellsPerSide);
}

// An item's transform, applied as scale, then rotation, then translation. NormalToWorld divides by
// each scale component, so Degenerate must have ruled out zeros first.
struct Placement {
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale;
    Vector3 ToWorld(Vector3 local) const { return Position + Rotation * Vector3::Scale(local, Scale); }
    // Normals scale by the inverse, so that they stay square to a stretched surface.
    Vector3 NormalToWorld(Vector3 local) const {
        return (Rotation * Vector3{local.x / Scale.x, local.y / Scale.y, local.z / Scale.z}).Normalized();
    }
};

bool Degenerate(Vector3 scale) {
    return std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f;
}

} // namespace

// Clipping changes the caller's buffer in place and may leave nothing. The triangles of one
// polygon share a colour and a depth, both taken at the average of its corners, so the stable sort
// keeps them together. Fog goes by the distance from the eye while sorting goes by z, and fog
// leaves alpha alone.
void WorldPainter::AddPolygon(std::vector<ViewVertex>& polygon, const Surface& surface) {
    _view.Clip(polygon);
    if (polygon.empty()) {
        return;
    }
    Vector3 middle;
    for (const ViewVertex& v : polygon) {
        middle += v.View;
    }
    middle = middle / static_cast<float>(polygon.size());
    // One colour a polygon: the rasteriser fills uniform triangles much faster, and polygons are small.
    Color c = Color::Lerp(_fogColor, surface.Lit, _fog.Visibility(middle.Magnitude()));
    const SDL_Color color{ColorChannel(c.r), ColorChannel(c.g), ColorChannel(c.b),
                          ColorChannel(surface.Lit.a)};
    _window.clear();
    for (const ViewVertex& v : polygon) {
        Vector2 p = _view.ToWindow(v.View);
        _window.push_back(SDL_Vertex{{p.x, p.y}, color, {v.Uv.x, v.Uv.y}});
    }
    const std::size_t count = _window.size();
    if (UprightRectangle(_window)) {
        // SDL's software renderer turns two triangles forming an upright rectangle into one
        // rectangle copy, which rounds its edges apart from the neighbours' (leaving seams) and
        // maps textures wrongly for one of the diagonals; a fan round the centre avoids it.
        SDL_Vertex centre = _window[0];
        centre.position = {(_window[0].position.x + _window[2].position.x) / 2,
                           (_window[0].position.y + _window[2].position.y) / 2};
        centre.tex_coord = {(_window[0].tex_coord.x + _window[2].tex_coord.x) / 2,
                            (_window[0].tex_coord.y + _window[2].tex_coord.y) / 2};
        for (std::size_t i = 0; i < count; ++i) {
            _triangles.push_back({{centre, _window[i], _window[(i + 1) % count]},
                                  surface.Texture,
                                  middle.z,
                                  surface.Ground,
                                  surface.Height});
        }
        return;
    }
    // Clipping a convex polygon leaves it convex, so a fan from the first corner covers it: 5
    // corners give 3 triangles.
    for (std::size_t i = 2; i < count; ++i) {
        _triangles.push_back({{_window[0], _window[i - 1], _window[i]},
                              surface.Texture,
                              middle.z,
                              surface.Ground,
                              surface.Height});
    }
}

// Looks the sprite up by name on each call, but a name that failed once stays in _missingTextures
// and is not tried again. A null result draws the material in its plain colour.
SDL_Texture* WorldPainter::MaterialTexture(const Material& material) {
    const std::string& name = material.Texture();
    if (name.empty() || _missingTextures.count(name) > 0) {
        return nullptr;
    }
    try {
        return static_cast<SDL_Texture*>(_textures.Get(RenderAssets::Current().LoadSprite(name)->Texture()));
    } catch (const KeyNotFoundError& error) {
        // Said once, not every frame.
        _missingTextures.insert(name);
        ConsoleLog::LogError(std::string(error.what()) + " The material '" + material.Name() +
                             "' shows its colour alone.");
        return nullptr;
    }
}

// Gathers patches, a bounding radius and colours from the mesh or sprite, then sends the patches
// to AddPatch, leaving out a mesh's far sides. Flat scales are dropped first because the normals
// divide by them. A mesh without a material is drawn white, and other kinds of renderer are passed
// over.
void WorldPainter::AddRenderer(const RenderItem& item, Color ambient) {
    if (Degenerate(item.Scale)) {
        return;
    }
    const std::vector<Patch>* patches = nullptr;
    float radius = 0;
    Color base = Color::White();
    Color emission = Color::Black();
    Surface surface;
    // Shapes are lit and seen from outside only; sprites show their own colours from both sides.
    bool solid = true;
    bool plane = false;
    std::vector<Patch> spriteQuad;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(item.Source)) {
        plane = mesh->Shape() == PrimitiveShape::Plane;
        patches = &PrimitivePatches(mesh->Shape());
        radius = PrimitiveRadius(mesh->Shape());
        if (MaterialPtr material = mesh->SharedMaterial()) {
            base = material->MainColor();
            emission = material->Emission();
            surface.Texture = MaterialTexture(*material);
        }
    } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(item.Source)) {
        if (!sprite->GetSprite()) {
            return;
        }
        surface.Texture = static_cast<SDL_Texture*>(_textures.Get(sprite->GetSprite()->Texture()));
        Vector2 half = sprite->Size() / 2;
        spriteQuad.push_back({{Vector3{-half.x, -half.y, 0}, Vector3{half.x, -half.y, 0},
                               Vector3{half.x, half.y, 0}, Vector3{-half.x, half.y, 0}},
                              4,
                              -Vector3::Forward()});
        patches = &spriteQuad;
        radius = half.Magnitude();
        base = sprite->GetColor();
        solid = false;
    } else {
        return;
    }
    const Placement placement{item.Position, item.Rotation, item.Scale};
    // The largest scale keeps the bounding sphere big enough for a stretched shape: a radius of
    // 0.5 with scale (1, 4, 1) becomes 2.
    float largestScale =
        std::max({std::fabs(item.Scale.x), std::fabs(item.Scale.y), std::fabs(item.Scale.z)});
    if (_view.Outside(_view.ToView(item.Position), radius * largestScale)) {
        return;
    }
    for (const Patch& patch : *patches) {
        std::array<Vector3, 4> corners;
        for (std::size_t i = 0; i < 4; ++i) {
            corners[i] = placement.ToWorld(patch.Corners[i]);
        }
        Vector3 normal = placement.NormalToWorld(patch.Normal);
        // The patch faces away, or is seen edge on, when its normal does not point back towards
        // the eye. One corner is enough to test a flat patch.
        if (solid && Vector3::Dot(normal, corners[0] - _view.Position()) >= 0) {
            continue;
        }
        surface.Lit = solid ? Shade(base, emission, ambient, normal) : base;
        // Seen from above, a lower level plane is behind a higher one wherever both show, and
        // behind anything standing on it; depth order cannot tell a road from the grass under it.
        surface.Ground = plane && normal.y >= GroundNormalY;
        surface.Height = corners[0].y;
        AddPatch(corners, patch.CornerCount, surface);
    }
}

// Cuts a quad into cells along two edges that meet at its first corner, so a 4 x 7 quad becomes 2
// x 4 cells. Triangles are passed on whole and without texture coordinates.
void WorldPainter::AddPatch(const std::array<Vector3, 4>& w, int cornerCount, const Surface& surface) {
    if (cornerCount == 3) {
        _polygon.clear();
        for (std::size_t i = 0; i < 3; ++i) {
            _polygon.push_back({_view.ToView(w[i]), {}});
        }
        AddPolygon(_polygon, surface);
        return;
    }
    int nu = Cells(Vector3::Distance(w[0], w[1]));
    int nv = Cells(Vector3::Distance(w[0], w[3]));
    auto at = [&](float u, float v) {
        return Vector3::LerpUnclamped(Vector3::LerpUnclamped(w[0], w[1], u),
                                      Vector3::LerpUnclamped(w[3], w[2], u), v);
    };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // Neighbouring cells compute their shared border from the same fraction, so no gaps
            // open between them.
            float u0 = static_cast<float>(i) / nu, u1 = static_cast<float>(i + 1) / nu;
            float v0 = static_cast<float>(j) / nv, v1 = static_cast<float>(j + 1) / nv;
            // Texture rows run from the top, the patch's v from the bottom.
            _polygon.clear();
            _polygon.push_back({_view.ToView(at(u0, v0)), {u0, 1 - v0}});
            _polygon.push_back({_view.ToView(at(u1, v0)), {u1, 1 - v0}});
            _polygon.push_back({_view.ToView(at(u1, v1)), {u1, 1 - v1}});
            _polygon.push_back({_view.ToView(at(u0, v1)), {u0, 1 - v1}});
            AddPolygon(_polygon, surface);
        }
    }
}

// Corners are offset in view space, after the camera's transform, which is what keeps the square
// facing the viewer. Particles take the fog but no light, and enter the same sort as the
// renderers' triangles.
void WorldPainter::AddParticles(const ParticleSystem& system) {
    for (const Particle& particle : system.Particles()) {
        // Square to the camera.
        Vector3 centre = _view.ToView(particle.Position);
        float h = particle.Size / 2;
        _polygon.clear();
        _polygon.push_back({centre + Vector3{-h, -h, 0}, {}});
        _polygon.push_back({centre + Vector3{h, -h, 0}, {}});
        _polygon.push_back({centre + Vector3{h, h, 0}, {}});
        _polygon.push_back({centre + Vector3{-h, h, 0}, {}});
        AddPolygon(_polygon, {particle.StartColor, nullptr});
    }
}

// A skybox material's colour wins over the camera's background, and black is left when there is
// neither. The target is cleared before the camera is checked, so a scene without one does not
// keep the previous frame.
void WorldPainter::Draw(Engine& engine, int width, int height) {
    _triangles.clear();
    Camera* camera = Camera::Main();
    MaterialPtr sky = RenderSettings::Skybox();
    Color background = sky ? sky->MainColor() : camera ? camera->BackgroundColor() : Color::Black();
    Sdl().SetRenderDrawColor(_renderer, ColorChannel(background.r), ColorChannel(background.g),
                             ColorChannel(background.b), 255);
    Sdl().RenderClear(_renderer);
    if (!camera) {
        return;
    }
    const Transform& eye = camera->GetTransform();
    _view = CameraView(eye.Position(), eye.Rotation(), camera->FieldOfView(), camera->NearClipPlane(),
                       camera->FarClipPlane(), static_cast<float>(width), static_cast<float>(height));
    _fog = FogModel::FromRenderSettings();
    _fogColor = RenderSettings::FogColor();
    const Color ambient = RenderSettings::AmbientLight();

    for (const RenderItem& item : CollectRenderItems(engine)) {
        AddRenderer(item, ambient);
    }
    for (ParticleSystem* system : engine.EnabledComponents<ParticleSystem>()) {
        if (system->IsActiveAndEnabled() && !system->IsDestroyRequested()) {
            AddParticles(*system);
        }
    }

    // A ground plane at height 0 is painted before one at 0.1 even where it is nearer; depth
    // decides only between ground of equal height and among everything else. Being stable, the
    // sort leaves triangles with equal keys in the order they were added.
    std::stable_sort(_triangles.begin(), _triangles.end(), [](const Triangle& a, const Triangle& b) {
        if (a.Ground != b.Ground) {
            return a.Ground;
        }
        if (a.Ground && a.Height != b.Height) {
            return a.Height < b.Height;
        }
        return a.Depth > b.Depth;
    });
    Flush();
}

// Sends runs of neighbouring triangles with the same texture and blending in one call. Only
// neighbours can be merged, because the painting order must hold.
void WorldPainter::Flush() {
    _batch.clear();
    SDL_Texture* texture = nullptr;
    bool blended = false;
    auto draw = [&] {
        if (!_batch.empty()) {
            Sdl().SetRenderDrawBlendMode(_renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            Sdl().RenderGeometry(_renderer, texture, _batch.data(), static_cast<int>(_batch.size()), nullptr,
                                 0);
            _batch.clear();
        }
    };
    for (const Triangle& triangle : _triangles) {
        // Blending costs the software rasteriser an extra pass, so opaque runs go without.
        bool blend = triangle.Texture || triangle.Vertices[0].color.a < 255;
        if (triangle.Texture != texture || blend != blended) {
            // The waiting batch must go out before texture and blended change, since draw reads
            // both.
            draw();
            texture = triangle.Texture;
            blended = blend;
        }
        _batch.insert(_batch.end(), std::begin(triangle.Vertices), std::end(triangle.Vertices));
    }
    draw();
}

} // namespace vanta
