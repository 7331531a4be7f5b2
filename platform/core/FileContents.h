#pragma once
// A whole file read in one go, for the assets and documents the engine reads at every start.
#include <filesystem>
#include <optional>
#include <string>

namespace vanta {

// The file's bytes; nullopt when it cannot be opened or read to its end.
std::optional<std::string> ReadFileContents(const std::filesystem::path& file);

} // namespace vanta
