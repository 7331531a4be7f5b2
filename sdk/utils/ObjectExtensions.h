#pragma once
// Clamping for any comparable value, and a display name for objects in logs.
#include "sdk/utils/TypeExtentions.h"

#include <string>
#include <type_traits>

namespace vanta {
class Object;
}

namespace korvane::tessel::utils {

struct ObjectExtensions {
    // The upper bound is tested first, so a minimum above the maximum gives the maximum.
    template <typename T> static T Clamp(const T& value, const T& min, const T& max) {
        if (max < value) {
            return max;
        }
        if (value < min) {
            return min;
        }
        return value;
    }

    // "null" for a missing object, else the short name of its type.
    template <typename T>
    requires(!std::is_base_of_v<vanta::Object, T>) static std::string VantaName(const T* obj) {
        return obj ? TypeExtentions::ShortTypeName<T>() : std::string("null");
    }

    // Engine objects: "Root/Panel/Button (Image)", the hierarchy path of the scene object (a
    // component's own object) and the short name of the object's dynamic type. Defined with the
    // engine helpers (tessel_utils_engine).
    static std::string VantaName(const vanta::Object* obj);
};

} // namespace korvane::tessel::utils
