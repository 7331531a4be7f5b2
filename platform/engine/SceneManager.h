#pragma once
// Scene loading of the current engine. A load asked for now completes at the start of the
// next frame: the loaded scenes are destroyed (persistent objects stay), the new scene is
// built from assets/scenes/<name>.json, every component is woken, then SceneLoaded is raised,
// before any start step. A second request in the same frame replaces the first.
#include "Scene.h"
#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace vanta {

class SceneManager {
public:
    // Throws ArgumentError when there is no scene file of that name.
    static void LoadScene(const std::string& name);
    // The scene that new objects go to; an empty "Untitled" scene before the first load.
    static Scene& GetActiveScene();
    static std::vector<Scene*> LoadedScenes();
    static Event<Scene&, LoadSceneMode>& SceneLoaded();
};

} // namespace vanta
