/*
 * Computes bounding boxes and exact overlaps for world-space spheres and oriented boxes. Overlaps
 * looks at which alternatives the two variants hold and hands them to the matching test; the box
 * tests first turn the rotation into three axis vectors. Projections onto these axes are used as
 * lengths, so the rotation has to be of unit length.
 */
#include "ColliderShape.h"

#include <cmath>

namespace vanta {

namespace {

struct Axes {
    Vector3 v[3];
};

Axes AxesOf(const WorldBox& box) {
    return {
        {box.Rotation * Vector3::Right(), box.Rotation * Vector3::Up(), box.Rotation * Vector3::Forward()}};
}

float Extent(const WorldBox& box, int axis) {
    return axis == 0 ? box.HalfExtents.x : axis == 1 ? box.HalfExtents.y : box.HalfExtents.z;
}

// Compares squares to spare a root: radii 1 and 2 with centres 3 apart give 9 <= 9, an overlap.
bool SphereSphere(const WorldSphere& a, const WorldSphere& b) {
    float reach = a.Radius + b.Radius;
    return (a.Center - b.Center).SqrMagnitude() <= reach * reach;
}

bool BoxSphere(const WorldBox& box, const WorldSphere& sphere) {
    // The box point nearest to the sphere's centre, found in the box's own frame.
    Axes axes = AxesOf(box);
    Vector3 d = sphere.Center - box.Center;
    Vector3 nearest = box.Center;
    for (int i = 0; i < 3; ++i) {
        // With a half extent of 1 and the centre 2.5 along the axis, this gives 1 and leaves 1.5
        // to the sphere. A centre inside the box is its own nearest point, at distance 0.
        float along = Mathf::Clamp(Vector3::Dot(d, axes.v[i]), -Extent(box, i), Extent(box, i));
        nearest += axes.v[i] * along;
    }
    return (sphere.Center - nearest).SqrMagnitude() <= sphere.Radius * sphere.Radius;
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool BoxBox(const WorldBox& a, const WorldBox& b) {
    Axes A = AxesOf(a), B = AxesOf(b);
    float r[3][3], absR[3][3];
    // Keeps near-parallel edge pairs from producing a false separating axis.
    constexpr float Slack = 1e-5f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cosine between axis i of A and axis j of B, which lets the tests below work in
            // A's frame.
            r[i][j] = Vector3::Dot(A.v[i], B.v[j]);
            absR[i][j] = std::fabs(r[i][j]) + Slack;
        }
    }
    Vector3 d = b.Center - a.Center;
    float t[3] = {Vector3::Dot(d, A.v[0]), Vector3::Dot(d, A.v[1]), Vector3::Dot(d, A.v[2])};
    auto ea = [&](int i) { return Extent(a, i); };
    auto eb = [&](int i) { return Extent(b, i); };
    for (int i = 0; i < 3; ++i) {
        float ra = ea(i);
        // How far B reaches along A's axis i. For aligned boxes with half extents 1 and 2, centres
        // 3.5 apart exceed the sum of about 3, so a gap exists and the test can stop.
        float rb = eb(0) * absR[i][0] + eb(1) * absR[i][1] + eb(2) * absR[i][2];
        if (std::fabs(t[i]) > ra + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea(0) * absR[0][j] + ea(1) * absR[1][j] + ea(2) * absR[2][j];
        float rb = eb(j);
        // The centre offset along B's axis j, put together from its parts in A's frame.
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + rb) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // The axis is the cross product of edge i of A and edge j of B. It is perpendicular to
        // both edges, so only the other two extents of each box count. It need not be normalised,
        // since both sides of the comparison scale with its length.
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea(i1) * absR[i2][j] + ea(i2) * absR[i1][j];
            float rb = eb(j1) * absR[i][j2] + eb(j2) * absR[i][j1];
            float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) {
                return false;
            }
        }
    }
    // Convex boxes that no candidate axis separates must overlap.
    return true;
}

} // namespace

Bounds BoundsOf(const ColliderShape& shape) {
    if (const auto* sphere = std::get_if<WorldSphere>(&shape)) {
        Vector3 r(sphere->Radius, sphere->Radius, sphere->Radius);
        return {sphere->Center - r, sphere->Center + r};
    }
    const auto& box = std::get<WorldBox>(shape);
    Axes axes = AxesOf(box);
    Vector3 reach;
    for (int i = 0; i < 3; ++i) {
        Vector3 e = axes.v[i] * Extent(box, i);
        // Adds up what each half axis contributes, whatever its sign. Half extents of 1 turned by
        // 45 degrees about z reach 0.707 + 0.707, about 1.414, along x and y.
        reach += Vector3(std::fabs(e.x), std::fabs(e.y), std::fabs(e.z));
    }
    return {box.Center - reach, box.Center + reach};
}

bool Overlaps(const ColliderShape& a, const ColliderShape& b) {
    const auto* sa = std::get_if<WorldSphere>(&a);
    const auto* sb = std::get_if<WorldSphere>(&b);
    if (sa && sb) {
        return SphereSphere(*sa, *sb);
    }
    // The box goes first whichever side it came from; the answer does not depend on the order.
    if (sa) {
        return BoxSphere(std::get<WorldBox>(b), *sa);
    }
    if (sb) {
        return BoxSphere(std::get<WorldBox>(a), *sb);
    }
    return BoxBox(std::get<WorldBox>(a), std::get<WorldBox>(b));
}

} // namespace vanta
