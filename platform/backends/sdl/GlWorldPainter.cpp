/*
 * Gathers a frame's visible renderers and particles into instances of a few shared meshes and
 * draws them with two shader programs. Draw clears the target, sorts the gathered items into
 * ground, opaque and blended lists, orders each list, sets the frame's uniforms, and passes the
 * lists to DrawRuns, which makes one instanced call per stretch of like neighbours. Opaque items
 * go first because the ground and blended passes test against the depth they leave. The shader's
 * attribute locations, the vertex and instance structs and the pointers set in DrawRuns must
 * change together.
 */
#include "GlWorldPainter.h"

#include "Fog.h"
#include "GlSurface2D.h"
#include "PrimitiveMesh.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <typeinfo>

namespace vanta {

namespace {

// The CPU painter's light and ground rule (WorldPainter.cpp), which both painters must share.
const Vector3 ToLight = Vector3{-0.3f, 0.8f, -0.5f}.Normalized();
// The cosine of the largest tilt that still counts as level: about 2.6 degrees away from straight
// up.
constexpr float GroundNormalY = 0.999f;
// Apart in depth, level planes one over the other, yet all behind anything standing in view.
constexpr float GroundDepthStep = 1.0f / (1 << 20);

// Each instance brings its matrix as three rows, applied by dot products, but its normal matrix as
// three columns, as the mat3 constructor expects. The alpha of aEmission selects between the raw
// colour (0) and the lit one (1). With ambient 0.2 and a lambert term of 0.5, the light factor is
// 0.2 + 0.8 * 0.5 = 0.6.
const char* VertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uToLight;
out vec4 vColor;
out vec2 vUv;
// The world position, exact at every pixel, where a distance interpolated over a long plane is not.
out vec3 vWorld;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, local), dot(aRow1, local), dot(aRow2, local));
    vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    float lambert = max(0.0, dot(normal, uToLight));
    vec3 lit = clamp(aColor.rgb * (uAmbient + (1.0 - uAmbient) * lambert) + aEmission.rgb, 0.0, 1.0);
    vColor = vec4(mix(aColor.rgb, lit, aEmission.a), aColor.a);
    vUv = aUv;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// uFog: mode (0 none, 1 linear, 2 exponential, 3 exponential squared), density, start, end.
const char* FragmentShader = R"(#version 300 es
precision highp float;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec4 uFog;
uniform vec3 uFogColor;
out vec4 color;
float Visibility(float d) {
    if (uFog.x < 0.5) {
        return 1.0;
    }
    if (uFog.x < 1.5) {
        if (uFog.w <= uFog.z) {
            return d < uFog.z ? 1.0 : 0.0;
        }
        return clamp((uFog.w - d) / (uFog.w - uFog.z), 0.0, 1.0);
    }
    if (uFog.x < 2.5) {
        return clamp(exp(-uFog.y * d), 0.0, 1.0);
    }
    float x = uFog.y * d;
    return clamp(exp(-x * x), 0.0, 1.0);
}
void main() {
    vec3 rgb = mix(uFogColor, vColor.rgb, Visibility(distance(vWorld, uEye)));
#ifdef TEXTURED
    color = vec4(rgb, vColor.a) * texture(uTexture, vUv);
#else
    color = vec4(rgb, vColor.a);
#endif
}
)";

// Both programs come from one source and differ by a single define, so a change to the fog or
// colour code reaches the two alike.
std::string FragmentShaderFor(bool textured) {
    std::string source = FragmentShader;
    // The version line comes first; the switch right after it.
    const std::size_t line = source.find('\n') + 1;
    return source.insert(line, textured ? "#define TEXTURED 1\n" : "");
}

// Eight packed floats, 32 bytes. DrawRuns finds the fields with offsetof, but their component
// counts are written out there and must follow any change here.
struct MeshVertex {
    float Position[3];
    float Normal[3];
    float Uv[2];
};

