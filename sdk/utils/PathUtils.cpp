/*
 * Works on paths as plain text; only GetExistingDirectoryName touches the file system. Most
 * functions lean on Normalize for a single slash style and on CombinePair for joining.
 * MakeRelative goes further, comparing paths segment by segment and escaping the result for use as
 * a URI reference.
 */
#include "PathUtils.h"

#include "StringExtensions.h"

#include "platform/core/Errors.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace korvane::tessel::utils {

namespace {

// The loop runs while start <= size, so a trailing slash yields a last empty segment: "a/b/" gives
// "a", "b" and "". MakeRelative depends on this to keep the trailing slash of its target.
std::vector<std::string> SplitSegments(std::string_view path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        segments.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// A relative URI reference escapes what a path segment may not hold as it is.
std::string EscapeSegment(std::string_view segment) {
    static constexpr std::string_view Allowed = "-._~!$&'()*+,;=:@";
    std::string escaped;
    for (char c : segment) {
        // isalnum needs a non-negative value, so the byte is made unsigned first. Escaping goes
        // byte by byte: a blank becomes "%20", and "%" itself becomes "%25".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || Allowed.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            static constexpr char Hex[] = "0123456789ABCDEF";
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0x0F];
        }
    }
    return escaped;
}

} // namespace

std::string PathUtils::Normalize(std::string_view path) {
    if (StringExtensions::IsBlank(path)) {
        return {};
    }
    std::string text(path);
    // Backslashes are converted before collapsing, so a mixed run such as "\/" also shrinks to one
    // slash.
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    std::string collapsed;
    collapsed.reserve(text.size());
    for (char c : text) {
        if (c == '/' && !collapsed.empty() && collapsed.back() == '/')
            continue;
        collapsed += c;
    }
    return collapsed;
}

std::string PathUtils::CombinePair(std::string_view first, std::string_view second) {
    // An empty first part must return here, or the join below would put a "/" in front and make a
    // relative second part rooted.
    if (IsPathRooted(second) || first.empty()) {
        return std::string(second);
    }
    if (second.empty()) {
        return std::string(first);
    }
    std::string text(first);
    if (!text.ends_with('/'))
        text += '/';
    return text += second;
}

std::string PathUtils::MakeFull(std::string_view root, std::string_view path) {
    // Normalising comes before the root test because a path that starts with a backslash counts as
    // rooted only once converted. A blank path ends up as the normalised root.
    std::string normalized = Normalize(path);
    if (IsPathRooted(normalized)) {
        return normalized;
    }
    return CombinePair(Normalize(root), normalized);
}

std::string PathUtils::MakeRelative(std::string_view root, std::string_view path) {
    if (!IsPathRooted(root)) {
        throw vanta::ArgumentError("root path is not absolute : '" + std::string(root) + "'", "root");
    }
    std::string target = Normalize(path);
    if (!IsPathRooted(target)) {
        return target;
    }
    // A root with a trailing slash must not leave an empty segment behind.
    const std::string basePath = Normalize(Normalize(root) + "/fake");
    // The added last segment "fake" takes the place of a file name, so that all segments of the
    // root count as directories. Both texts start with "/" here; substr(1) drops it to avoid a
    // leading empty segment.
    const std::vector<std::string> base = SplitSegments(std::string_view(basePath).substr(1));
    const std::vector<std::string> goal = SplitSegments(std::string_view(target).substr(1));
    // Directories are every segment but the last.
    std::size_t common = 0;
    // Neither last segment is ever matched. For root "/a/b" and path "/a/c/d.txt" only "a" is
    // common, so one "../" climbs out of "b" and the result is "../c/d.txt".
    while (common + 1 < base.size() && common + 1 < goal.size() && base[common] == goal[common]) {
        ++common;
    }
    std::string relative;
    for (std::size_t i = common; i + 1 < base.size(); ++i) {
        relative += "../";
    }
    for (std::size_t i = common; i < goal.size(); ++i) {
        relative += EscapeSegment(goal[i]);
        if (i + 1 < goal.size())
            relative += '/';
    }
    return relative;
}

std::string PathUtils::Combine(const std::vector<std::string>& chunks) {
    std::string path;
    for (const std::string& chunk : chunks) {
        if (!chunk.empty()) {
            path = CombinePair(path, chunk);
        }
    }
    // Normalising waits until the end, so only a chunk that itself begins with "/" restarts the
    // path.
    return Normalize(path);
}

std::string PathUtils::ReplaceExtension(std::string_view file, std::string_view ext) {
    while (ext.starts_with('.'))
        ext.remove_prefix(1);
    const std::size_t dot = file.rfind('.');
    std::string result(dot == std::string_view::npos ? file : file.substr(0, dot));
    if (!StringExtensions::IsBlank(ext)) {
        result += '.';
        result += ext;
    }
    return result;
}

std::string PathUtils::GetDirectoryName(std::string_view path) {
    if (path == "/" || path.empty()) {
        return {};
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // The result is always shorter than the input, which is what ends the climbing loop in
    // GetExistingDirectoryName.
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string PathUtils::GetExistingDirectoryName(std::string_view path) {
    std::string current(path);
    while (!current.empty()) {
        std::error_code error;
        // With an error code the check reports failure instead of throwing, and a failed check
        // moves on to the parent. A relative path runs out as empty text, without trying the
        // current directory.
        if (std::filesystem::is_directory(current, error)) {
            return current;
        }
        current = GetDirectoryName(current);
    }
    return current;
}

} // namespace korvane::tessel::utils
