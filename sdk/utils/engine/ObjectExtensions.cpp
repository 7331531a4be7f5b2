/*
 * Builds a display string for an engine object: the path of the scene object it is, or is attached
 * to, followed by its runtime type in parentheses. The type name comes from RTTI, demangled and
 * then shortened, and stands alone when no scene object is found. A null pointer gives "null".
 */
#include "sdk/utils/ObjectExtensions.h"

#include "sdk/utils/TypeDescriptor.h"
#include "sdk/utils/engine/SceneObjectExtensions.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace korvane::tessel::utils {

namespace {

std::string DynamicTypeName(const vanta::Object& obj) {
    const char* mangled = typeid(obj).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with std::free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    TypeDescriptor type = detail::DescribeNamed(status == 0 ? demangled.get() : mangled, false);
    return TypeExtentions::ShortTypeName(type);
}

} // namespace

std::string ObjectExtensions::VantaName(const vanta::Object* obj) {
    if (!obj) {
        return "null";
    }
    const vanta::SceneObject* sceneObject = dynamic_cast<const vanta::SceneObject*>(obj);
    if (!sceneObject) {
        if (const auto* component = dynamic_cast<const vanta::Component*>(obj)) {
            sceneObject = &component->GetSceneObject();
        }
    }
    if (!sceneObject) {
        return DynamicTypeName(*obj);
    }
    return SceneObjectExtensions::HeirarchyPath(*sceneObject) + " (" + DynamicTypeName(*obj) + ")";
}

} // namespace korvane::tessel::utils