// Flat patches as triangles wound clockwise on screen when seen from outside.
void BuildMesh(PrimitiveShape shape, std::vector<MeshVertex>& vertices, std::vector<GLushort>& indices) {
    // Patches share no vertices, even where their corners meet, because each corner carries the
    // flat normal of its own patch.
    for (const Patch& patch : PrimitivePatches(shape)) {
        // Taken before the patch's corners are added, so it is the index of corner 0. Indices have
        // 16 bits: a shape with more than 65536 vertices would wrap round to wrong corners.
        const auto first = static_cast<GLushort>(vertices.size());
        const Vector3& n = patch.Normal;
        // The CPU painter's texture mapping: u along the first edge, v (rows from the top) along
        // the last; triangles carry no mapping.
        const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < patch.CornerCount; ++i) {
            const Vector3& p = patch.Corners[static_cast<std::size_t>(i)];
            const Vector2 t = patch.CornerCount == 4 ? uv[i] : Vector2{0, 0};
            vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}});
        }
        auto triangle = [&](int a, int b, int c) {
            const Vector3& pa = patch.Corners[static_cast<std::size_t>(a)];
            const Vector3& pb = patch.Corners[static_cast<std::size_t>(b)];
            const Vector3& pc = patch.Corners[static_cast<std::size_t>(c)];
            // Counter-clockwise about the outward normal turns clockwise on the screen of a
            // camera that looks along +z.
            if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), n) < 0) {
                // Corners (0,0,0), (1,0,0), (0,1,0) have a cross product along +z. If the outward
                // normal is -z, the dot product is -1 and the last two corners change places, so a
                // patch may list its corners in either direction.
                std::swap(b, c);
            }
            for (int corner : {a, b, c}) {
                indices.push_back(static_cast<GLushort>(first + corner));
            }
        };
        triangle(0, 1, 2);
        // A quad is split along the diagonal from corner 0 to corner 2, which covers it exactly as
        // long as it is convex.
        if (patch.CornerCount == 4) {
            triangle(0, 2, 3);
        }
    }
}

// True when an axis is squeezed to almost nothing, whatever its sign. Draw tests the transform's
// scale with this, because both Place and the ground test divide by scale.
bool Degenerate(Vector3 scale) {
    return std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f;
}

// Rounds to the nearest of 256 steps. Draw also uses it to judge opacity: alpha 0.999 gives 254.7,
// hence 255 and opaque, while 0.99 gives 252 and is blended.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
}

// Placement and normals of an instance: world = R (S p) + T; normals by R S^-1.
void Place(float rows[3][4], float normals[3][3], Vector3 position, Quaternion rotation, Vector3 scale) {
    // The rotated unit axes are the columns of the rotation matrix R.
    const Vector3 axes[3] = {rotation * Vector3{1, 0, 0}, rotation * Vector3{0, 1, 0},
                             rotation * Vector3{0, 0, 1}};
    const float s[3] = {scale.x, scale.y, scale.z};
    const float t[3] = {position.x, position.y, position.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float axis[3] = {axes[j].x, axes[j].y, axes[j].z};
            // Scaling in local space before rotating multiplies column j, not row j, by the scale
            // of axis j.
            rows[i][j] = axis[i] * s[j];
        }
        rows[i][3] = t[i];
    }
    for (int j = 0; j < 3; ++j) {
        // Dividing by the scale keeps normals perpendicular under uneven stretching. With scale
        // (2,1,1), normal (1,1,0) becomes (0.5,1,0) and the surface direction (1,-1,0) becomes
        // (2,-1,0), whose dot product is still 0. The length is not kept, so the shader
        // normalizes. The first index here is the column, unlike in rows.
        normals[j][0] = axes[j].x / s[j];
        normals[j][1] = axes[j].y / s[j];
        normals[j][2] = axes[j].z / s[j];
    }
}

} // namespace

// Program is declared first in the struct and so is built before the uniform lookups that need it.
GlWorldPainter::Shading::Shading(const GlLibrary& gl, bool textured)
    : Program(gl, VertexShader, FragmentShaderFor(textured).c_str()),
      ViewProjection(Program.Uniform("uViewProjection")), Eye(Program.Uniform("uEye")),
      Ambient(Program.Uniform("uAmbient")), ToLight(Program.Uniform("uToLight")),
      Fog(Program.Uniform("uFog")), FogColor(Program.Uniform("uFogColor")) {
    // Uniform1i writes to the program in use, so this must come first. The sampler then stays on
    // unit 0, the unit Draw makes active.
    Program.Use();
    gl.Uniform1i(Program.Uniform("uTexture"), 0);
}

