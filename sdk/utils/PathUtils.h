#pragma once
// Path text helpers. Paths use "/" once normalised; a rooted path starts with "/".
#include <string>
#include <string_view>
#include <vector>

namespace korvane::tessel::utils {

class PathUtils {
public:
    // Blank gives empty text; backslashes become slashes and doubled slashes collapse. No trimming.
    static std::string Normalize(std::string_view path);
    // `path` when rooted, else combined onto `root`.
    static std::string MakeFull(std::string_view root, std::string_view path);
    // The relative URI reference from inside `root` to `path`. Throws ArgumentError when `root`
    // is not absolute; a relative `path` comes back normalised.
    static std::string MakeRelative(std::string_view root, std::string_view path);
    // Non-empty chunks combined left to right (a rooted chunk restarts), then normalised.
    static std::string Combine(const std::vector<std::string>& chunks);
    // Cuts `file` at its last "." anywhere and appends "." + `ext` (leading dots dropped) unless blank.
    static std::string ReplaceExtension(std::string_view file, std::string_view ext);
    // `path` or its nearest parent that exists as a directory; empty text when none does.
    static std::string GetExistingDirectoryName(std::string_view path);

    static bool IsPathRooted(std::string_view path) { return path.starts_with('/'); }
    // Path combination: `second` when rooted or `first` is empty, else joined with one "/".
    static std::string CombinePair(std::string_view first, std::string_view second);
    // The parent directory text: "/a" for "/a/b", "/" for "/a", empty for "/" or "a".
    static std::string GetDirectoryName(std::string_view path);
};

} // namespace korvane::tessel::utils
