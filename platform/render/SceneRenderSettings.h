#pragma once
// A scene's fog, ambient light and sky, written as data and applied to RenderSettings when the
// component wakes, so each scene that carries one brings its own look.
#include "RenderAssets.h"
#include "RenderSettings.h"
#include "platform/engine/Component.h"

#include <tuple>

namespace vanta {

class SceneRenderSettings final : public Component {
public:
    void Awake() override { Apply(); }
    void Apply() const;

private:
    bool _fog = false;
    Color _fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode _fogMode = FogMode::ExponentialSquared;
    float _fogDensity = 0.01f;
    float _fogStart = 0;
    float _fogEnd = 300;
    Color _ambient{0.2f, 0.2f, 0.2f, 1};
    MaterialPtr _skybox;

public:
    static constexpr auto Fields = std::tuple{Field("fog", &SceneRenderSettings::_fog),
                                              Field("fogColor", &SceneRenderSettings::_fogColor),
                                              Field("fogMode", &SceneRenderSettings::_fogMode),
                                              Field("fogDensity", &SceneRenderSettings::_fogDensity),
                                              Field("fogStartDistance", &SceneRenderSettings::_fogStart),
                                              Field("fogEndDistance", &SceneRenderSettings::_fogEnd),
                                              Field("ambientLight", &SceneRenderSettings::_ambient),
                                              Field("skybox", &SceneRenderSettings::_skybox)};
};

} // namespace vanta
