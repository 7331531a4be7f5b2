#pragma once
// The SQLite URI that opens a database file as one nobody writes: read without locks, journals or
// any file made beside it.
#include <string>

namespace vanta {

std::string ImmutableFileUri(const std::string& path);

} // namespace vanta
