#pragma once
#include "platform/core/Field.h"
#include "platform/engine/Object.h"

#include <tuple>
#include <vector>

// One tuning variant of a car part: an object per colour variant.
namespace vanta {
class SceneObject;
}

struct TuneVariant {
    std::vector<vanta::Handle<vanta::SceneObject>> Colors;

    static constexpr auto Fields = std::tuple{vanta::Field("Colors", &TuneVariant::Colors)};
};
