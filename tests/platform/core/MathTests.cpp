/*
 * Checks the order and direction of the rotations that Quaternion::Euler builds from degrees, and
 * that EulerAngles gives back angles for the same rotation.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

using namespace vanta;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Quaternion, EulerAppliesZThenXThenYAboutWorldAxes) {
    Quaternion q = Quaternion::Euler(90, 90, 90);
    // z first: right -> up; x next: up -> forward; y last: forward -> right.
    ExpectNear(q * Vector3::Right(), Vector3::Right());
    // One axis at a time, so a wrong sign shows up here even if the combined case above happens to
    // pass.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), -Vector3::Up());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    for (Vector3 angles :
         {Vector3(-90, 12.5f, 90), Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(45, 0, 5)}) {
        Quaternion q = Quaternion::Euler(angles);
        // Compares rotations rather than angles, since different angle triples can describe the
        // same one. At x = -90 the y and z turns share an axis, so the angles need not come back
        // as given.
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f);
    }
}
