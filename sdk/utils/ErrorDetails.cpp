#include "sdk/utils/ErrorDetails.h"

#include "platform/core/Errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace korvane::tessel::utils {

std::string ErrorDetails::TypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler allocates its result with malloc, so the owner must release it with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Template arguments go first, or the search for the last "::" could land inside them:
    // "a::Box<b::C>" becomes "a::Box", then "Box".
    if (auto open = name.find('<'); open != std::string::npos) {
        name.erase(open);
    }
    if (auto separator = name.rfind("::"); separator != std::string::npos) {
        name.erase(0, separator + 2);
    }
    return name;
}

std::optional<std::string> ErrorDetails::StackTrace(const std::exception& error) {
    if (const auto* carrier = dynamic_cast<const IStackTraceCarrier*>(&error)) {
        return carrier->StackTrace();
    }
    if (const auto* made = dynamic_cast<const vanta::Error*>(&error); made && !made->Trace().Empty()) {
        return made->Trace().ToString();
    }
    return std::nullopt;
}

} // namespace korvane::tessel::utils
