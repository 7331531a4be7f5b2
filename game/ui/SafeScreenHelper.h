#pragma once
// Fits a canvas's safe-area rectangle into the screen's safe area and watches the screen for
// orientation, resolution and safe-area changes. The reference resolution and the canvas camera
// are wanted for all canvases at once, so they are shared by every instance.
#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

#include <tuple>
#include <vector>

class SafeScreenHelper : public vanta::Component {
public:
    static void SetAllCanvasCamera(vanta::Camera* camera);
    static void SetAllReferenceResolutions(vanta::Vector2 resolution);
    // The first instance's rectangle; InvalidOperationError when there is no instance.
    static vanta::Vector2 CanvasSize();
    // The safe-area rectangle of the first instance that has one, else CanvasSize().
    static vanta::Vector2 SafeAreaSize();
    static vanta::Vector2 GetReferenceResolution() { return wantedReferenceResolution; }
    static bool IsLandscape() { return isLandscape; }
    static const std::vector<vanta::Handle<SafeScreenHelper>>& Helpers() { return helpers; }

    // The once-per-frame check; orientation and safe area are watched on mobile platforms,
    // the resolution elsewhere.
    static void CheckScreenChanges(bool mobilePlatform);

    static vanta::Event<> onOrientationChange;
    static vanta::Event<> onResolutionChange;

    void ApplySafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void HandleOrientationChange(vanta::ScreenOrientation orientation);
    static void HandleSafeAreaChange(vanta::Vector2 safeArea);
    static void HandleResolutionChange(vanta::Vector2 resolution);
    static bool Same(vanta::Vector2 a, vanta::Vector2 b);
    static vanta::Vector2 CurrentResolution();
    static vanta::Vector2 CurrentSafeAreaSize();
    void ApplyWantedReferenceResolution();
    void ApplyWantedCanvasCamera();

    static std::vector<vanta::Handle<SafeScreenHelper>> helpers;
    static bool screenChangeVarsInitialized;
    static vanta::ScreenOrientation lastOrientation;
    static vanta::Vector2 lastResolution;
    static vanta::Vector2 lastSafeArea;
    static vanta::Vector2 wantedReferenceResolution;
    static vanta::Handle<vanta::Camera> wantedCanvasCamera;
    static bool isLandscape;

    vanta::Handle<vanta::ui::RectTransform> _safeAreaTransform;
    vanta::Handle<vanta::ui::Canvas> _canvas;
    vanta::Handle<vanta::ui::CanvasScaler> _scaler;
    vanta::Handle<vanta::ui::RectTransform> _rectTransform;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_safeAreaTransform", &SafeScreenHelper::_safeAreaTransform)};
};