// Needs a current GL context. The order of the two shadings matters: DrawRuns picks index 0 for
// plain runs and 1 for textured ones.
GlWorldPainter::GlWorldPainter(const GlLibrary& gl, TextureCache& sprites, GLuint white)
    : _gl(gl), _sprites(sprites), _white(white), _shadings{Shading(gl, false), Shading(gl, true)} {
    _gl.GenVertexArrays(1, &_vao);
    _gl.GenBuffers(1, &_instances);
    // Bound through the whole setup because the vertex array records the enabled attributes, their
    // divisors and the element buffer binding.
    _gl.BindVertexArray(_vao);
    for (std::size_t shape = 0; shape < ShapeCount; ++shape) {
        std::vector<MeshVertex> vertices;
        std::vector<GLushort> indices;
        // Relies on the shape enumerators running from 0 to ShapeCount - 1 without gaps; Draw
        // turns a shape into a mesh index by the reverse cast.
        BuildMesh(static_cast<PrimitiveShape>(shape), vertices, indices);
        Mesh& mesh = _meshes[shape];
        _gl.GenBuffers(1, &mesh.Vertices);
        _gl.BindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                       vertices.data(), GL_STATIC_DRAW);
        _gl.GenBuffers(1, &mesh.Indices);
        _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
        _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                       indices.data(), GL_STATIC_DRAW);
        mesh.IndexCount = static_cast<GLsizei>(indices.size());
    }
    for (GLuint location = 0; location <= 10; ++location) {
        _gl.EnableVertexAttribArray(location);
        // Locations 0 to 2 step per vertex, 3 to 10 once per instance. This is fixed for good
        // here, while the pointers change with each run.
        _gl.VertexAttribDivisor(location, location >= 3 ? 1 : 0);
    }
    _gl.BindVertexArray(0);
}

// Needs the GL context still current. The white texture and the sprite cache belong to the caller
// and are left alone.
GlWorldPainter::~GlWorldPainter() {
    for (Mesh& mesh : _meshes) {
        _gl.DeleteBuffers(1, &mesh.Vertices);
        _gl.DeleteBuffers(1, &mesh.Indices);
    }
    _gl.DeleteBuffers(1, &_instances);
    _gl.DeleteVertexArrays(1, &_vao);
}

// Returns 0 for "no texture". Draw relies on that to choose the pass before it puts the white
// texture in its place.
GLuint GlWorldPainter::MaterialTexture(const Material& material) {
    const std::string& name = material.Texture();
    // A name that failed once is not looked up again during this painter's lifetime, even if such
    // a sprite appears later.
    if (name.empty() || _missingTextures.count(name) > 0) {
        return 0;
    }
    // Only a missing key falls back to plain colour; other exceptions pass on through Draw.
    try {
        return GlSurface2D::AsId(_sprites.Get(RenderAssets::Current().LoadSprite(name)->Texture()));
    } catch (const KeyNotFoundError& error) {
        // Said once, not every frame.
        _missingTextures.insert(name);
        ConsoleLog::LogError(std::string(error.what()) + " The material '" + material.Name() +
                             "' shows its colour alone.");
        return 0;
    }
}

void GlWorldPainter::AddItem(const Item& item) {
    switch (item.Kind) {
    case Pass::Ground:
        _ground.push_back(item);
        break;
    case Pass::Opaque:
        _opaque.push_back(item);
        break;
    case Pass::Blended:
        _blended.push_back(item);
        break;
    }
}

