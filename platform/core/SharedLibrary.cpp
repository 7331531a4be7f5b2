#include "SharedLibrary.h"

#include "Errors.h"

#include <dlfcn.h>
#include <link.h>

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

std::set<std::string> LoadedLibraries() {
    std::set<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            }
            return 0;
        },
        &paths);
    return paths;
}

void KeepLibrariesLoadedSince(const std::set<std::string>& before) {
    for (const std::string& path : LoadedLibraries()) {
        if (!before.contains(path)) {
            // Opening a loaded library again with NODELETE pins it; the handle is never closed.
            dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
}

} // namespace vanta
