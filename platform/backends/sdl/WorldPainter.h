#pragma once
// Draws the world as the main camera sees it: the sky colour behind, then the level planes seen
// from above (the ground), lowest first, then the triangles of every other renderer and particle,
// far to near (painter's algorithm), flat-shaded by a fixed light, faded into the fog with distance.
#include "CameraView.h"
#include "Fog.h"
#include "TextureCache.h"

#include <SDL.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace vanta {

class Engine;
class Material;
class ParticleSystem;
struct RenderItem;

class WorldPainter {
public:
    WorldPainter(SDL_Renderer* renderer, TextureCache& textures) : _renderer(renderer), _textures(textures) {}
    // Fills the whole target; without a camera only the sky colour shows.
    void Draw(Engine& engine, int width, int height);

private:
    struct Triangle {
        SDL_Vertex Vertices[3];
        SDL_Texture* Texture;
        float Depth;
        bool Ground;
        float Height;
    };
    struct Surface {
        Color Lit;
        SDL_Texture* Texture = nullptr;
        // A level plane facing up at the camera, and its world height.
        bool Ground = false;
        float Height = 0;
    };
    // A material's texture, nullptr without one or when its sprite is missing.
    SDL_Texture* MaterialTexture(const Material& material);
    void AddRenderer(const RenderItem& item, Color ambient);
    // A patch in world space: a quad is cut into cells first.
    void AddPatch(const std::array<Vector3, 4>& corners, int cornerCount, const Surface& surface);
    void AddParticles(const ParticleSystem& system);
    // Clips a view-space polygon and adds it as a fan of triangles.
    void AddPolygon(std::vector<ViewVertex>& polygon, const Surface& surface);
    void Flush();

    SDL_Renderer* _renderer;
    TextureCache& _textures;
    CameraView _view;
    Color _fogColor;
    FogModel _fog;
    std::vector<Triangle> _triangles;
    std::vector<ViewVertex> _polygon;
    std::vector<SDL_Vertex> _window;
    std::vector<SDL_Vertex> _batch;
    std::set<std::string> _missingTextures;
};

} // namespace vanta
