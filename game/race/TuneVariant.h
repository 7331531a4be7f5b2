#pragma once
#include "platform/engine/Field.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <tuple>
#include <vector>

// One tuning variant of a car part: an object per colour variant.
struct TuneVariant {
    std::vector<vanta::Handle<vanta::SceneObject>> Colors;

    static constexpr auto Fields = std::tuple{vanta::Field("Colors", &TuneVariant::Colors)};
};
