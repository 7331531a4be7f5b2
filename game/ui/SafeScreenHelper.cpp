/*
 * Keeps one static list of live helpers and one static record of the last seen screen state. Awake
 * adds an instance to the list and applies the wanted resolution and camera; Start then fits its
 * safe area. The first helper in the list polls the screen for all, and the handlers store the new
 * value before they raise an event or refit the helpers. The static setters store a wanted value
 * and push it to every live helper, while later ones pick it up in Awake.
 */
#include "game/ui/SafeScreenHelper.h"

#include "platform/core/Errors.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

using vanta::Vector2;

std::vector<vanta::Handle<SafeScreenHelper>> SafeScreenHelper::helpers;
vanta::Event<> SafeScreenHelper::onOrientationChange;
vanta::Event<> SafeScreenHelper::onResolutionChange;
bool SafeScreenHelper::screenChangeVarsInitialized = false;
vanta::ScreenOrientation SafeScreenHelper::lastOrientation = vanta::ScreenOrientation::Portrait;
Vector2 SafeScreenHelper::lastResolution{0, 0};
Vector2 SafeScreenHelper::lastSafeArea{0, 0};
Vector2 SafeScreenHelper::wantedReferenceResolution{1080, 1920};
vanta::Handle<vanta::Camera> SafeScreenHelper::wantedCanvasCamera;
bool SafeScreenHelper::isLandscape = false;

bool SafeScreenHelper::Same(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    // Compares the squared distance, so points less than about 0.00001 apart count as equal. Sizes
    // that differ by one whole pixel give 1 and count as different.
    return d.x * d.x + d.y * d.y < 1e-10f;
}

Vector2 SafeScreenHelper::CurrentResolution() {
    return {static_cast<float>(vanta::Screen::Width()), static_cast<float>(vanta::Screen::Height())};
}

Vector2 SafeScreenHelper::CurrentSafeAreaSize() {
    vanta::Rect area = vanta::Screen::SafeArea();
    return {area.width, area.height};
}

void SafeScreenHelper::Awake() {
    vanta::Handle<SafeScreenHelper> self(this);
    if (std::find(helpers.begin(), helpers.end(), self) == helpers.end()) {
        helpers.push_back(self);
    }
    _canvas = GetSceneObject().GetComponent<vanta::ui::Canvas>();
    _scaler = GetSceneObject().GetComponent<vanta::ui::CanvasScaler>();
    _rectTransform = GetSceneObject().GetComponent<vanta::ui::RectTransform>();
    // Both calls need the components fetched above, and give a canvas that wakes after a static
    // setter ran the value stored then.
    ApplyWantedReferenceResolution();
    ApplyWantedCanvasCamera();
    // Only the first instance to wake takes the baseline; a later one would otherwise overwrite it
    // and hide a change not yet handled.
    if (!screenChangeVarsInitialized) {
        lastOrientation = vanta::Screen::Orientation();
        lastResolution = CurrentResolution();
        lastSafeArea = CurrentSafeAreaSize();
        screenChangeVarsInitialized = true;
    }
}

void SafeScreenHelper::Start() {
    ApplySafeArea();
}

void SafeScreenHelper::Update() {
    // Expired handles are dropped in OnDestroy, so the first entry is a live instance.
    if (!helpers.empty() && helpers.front().Get() == this) {
        // A single poller per frame is enough, since the last seen values are shared.
        CheckScreenChanges(vanta::Application::IsMobilePlatform());
    }
}

void SafeScreenHelper::OnDestroy() {
    // Removing this instance hands the polling to the next one in the list.
    std::erase_if(helpers, [this](const vanta::Handle<SafeScreenHelper>& helper) {
        return !helper || helper.Get() == this;
    });
}

