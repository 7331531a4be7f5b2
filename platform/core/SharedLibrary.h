#pragma once
// Opens a system library by its ABI name at the moment a feature first needs it, so that a
// start that never uses the feature does not pay the dynamic loader for it and all it brings.
#include <set>
#include <string>

namespace vanta {

// The library, kept loaded for the life of the process. Throws InvalidOperationError with the
// loader's reason when it cannot be opened.
void* OpenSharedLibrary(const std::string& name);
// A function of an opened library; throws InvalidOperationError naming it when it is missing.
void* SharedLibrarySymbol(void* library, const std::string& libraryName, const std::string& symbol);
// The paths of the libraries loaded now.
std::set<std::string> LoadedLibraries();
// Keeps every library loaded since `before` loaded for the life of the process: a driver that a
// library opened for itself (a GL driver) keeps memory and threads for good, which an unload at
// exit would leave unreachable.
void KeepLibrariesLoadedSince(const std::set<std::string>& before);
template <typename Function>
Function SharedLibraryFunction(void* library, const std::string& libraryName, const std::string& symbol) {
    return reinterpret_cast<Function>(SharedLibrarySymbol(library, libraryName, symbol));
}

} // namespace vanta
