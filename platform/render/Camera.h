#pragma once
// A perspective camera looking along its object's forward axis.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta {

class Camera final : public Component {
public:
    // The first active and enabled camera of the loaded scenes, or nullptr.
    static Camera* Main();

    // Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    // What shows where nothing is drawn and there is no sky.
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

    // x and y from 0 (left, bottom) to 1 (right, top) for the given width / height; z is the
    // distance in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;
    // In pixels from the bottom left of a screen of the given size; z as above.
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;

private:
    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    Color _background{0.19f, 0.3f, 0.47f, 1};

public:
    static constexpr auto Fields =
        std::tuple{Field("fieldOfView", &Camera::_fieldOfView), Field("nearClipPlane", &Camera::_near),
                   Field("farClipPlane", &Camera::_far), Field("backgroundColor", &Camera::_background)};
};

} // namespace vanta
