/*
 * Builds each shape from a few helpers that append patches to one list, then caches the result per
 * shape. Build picks the helpers, PrimitivePatches stores what it returns, and PrimitiveRadius
 * measures the stored patches and caches that too. Normals of the solid shapes are worked out from
 * the corners and flipped where they point inwards, so the order of a patch's corners does not
 * tell which side is the outside.
 */
#include "PrimitiveMesh.h"

#include "platform/render/MeshRenderer.h"

#include <map>

namespace vanta {

namespace {
// Round shapes are faceted; more segments cost the software rasteriser dearly.
constexpr int Segments = 12;

// The normal comes from the two edges at a, so b and d must differ from a and not lie in line with
// it.
void AddQuad(std::vector<Patch>& patches, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Vector3 normal = Vector3::Cross(b - a, d - a).Normalized();
    patches.push_back({{a, b, c, d}, 4, normal});
}

// Only the sign of the dot product with outward counts, so a rough direction will do. The fourth
// slot repeats c and is not counted in CornerCount.
void AddTriangle(std::vector<Patch>& patches, Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
    if (Vector3::Dot(normal, outward) < 0) {
        normal = -normal;
    }
    patches.push_back({{a, b, c, c}, 3, normal});
}

// A quad whose normal is made to point away from the given centre.
void AddOutwardQuad(std::vector<Patch>& patches, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 centre) {
    AddQuad(patches, a, b, c, d);
    Vector3 middle = (a + b + c + d) * 0.25f;
    if (Vector3::Dot(patches.back().Normal, middle - centre) < 0) {
        patches.back().Normal = -patches.back().Normal;
    }
}

Vector3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

std::vector<Patch> Box() {
    std::vector<Patch> patches;
    const float h = 0.5f;
    const Vector3 centre{};
    AddOutwardQuad(patches, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, centre);
    AddOutwardQuad(patches, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, centre);
    AddOutwardQuad(patches, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, centre);
    AddOutwardQuad(patches, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, centre);
    AddOutwardQuad(patches, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, centre);
    AddOutwardQuad(patches, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, centre);
    return patches;
}

// A band of the sphere of radius r centred at (0, centreY, 0), between two latitudes (radians).
void AddSphereBand(std::vector<Patch>& patches, float r, float centreY, float lat0, float lat1) {
    Vector3 centre{0, centreY, 0};
    for (int s = 0; s < Segments; ++s) {
        float a0 = 2 * Mathf::PI * s / Segments, a1 = 2 * Mathf::PI * (s + 1) / Segments;
        auto at = [&](float a, float lat) { return Ring(a, r * std::cos(lat), centreY + r * std::sin(lat)); };
        Vector3 p00 = at(a0, lat0), p10 = at(a1, lat0), p11 = at(a1, lat1), p01 = at(a0, lat1);
        // At a pole two corners fall together, so the band ends in triangles. At the lower pole
        // p00 and p10 meet, and AddQuad would get a zero edge and no usable normal. The limit of
        // 1e-4 is there because the cosine of a rounded half pi is not exactly zero.
        if (std::fabs(std::cos(lat1)) < 1e-4f) {
            AddTriangle(patches, p00, p10, p01, (p00 + p10 + p01) / 3.0f - centre);
        } else if (std::fabs(std::cos(lat0)) < 1e-4f) {
            AddTriangle(patches, p00, p11, p01, (p00 + p11 + p01) / 3.0f - centre);
        } else {
            AddOutwardQuad(patches, p00, p10, p11, p01, centre);
        }
    }
}

void AddHemisphere(std::vector<Patch>& patches, float r, float centreY, bool top, int rings) {
    for (int i = 0; i < rings; ++i) {
        // Splits the quarter turn evenly: with 3 rings the steps are 30 degrees. The lower half
        // negates and swaps the two latitudes, so lat0 stays the lower one and the pole arrives as
        // lat0.
        float l0 = Mathf::PI / 2 * i / rings, l1 = Mathf::PI / 2 * (i + 1) / rings;
        if (top) {
            AddSphereBand(patches, r, centreY, l0, l1);
        } else {
            AddSphereBand(patches, r, centreY, -l1, -l0);
        }
    }
}

void AddDisc(std::vector<Patch>& patches, float r, float y, Vector3 outward) {
    Vector3 centre{0, y, 0};
    for (int s = 0; s < Segments; ++s) {
        float a0 = 2 * Mathf::PI * s / Segments, a1 = 2 * Mathf::PI * (s + 1) / Segments;
        AddTriangle(patches, centre, Ring(a0, r, y), Ring(a1, r, y), outward);
    }
}

void AddTube(std::vector<Patch>& patches, float r, float y0, float y1) {
    Vector3 centre{0, (y0 + y1) / 2, 0};
    for (int s = 0; s < Segments; ++s) {
        float a0 = 2 * Mathf::PI * s / Segments, a1 = 2 * Mathf::PI * (s + 1) / Segments;
        // Halfway up and in the middle of the facet, so mid - centre points straight out and gives
        // the sign for the normal.
        Vector3 mid = Ring((a0 + a1) / 2, r, centre.y);
        AddQuad(patches, Ring(a0, r, y0), Ring(a1, r, y0), Ring(a1, r, y1), Ring(a0, r, y1));
        if (Vector3::Dot(patches.back().Normal, mid - centre) < 0) {
            patches.back().Normal = -patches.back().Normal;
        }
    }
}

std::vector<Patch> Build(PrimitiveShape shape) {
    std::vector<Patch> patches;
    switch (shape) {
    case PrimitiveShape::Box:
        return Box();
    case PrimitiveShape::Sphere:
        AddHemisphere(patches, 0.5f, 0, true, 4);
        AddHemisphere(patches, 0.5f, 0, false, 4);
        break;
    case PrimitiveShape::Cylinder:
        // Height 2 and diameter 1; the tube is open, so two discs close it.
        AddTube(patches, 0.5f, -1, 1);
        AddDisc(patches, 0.5f, 1, Vector3::Up());
        AddDisc(patches, 0.5f, -1, -Vector3::Up());
        break;
    case PrimitiveShape::Capsule:
        // The caps add their radius at both ends: 0.5 of tube plus 0.5 of cap each way makes a
        // height of 2.
        AddTube(patches, 0.5f, -0.5f, 0.5f);
        AddHemisphere(patches, 0.5f, 0.5f, true, 3);
        AddHemisphere(patches, 0.5f, -0.5f, false, 3);
        break;
    case PrimitiveShape::Cone: {
        Vector3 tip{0, 0.5f, 0};
        for (int s = 0; s < Segments; ++s) {
            float a0 = 2 * Mathf::PI * s / Segments, a1 = 2 * Mathf::PI * (s + 1) / Segments;
            Vector3 b0 = Ring(a0, 0.5f, -0.5f), b1 = Ring(a1, 0.5f, -0.5f);
            // Leaning outwards and slightly up is enough here, as the vector only chooses the
            // side.
            AddTriangle(patches, b0, b1, tip, Ring((a0 + a1) / 2, 1, 0.25f));
        }
        AddDisc(patches, 0.5f, -0.5f, -Vector3::Up());
        break;
    }
    case PrimitiveShape::Plane:
        patches.push_back(
            {{Vector3{-5, 0, -5}, Vector3{5, 0, -5}, Vector3{5, 0, 5}, Vector3{-5, 0, 5}}, 4, Vector3::Up()});
        break;
    case PrimitiveShape::Quad:
        patches.push_back({{Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{0.5f, 0.5f, 0},
                            Vector3{-0.5f, 0.5f, 0}},
                           4,
                           -Vector3::Forward()});
        break;
    }
    return patches;
}
} // namespace

// Adding to a std::map leaves its other elements in place, so a returned reference stays valid
// when further shapes are built.
const std::vector<Patch>& PrimitivePatches(PrimitiveShape shape) {
    static std::map<PrimitiveShape, std::vector<Patch>> built;
    auto it = built.find(shape);
    if (it == built.end()) {
        it = built.emplace(shape, Build(shape)).first;
    }
    return it->second;
}

float PrimitiveRadius(PrimitiveShape shape) {
    static std::map<PrimitiveShape, float> radii;
    auto it = radii.find(shape);
    if (it == radii.end()) {
        // Measured from the origin in unit space: the box gives about 0.87, the square root of 3
        // times 0.25, and the plane about 7.07.
        float radius = 0;
        for (const Patch& patch : PrimitivePatches(shape)) {
            for (int i = 0; i < patch.CornerCount; ++i) {
                radius = std::max(radius, patch.Corners[static_cast<std::size_t>(i)].Magnitude());
            }
        }
        it = radii.emplace(shape, radius).first;
    }
    return it->second;
}

} // namespace vanta