void GlWorldPainter::Draw(Engine& engine, int width, int height) {
    _ground.clear();
    _opaque.clear();
    _blended.clear();
    Camera* camera = Camera::Main();
    MaterialPtr sky = RenderSettings::Skybox();
    // The skybox material's colour wins over the camera's; with neither, the frame is black. The
    // clear happens even when there is no camera to draw from.
    Color background = sky ? sky->MainColor() : camera ? camera->BackgroundColor() : Color::Black();
    _gl.Viewport(0, 0, width, height);
    // The depth mask also governs Clear: with it off, the depth of the previous frame would
    // survive.
    _gl.DepthMask(GL_TRUE);
    _gl.ClearColor(Channel(background.r) / 255.0f, Channel(background.g) / 255.0f,
                   Channel(background.b) / 255.0f, 1.0f);
    _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        return;
    }
    const Transform& eye = camera->GetTransform();
    const Vector3 eyePosition = eye.Position();
    const Quaternion eyeRotation = eye.Rotation();
    _view = CameraView(eyePosition, eyeRotation, camera->FieldOfView(), camera->NearClipPlane(),
                       camera->FarClipPlane(), static_cast<float>(width), static_cast<float>(height));
    const Color ambient = RenderSettings::AmbientLight();

    for (Renderer* renderer : engine.EnabledComponents<Renderer>()) {
        if (!renderer->IsActiveAndEnabled() || renderer->IsDestroyRequested()) {
            continue;
        }
        const Transform& transform = renderer->GetTransform();
        const Vector3 lossy = transform.LossyScale();
        // A sprite folds its size into this copy, while lossy keeps the transform's own scale for
        // the culling radius.
        Vector3 scale = lossy;
        if (Degenerate(scale)) {
            continue;
        }
        Item item{};
        Color base = Color::White();
        Color emission = Color::Black();
        float radius = 0;
        bool lit = true;
        bool plane = false;
        item.Texture = 0;
        // Both renderer types are final: the exact type is the whole test.
        if (typeid(*renderer) == typeid(MeshRenderer)) {
            auto* mesh = static_cast<MeshRenderer*>(renderer);
            item.Shape = static_cast<std::size_t>(mesh->Shape());
            plane = mesh->Shape() == PrimitiveShape::Plane;
            radius = PrimitiveRadius(mesh->Shape());
            if (MaterialPtr material = mesh->SharedMaterial()) {
                base = material->MainColor();
                emission = material->Emission();
                item.Texture = MaterialTexture(*material);
            }
        } else if (typeid(*renderer) == typeid(SpriteRenderer)) {
            auto* sprite = static_cast<SpriteRenderer*>(renderer);
            if (!sprite->GetSprite()) {
                continue;
            }
            item.Texture = GlSurface2D::AsId(_sprites.Get(sprite->GetSprite()->Texture()));
            const Vector2 size = sprite->Size();
            item.Shape = static_cast<std::size_t>(PrimitiveShape::Quad);
            // Half the diagonal: a 3 by 4 sprite gives (1.5, 2) and so a radius of 2.5. The
            // transform's scale is applied later, in the culling test.
            radius = (size / 2).Magnitude();
            scale = Vector3::Scale(scale, {size.x, size.y, 1});
            base = sprite->GetColor();
            lit = false;
        } else {
            continue;
        }
        const Vector3 position = transform.Position();
        const Vector3 centre = _view.ToView(position);
        // The largest factor keeps the bounding sphere big enough under uneven scale: radius 0.5
        // with scale (1,-3,2) is tested as 1.5.
        const float largest = std::max({std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)});
        if (_view.Outside(centre, radius * largest)) {
            continue;
        }
        const Quaternion rotation = transform.Rotation();
        Place(item.Data.Rows, item.Data.Normals, position, rotation, scale);
        item.Data.Color[0] = base.r;
        item.Data.Color[1] = base.g;
        item.Data.Color[2] = base.b;
        item.Data.Color[3] = base.a;
        item.Data.Emission[0] = emission.r;
        item.Data.Emission[1] = emission.g;
        item.Data.Emission[2] = emission.b;
        item.Data.Emission[3] = lit ? 1.0f : 0.0f;
        item.Culled = lit;
        // An odd number of negative factors mirrors the shape; two cancel out. So (-1,1,1) is
        // mirrored and (-1,-1,1) is not.
        item.Mirrored = scale.x * scale.y * scale.z < 0;
        // The local up axis, carried over as a normal. Dividing by scale.y turns it downward for a
        // negative height scale, and such a plane then fails the ground test.
        const Vector3 normal = (rotation * Vector3{0, 1 / scale.y, 0}).Normalized();
        // A texture may be see-through in places, so anything textured is blended whatever its
        // colour's alpha.
        const bool blended = item.Texture != 0 || Channel(base.a) < 255;
        // Tested before blending counts, so a textured or see-through level plane still goes to
        // the ground list, ordered by height instead of distance.
        if (plane && normal.y >= GroundNormalY) {
            item.Kind = Pass::Ground;
            item.Order = position.y;
        } else {
            item.Kind = blended ? Pass::Blended : Pass::Opaque;
            item.Order = centre.z;
        }
        // Must follow the blending choice: with the white texture already filled in, every item
        // would look textured.
        if (!item.Texture) {
            item.Texture = _white;
        }
        AddItem(item);
    }
    // Particles: unlit squares turned to the camera.
    for (ParticleSystem* system : engine.EnabledComponents<ParticleSystem>()) {
        if (!system->IsActiveAndEnabled() || system->IsDestroyRequested()) {
            continue;
        }
        // Particles get no culling test here; the GPU clips those out of view.
        for (const Particle& particle : system->Particles()) {
            // The zeroed emission matters: its alpha of 0 marks the particle as unlit.
            Item item{};
            item.Shape = static_cast<std::size_t>(PrimitiveShape::Quad);
            item.Texture = _white;
            // The camera's own rotation sets the square parallel to the screen, rather than aiming
            // it at the eye.
            Place(item.Data.Rows, item.Data.Normals, particle.Position, eyeRotation,
                  {particle.Size, particle.Size, 1});
            const Color c = particle.StartColor;
            item.Data.Color[0] = c.r;
            item.Data.Color[1] = c.g;
            item.Data.Color[2] = c.b;
            item.Data.Color[3] = c.a;
            item.Culled = false;
            item.Kind = Channel(c.a) < 255 ? Pass::Blended : Pass::Opaque;
            item.Order = _view.ToView(particle.Position).z;
            AddItem(item);
        }
    }
    if (_ground.empty() && _opaque.empty() && _blended.empty()) {
        return;
    }
    // The sort is stable, so planes at the same height keep the order in which they were gathered.
    std::stable_sort(_ground.begin(), _ground.end(),
                     [](const Item& a, const Item& b) { return a.Order < b.Order; });
    // The depth buffer settles what is visible, so the order is free to serve batching: equal keys
    // become neighbours and DrawRuns merges them.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.Shape, a.Texture, a.Culled, a.Mirrored) <
               std::tie(b.Shape, b.Texture, b.Culled, b.Mirrored);
    });
    std::stable_sort(_blended.begin(), _blended.end(),
                     [](const Item& a, const Item& b) { return a.Order > b.Order; });

    // The camera: view space x right, y up, z forward; clip space as the CPU painter's window.
    const float n = camera->NearClipPlane(), f = camera->FarClipPlane();
    // The field of view is the vertical angle; the horizontal one follows from the aspect ratio.
    // At 60 degrees tanY is 0.577, and a 1920 by 1080 target gives tanX 1.026.
    const float tanY = std::tan(camera->FieldOfView() * 0.5f * Mathf::Deg2Rad);
    const float tanX = tanY * (height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    const Quaternion inverse = eyeRotation.Inverse();
    const Vector3 rows[3] = {inverse * Vector3{1, 0, 0}, inverse * Vector3{0, 1, 0},
                             inverse * Vector3{0, 0, 1}};
    // view = V (w - eye), V's columns being rows[j]; rows of V follow.
    float v[3][4];
    // Gathers component i of the three columns into row i, a transpose.
    for (int i = 0; i < 3; ++i) {
        const float r[3] = {i == 0   ? rows[0].x
                            : i == 1 ? rows[0].y
                                     : rows[0].z,
                            i == 0   ? rows[1].x
                            : i == 1 ? rows[1].y
                                     : rows[1].z,
                            i == 0   ? rows[2].x
                            : i == 1 ? rows[2].y
                                     : rows[2].z};
        v[i][0] = r[0];
        v[i][1] = r[1];
        v[i][2] = r[2];
        // Minus the row's dot product with the eye position, so that the eye itself lands on the
        // view origin.
        v[i][3] = -(r[0] * eyePosition.x + r[1] * eyePosition.y + r[2] * eyePosition.z);
    }
    // Maps the near plane to -1 and the far plane to 1 after the divide. For n = 1 and f = 100 the
    // scale is 1.0202 and the offset -2.0202: z = 1 gives -1 / 1, and z = 100 gives 100 / 100.
    const float depthScale = (f + n) / (f - n), depthOffset = -2 * f * n / (f - n);
    float clip[4][4];
    for (int j = 0; j < 4; ++j) {
        clip[0][j] = v[0][j] / tanX;
        clip[1][j] = v[1][j] / tanY;
        clip[2][j] = v[2][j] * depthScale + (j == 3 ? depthOffset : 0);
        // The clip w is the forward distance itself, positive ahead of the camera because view z
        // points forward.
        clip[3][j] = v[2][j];
    }
    // Column-major for GL.
    float matrix[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Row 0, column 3, the x translation, lands at index 12.
            matrix[column * 4 + row] = clip[row][column];
        }
    }
    const FogModel fog = FogModel::FromRenderSettings();
    const Color fogColor = RenderSettings::FogColor();
    // Uniform values belong to a program, so both need them whichever runs come later.
    for (const Shading& shading : _shadings) {
        shading.Program.Use();
        _gl.UniformMatrix4fv(shading.ViewProjection, 1, GL_FALSE, matrix);
        _gl.Uniform3f(shading.Eye, eyePosition.x, eyePosition.y, eyePosition.z);
        _gl.Uniform3f(shading.Ambient, ambient.r, ambient.g, ambient.b);
        _gl.Uniform3f(shading.ToLight, ToLight.x, ToLight.y, ToLight.z);
        // Mode 0 stands for disabled fog; otherwise the enumerator's number is sent, so it has to
        // agree with the shader's mode list.
        _gl.Uniform4f(shading.Fog, fog.Enabled ? static_cast<float>(static_cast<int>(fog.Mode)) : 0.0f,
                      fog.Density, fog.Start, fog.End);
        _gl.Uniform3f(shading.FogColor, fogColor.r, fogColor.g, fogColor.b);
    }
    // The loop leaves the last program in use, and DrawRuns switches only when a run needs a
    // different one than this pointer names.
    _using = &_shadings.back();
    _gl.ActiveTexture(GL_TEXTURE0);
    _gl.BindVertexArray(_vao);
    // Alpha has its own factors so that the target, cleared to 1, stays opaque: source 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1.
    _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _gl.DepthFunc(GL_LESS);

    _gl.Enable(GL_DEPTH_TEST);
    _gl.Disable(GL_BLEND);
    DrawRuns(_opaque);
    // The ground lies behind everything, so it is drawn at the far end of the depth range, only
    // where nothing stands. Opaque planes go highest first, each a step nearer than the one under
    // it, so that a pixel is shaded once; a see-through one among them needs the planes lowest
    // first, blended, as the CPU painter paints them.
    const bool opaqueGround = std::none_of(_ground.begin(), _ground.end(), [this](const Item& item) {
        return item.Texture != _white || Channel(item.Data.Color[3]) < 255;
    });
    if (opaqueGround) {
        // Sorted lowest first above, so reversing puts the highest plane in front.
        std::reverse(_ground.begin(), _ground.end());
        for (std::size_t i = 0; i < _ground.size(); ++i) {
            // With three planes the depths are 1 minus 3, 2 and 1 steps. Even the lowest stays
            // below the cleared value of 1, as GL_LESS demands.
            const float depth = 1.0f - static_cast<float>(_ground.size() - i) * GroundDepthStep;
            _gl.DepthRangef(depth, depth);
            // The depth range cannot change within a draw call, so each plane goes out alone.
            std::vector<Item> one{_ground[i]};
            DrawRuns(one);
        }
    } else {
        _gl.DepthRangef(1, 1);
        // At depth 1 a plane only equals the cleared value, and GL_LESS would reject it. Depth
        // writes stay off, and planes blend over one another by list order alone.
        _gl.DepthFunc(GL_LEQUAL);
        _gl.DepthMask(GL_FALSE);
        _gl.Enable(GL_BLEND);
        DrawRuns(_ground);
        _gl.DepthMask(GL_TRUE);
        _gl.DepthFunc(GL_LESS);
    }
    // Without the full range, blended items would be flattened to the ground's depth.
    _gl.DepthRangef(0, 1);
    _gl.Enable(GL_BLEND);
    // Depth writes are on here too; the far to near order keeps a nearer item from hiding a
    // farther one before that is drawn.
    DrawRuns(_blended);
    // Depth testing and culling are switched off on the way out, while blending stays enabled.
    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    _gl.BindVertexArray(0);
}

