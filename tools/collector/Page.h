#pragma once
// The page at "/" and the files it loads, built into the binary: it works offline, and its
// policy lets the browser load nothing from anywhere else.
#include "tools/collector/HttpRequest.h"

#include <optional>
#include <span>
#include <string_view>

namespace collector {

struct PageFile {
    std::string_view Path;
    std::string_view ContentType;
    std::string_view Bytes;
};

// Written into the build by EmbedPage.cmake from the page/ folder.
std::span<const PageFile> PageFiles();

// The file served at the path, with the headers that keep it to itself; nullopt for another path.
std::optional<HttpResponse> ServePageFile(std::string_view path);

} // namespace collector