void SafeScreenHelper::ApplySafeArea() {
    if (!_safeAreaTransform) {
        return;
    }
    vanta::Rect safe = vanta::Screen::SafeArea();
    vanta::Rect pixels = _canvas->PixelRect();
    // Anchors are fractions of the canvas's pixel rectangle. On a 1000 by 2000 canvas, a safe area
    // at (0, 100) sized 1000 by 1800 gives a minimum of (0, 0.05) and a maximum of (1, 0.95).
    _safeAreaTransform->SetAnchorMin({safe.x / pixels.width, safe.y / pixels.height});
    _safeAreaTransform->SetAnchorMax(
        {(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height});
}

void SafeScreenHelper::CheckScreenChanges(bool mobilePlatform) {
    if (mobilePlatform) {
        vanta::ScreenOrientation orientation = vanta::Screen::Orientation();
        if (orientation != lastOrientation) {
            HandleOrientationChange(orientation);
        }
        Vector2 safeArea = CurrentSafeAreaSize();
        if (!Same(safeArea, lastSafeArea)) {
            HandleSafeAreaChange(safeArea);
        }
        return;
    }
    Vector2 resolution = CurrentResolution();
    if (!Same(resolution, lastResolution)) {
        HandleResolutionChange(resolution);
    }
}

void SafeScreenHelper::HandleOrientationChange(vanta::ScreenOrientation orientation) {
    // The shared state is updated before the event, so a listener that calls IsLandscape gets the
    // new answer.
    lastOrientation = orientation;
    lastResolution = CurrentResolution();
    isLandscape = orientation == vanta::ScreenOrientation::LandscapeLeft ||
                  orientation == vanta::ScreenOrientation::LandscapeRight;
    onOrientationChange.Invoke();
}

void SafeScreenHelper::HandleSafeAreaChange(Vector2 safeArea) {
    if (Same(safeArea, lastSafeArea)) {
        return;
    }
    lastSafeArea = safeArea;
    // The loop runs over a copy, so it stays valid even if the list changes meanwhile.
    for (const auto& helper : std::vector(helpers)) {
        if (helper) {
            helper->ApplySafeArea();
        }
    }
}

void SafeScreenHelper::HandleResolutionChange(Vector2 resolution) {
    if (Same(resolution, lastResolution)) {
        return;
    }
    lastResolution = resolution;
    // A square screen counts as not landscape: 1000 by 1000 gives false.
    isLandscape = resolution.y < resolution.x;
    onResolutionChange.Invoke();
}

void SafeScreenHelper::ApplyWantedReferenceResolution() {
    if (_scaler && !Same(_scaler->ReferenceResolution(), wantedReferenceResolution)) {
        _scaler->SetReferenceResolution(wantedReferenceResolution);
    }
}

void SafeScreenHelper::ApplyWantedCanvasCamera() {
    // A canvas that already has a world camera keeps it.
    if (_canvas && !_canvas->WorldCamera() && wantedCanvasCamera) {
        _canvas->SetWorldCamera(wantedCanvasCamera.Get());
    }
}

void SafeScreenHelper::SetAllReferenceResolutions(Vector2 resolution) {
    if (Same(resolution, wantedReferenceResolution)) {
        return;
    }
    wantedReferenceResolution = resolution;
    for (const auto& helper : helpers) {
        if (helper) {
            helper->ApplyWantedReferenceResolution();
        }
    }
}

void SafeScreenHelper::SetAllCanvasCamera(vanta::Camera* camera) {
    if (wantedCanvasCamera.Get() == camera) {
        return;
    }
    // Must be stored before the loop, because each helper reads the shared value.
    wantedCanvasCamera = camera;
    for (const auto& helper : helpers) {
        if (helper) {
            helper->ApplyWantedCanvasCamera();
        }
    }
}

Vector2 SafeScreenHelper::CanvasSize() {
    for (const auto& helper : helpers) {
        if (helper) {
            return helper->_rectTransform->Size();
        }
    }
    throw vanta::InvalidOperationError("There is no SafeScreenHelper on any canvas.");
}

Vector2 SafeScreenHelper::SafeAreaSize() {
    for (const auto& helper : helpers) {
        if (helper && helper->_safeAreaTransform) {
            return helper->_safeAreaTransform->Size();
        }
    }
    return CanvasSize();
}
