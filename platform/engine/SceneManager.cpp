/*
 * Static forwarders to the engine: each call looks up Engine::Current() again, so nothing is kept
 * here from one call to the next.
 */
#include "SceneManager.h"

#include "Engine.h"

namespace vanta {

void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().LoadScene(name);
}
Scene& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}
std::vector<Scene*> SceneManager::LoadedScenes() {
    return Engine::Current().LoadedScenes();
}
Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    return Engine::Current().SceneLoaded();
}

} // namespace vanta
