/*
 * Keeps one set of fog, ambient and sky values for the whole process behind static getters and
 * setters. Each accessor goes through Current(), so a value set in one place is what the next read
 * elsewhere returns. Values are stored as given, without a range check.
 */
#include "RenderSettings.h"

namespace vanta {

namespace {
struct State {
    bool Fog = false;
    Color FogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode Mode = FogMode::ExponentialSquared;
    float Density = 0.01f;
    float Start = 0;
    float End = 300;
    Color Ambient{0.2f, 0.2f, 0.2f, 1};
    MaterialPtr Skybox;
};
// Built on the first call, so even code that runs during the static initialisation of another file
// finds the defaults in place.
State& Current() {
    static State state;
    return state;
}
} // namespace

bool RenderSettings::Fog() {
    return Current().Fog;
}
void RenderSettings::SetFog(bool fog) {
    Current().Fog = fog;
}
Color RenderSettings::FogColor() {
    return Current().FogColor;
}
void RenderSettings::SetFogColor(Color color) {
    Current().FogColor = color;
}
FogMode RenderSettings::GetFogMode() {
    return Current().Mode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    Current().Mode = mode;
}
float RenderSettings::FogDensity() {
    return Current().Density;
}
void RenderSettings::SetFogDensity(float density) {
    Current().Density = density;
}
float RenderSettings::FogStartDistance() {
    return Current().Start;
}
void RenderSettings::SetFogStartDistance(float distance) {
    Current().Start = distance;
}
float RenderSettings::FogEndDistance() {
    return Current().End;
}
void RenderSettings::SetFogEndDistance(float distance) {
    Current().End = distance;
}
Color RenderSettings::AmbientLight() {
    return Current().Ambient;
}
void RenderSettings::SetAmbientLight(Color color) {
    Current().Ambient = color;
}
MaterialPtr RenderSettings::Skybox() {
    return Current().Skybox;
}
void RenderSettings::SetSkybox(MaterialPtr skybox) {
    Current().Skybox = std::move(skybox);
}
void RenderSettings::Reset() {
    // Assigning a fresh State brings back the member initialisers above, including an empty skybox
    // pointer.
    Current() = State{};
}

} // namespace vanta