// Expects the caller to have bound the vertex array, set _using and chosen the depth and blend
// state. Only neighbours are merged, so the list's order is kept: items alike as A, B, A take
// three draw calls.
void GlWorldPainter::DrawRuns(std::vector<Item>& items) {
    if (items.empty()) {
        return;
    }
    _upload.clear();
    for (const Item& item : items) {
        _upload.push_back(item.Data);
    }
    _gl.BindBuffer(GL_ARRAY_BUFFER, _instances);
    // One upload serves all runs of the list; each run then reads its own part of the buffer.
    _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_upload.size() * sizeof(Instance)),
                   _upload.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (std::size_t first = 0; first < items.size();) {
        const Item& head = items[first];
        std::size_t last = first + 1;
        while (last < items.size() && items[last].Shape == head.Shape &&
               items[last].Texture == head.Texture && items[last].Culled == head.Culled &&
               items[last].Mirrored == head.Mirrored) {
            ++last;
        }
        const Mesh& mesh = _meshes[head.Shape];
        _gl.BindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
        _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
        const auto vertexStride = static_cast<GLsizei>(sizeof(MeshVertex));
        // A pointer call captures the array buffer bound at that moment, so the mesh buffer must
        // be bound for locations 0 to 2 and the instance buffer again before 3 to 10.
        _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride,
                                reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
        _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride,
                                reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
        _gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, vertexStride,
                                reinterpret_cast<void*>(offsetof(MeshVertex, Uv)));
        _gl.BindBuffer(GL_ARRAY_BUFFER, _instances);
        // The draw call has no first-instance argument, so the pointers themselves start at the
        // run. An Instance is 29 floats, 116 bytes; a run starting at item 5 begins at byte 580.
        const std::size_t base = first * sizeof(Instance);
        auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
        for (GLuint row = 0; row < 3; ++row) {
            _gl.VertexAttribPointer(3 + row, 4, GL_FLOAT, GL_FALSE, stride,
                                    at(offsetof(Instance, Rows) + row * 4 * sizeof(float)));
            _gl.VertexAttribPointer(6 + row, 3, GL_FLOAT, GL_FALSE, stride,
                                    at(offsetof(Instance, Normals) + row * 3 * sizeof(float)));
        }
        _gl.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, Color)));
        _gl.VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, Emission)));
        if (head.Culled) {
            _gl.Enable(GL_CULL_FACE);
            // BuildMesh winds outer faces clockwise on screen, and mirroring reverses that.
            _gl.FrontFace(head.Mirrored ? GL_CCW : GL_CW);
        } else {
            _gl.Disable(GL_CULL_FACE);
        }
        // The white texture's id doubles as the mark of an untextured item.
        const Shading* shading = &_shadings[head.Texture != _white ? 1 : 0];
        if (shading != _using) {
            shading->Program.Use();
            _using = shading;
        }
        _gl.BindTexture(GL_TEXTURE_2D, head.Texture);
        _gl.DrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(last - first));
        first = last;
    }
}

} // namespace vanta
