#pragma once
// Objects are reached by name, or by the names from a root down joined with '/'. A name may hold
// '/' itself: the first object in hierarchy order whose names spell the path is the one meant.
#include <memory>
#include <string_view>
#include <vector>

namespace vanta {

class SceneObject;

// Which objects a lookup may pass through and return.
enum class Reach {
    Everything,
    // Not waiting to be destroyed at the end of the frame.
    NotDestroyed,
    // Not waiting to be destroyed, and active themselves (so active in the hierarchy when the
    // lookup starts from a scene's roots).
    Active,
};

using ObjectLevel = std::vector<std::unique_ptr<SceneObject>>;

// The object at path below the objects of level (a scene's roots or an object's children).
SceneObject* FindAtPath(const ObjectLevel& level, std::string_view path, Reach reach);
// The first object of that name in hierarchy order among level and everything below it.
SceneObject* FindNamed(const ObjectLevel& level, std::string_view name, Reach reach);

} // namespace vanta
