#pragma once
// Makes the camera of its own object available to the scene's injection scope.
#include "game/context/AddToDIContainerAttribute.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"

class CameraHolder : public vanta::Component, public AddToDIContainerAttribute<false> {
public:
    vanta::Camera* Camera() const { return _camera.Get(); }

    // InvalidOperationError when the object has no camera.
    void Awake() override;

private:
    vanta::Handle<vanta::Camera> _camera;
};
