#pragma once
// The world on the GPU: each built-in shape is one vertex and index buffer, uploaded once, and
// every renderer and particle of a frame is an instance (its placement, colour and emission) of
// one shape, drawn with a depth buffer by a small shader set: lit or unlit colour, texture, fog.
// Only the placements cross to the GPU each frame; no world triangle is transformed, clipped or
// sorted on the CPU. It matches the CPU painter's rules: level planes facing up at the camera are
// the ground, drawn lowest first behind everything else; what is textured or see-through is
// blended, far to near; shapes show their outside only, sprites and particles both sides.
#include "CameraView.h"
#include "GlLibrary.h"
#include "GlProgram.h"
#include "TextureCache.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace vanta {

class Engine;
class Material;
enum class PrimitiveShape;

class GlWorldPainter {
public:
    GlWorldPainter(const GlLibrary& gl, TextureCache& sprites, GLuint white);
    ~GlWorldPainter();
    GlWorldPainter(const GlWorldPainter&) = delete;
    GlWorldPainter& operator=(const GlWorldPainter&) = delete;

    // Clears colour and depth to the sky and draws the world from the main camera.
    void Draw(Engine& engine, int width, int height);

private:
    static constexpr std::size_t ShapeCount = 7;
    struct Mesh {
        GLuint Vertices = 0, Indices = 0;
        GLsizei IndexCount = 0;
    };
    // What the shader reads of one instance.
    struct Instance {
        float Rows[3][4];
        float Normals[3][3];
        float Color[4];
        // rgb, and 1 for lit, 0 for unlit.
        float Emission[4];
    };
    enum class Pass { Ground, Opaque, Blended };
    struct Item {
        Instance Data;
        std::size_t Shape;
        GLuint Texture;
        Pass Kind;
        // Shapes are seen from outside only.
        bool Culled;
        // A mirroring scale turns the faces' winding round.
        bool Mirrored;
        // Ground: the world height; otherwise the distance along the view.
        float Order;
    };

    GLuint MaterialTexture(const Material& material);
    void AddItem(const Item& item);
    void DrawRuns(std::vector<Item>& items);

    // One program for plain colours, one that samples a texture: a plain pixel fetches nothing.
    struct Shading {
        Shading(const GlLibrary& gl, bool textured);
        GlProgram Program;
        GLint ViewProjection, Eye, Ambient, ToLight, Fog, FogColor;
    };

    const GlLibrary& _gl;
    TextureCache& _sprites;
    GLuint _white;
    std::array<Shading, 2> _shadings;
    const Shading* _using = nullptr;
    std::array<Mesh, ShapeCount> _meshes;
    GLuint _vao = 0, _instances = 0;
    CameraView _view;
    std::vector<Item> _ground, _opaque, _blended;
    std::vector<Instance> _upload;
    std::set<std::string> _missingTextures;
};

} // namespace vanta
