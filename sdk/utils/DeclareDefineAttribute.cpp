#include "DeclareDefineAttribute.h"

#include <algorithm>

namespace korvane::tessel::defineutils {

namespace {

// Built on first use, so declarations from other files' static initialisers find it ready.
// The SDK's own switch is listed from the start: a static declaration object in a library
// file that nothing else references would be dropped by the linker.
std::vector<DeclareDefineAttribute>& Table() {
    static std::vector<DeclareDefineAttribute> table{
        DeclareDefineAttribute("CommonDefines", "DEVELOPMENT_BUILD", "Enables development-build behaviour")};
    return table;
}

} // namespace

void DeclaredDefines::Declare(const DeclareDefineAttribute& declaration) {
    auto& table = Table();
    const bool known = std::any_of(table.begin(), table.end(), [&](const DeclareDefineAttribute& existing) {
        return existing.SystemId() == declaration.SystemId() && existing.Define() == declaration.Define();
    });
    if (!known) {
        table.push_back(declaration);
    }
}

const std::vector<DeclareDefineAttribute>& DeclaredDefines::All() {
    return Table();
}

std::vector<DeclareDefineAttribute> DeclaredDefines::OfSystem(const std::string& systemId) {
    std::vector<DeclareDefineAttribute> matching;
    for (const auto& declaration : Table()) {
        if (declaration.SystemId() == systemId)
            matching.push_back(declaration);
    }
    return matching;
}

} // namespace korvane::tessel::defineutils
