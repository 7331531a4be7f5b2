#pragma once
// A loaded scene: a name and its root objects, in order.
#include "SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace vanta {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const { return _roots; }
    std::size_t RootCount() const { return _roots.size(); }

private:
    friend class Engine;
    friend class SceneLoader;
    friend class Transform;
    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

// Scenes are only ever loaded in place of the loaded ones.
enum class LoadSceneMode { Single = 0 };

} // namespace vanta
