#include "SharedLibrary.h"

#include "Errors.h"

#include <dlfcn.h>

namespace vanta {

void* OpenSharedLibrary(const std::string& name) {
    // Never closed: the libraries keep threads and handlers that must not outlive their code.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        throw InvalidOperationError("Cannot load " + name + ": " + (reason ? reason : "unknown reason"));
    }
    return library;
}

void* SharedLibrarySymbol(void* library, const std::string& libraryName, const std::string& symbol) {
    void* found = dlsym(library, symbol.c_str());
    if (!found) {
        throw InvalidOperationError(libraryName + " has no " + symbol + "; a newer version is needed.");
    }
    return found;
}

} // namespace vanta
