/*
 * Follows Parent() from the object up to the root, then joins the collected names in reverse.
 */
#include "SceneObjectExtensions.h"

#include <vector>

namespace korvane::tessel::utils {

std::string SceneObjectExtensions::HeirarchyPath(const vanta::SceneObject& sceneObject) {
    std::vector<const vanta::SceneObject*> chain;
    for (const vanta::SceneObject* at = &sceneObject; at; at = at->Parent()) {
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Tests the text rather than the position, so an empty root name adds no leading slash.
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->Name();
    }
    return path;
}

} // namespace korvane::tessel::utils
