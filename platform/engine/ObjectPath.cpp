/*
 * Finds objects depth first, each one before its children and the children before its next
 * sibling. An object that the reach rejects is skipped together with everything below it, so a
 * lookup never passes through it.
 */
#include "platform/engine/ObjectPath.h"

#include "platform/engine/SceneObject.h"

namespace vanta {

namespace {

bool Reaches(const SceneObject& object, Reach reach) {
    switch (reach) {
    case Reach::Everything:
        return true;
    case Reach::NotDestroyed:
        return !object.IsDestroyRequested();
    case Reach::Active:
        return !object.IsDestroyRequested() && object.ActiveSelf();
    }
    return false;
}

} // namespace

SceneObject* FindAtPath(const ObjectLevel& level, std::string_view path, Reach reach) {
    for (const auto& object : level) {
        const std::string& name = object->Name();
        if (path.substr(0, name.size()) != name || !Reaches(*object, reach)) {
            continue;
        }
        if (path.size() == name.size()) {
            return object.get();
        }
        // A name may hold '/', so the path is matched name by name and not split: for "a/b/c" an
        // object "a" leaves "b/c" to its children, and if that fails a later sibling "a/b" leaves
        // "c".
        if (path[name.size()] == '/') {
            if (SceneObject* found = FindAtPath(object->Children(), path.substr(name.size() + 1), reach)) {
                return found;
            }
        }
    }
    return nullptr;
}

SceneObject* FindNamed(const ObjectLevel& level, std::string_view name, Reach reach) {
    for (const auto& object : level) {
        if (!Reaches(*object, reach)) {
            continue;
        }
        if (object->Name() == name) {
            return object.get();
        }
        if (SceneObject* found = FindNamed(object->Children(), name, reach)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace vanta
