/*
 * Turns a std::type_info into a readable name with the C++ ABI demangler, or returns the raw name
 * when demangling fails.
 */
#include "TypeKey.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace vanta {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // Types local to a source file read better without the marker.
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    // For example, "vanta::(anonymous namespace)::State" becomes "vanta::State".
    for (auto at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous, at)) {
        name.erase(at, anonymous.size());
    }
    return name;
}

} // namespace vanta
