/*
 * Pins the text rules for paths: separators become single forward slashes, chunks are joined, and
 * paths are made absolute or relative. These work on strings alone; only the search for an
 * existing directory touches the disk, so that test builds and removes its own folder.
 */
#include "sdk/utils/PathUtils.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <filesystem>

using korvane::tessel::utils::PathUtils;

TEST(PathUtils, NormalizeCombineAndMakeFull) {
    struct Case {
        std::string input, expected;
    };
    // Input of spaces alone becomes empty, but spaces around real text are kept.
    for (const auto& c : {Case{"a\\b//c", "a/b/c"}, Case{"   ", ""}, Case{"", ""}, Case{"////x", "/x"},
                          Case{" a\\\\b ", " a/b "}}) {
        EXPECT_EQ(PathUtils::Normalize(c.input), c.expected) << c.input;
    }
    EXPECT_EQ(PathUtils::Combine({"a", "", "b"}), "a/b");
    EXPECT_EQ(PathUtils::Combine({}), "");
    EXPECT_EQ(PathUtils::Combine({"a/", "/root", "c\\d"}), "/root/c/d"); // a rooted chunk restarts
    EXPECT_EQ(PathUtils::MakeFull("/base\\dir", "file.txt"), "/base/dir/file.txt");
    EXPECT_EQ(PathUtils::MakeFull("/base", "/abs//file"), "/abs/file");
}

TEST(PathUtils, MakeRelative) {
    struct Case {
        std::string root, path, expected;
    };
    // The root counts as a directory, so "/a" seen from "/a" is "../a". Results are escaped as in
    // a URI, with a space as %20 and # as %23. A path that is not absolute is only normalised.
    for (const auto& c :
         {Case{"/a/b", "/a/b/c/d.txt", "c/d.txt"}, Case{"/a/b", "/a/x/y", "../x/y"},
          Case{"/a/b", "/q", "../../q"}, Case{"/a", "/a", "../a"}, Case{"/a/b/", "/a/b/c/", "c/"},
          Case{"/a", "/a/my file#1", "my%20file%231"}, Case{"/a", "rel\\x", "rel/x"}}) {
        EXPECT_EQ(PathUtils::MakeRelative(c.root, c.path), c.expected) << c.root << " -> " << c.path;
    }
    try {
        PathUtils::MakeRelative("rel/root", "/x");
        // Reached only if nothing was thrown; the try block is used so that the message can be
        // compared.
        ADD_FAILURE();
    } catch (const vanta::ArgumentError& e) {
        EXPECT_EQ(e.Message(), "root path is not absolute : 'rel/root'");
    }
}

TEST(PathUtils, ReplaceExtension) {
    struct Case {
        std::string file, ext, expected;
    };
    // The cut falls at the last dot of the whole string, so "dir.old/file" loses ".old/file".
    // Leading dots of the new extension merge into one, and a blank extension leaves no trailing
    // dot.
    for (const auto& c :
         {Case{"dir.old/file", ".txt", "dir.txt"}, Case{"a.log", "..json", "a.json"},
          Case{"noext", "txt", "noext.txt"}, Case{"a.b.c", " ", "a.b"}, Case{"a.b", "", "a"}}) {
        EXPECT_EQ(PathUtils::ReplaceExtension(c.file, c.ext), c.expected) << c.file;
    }
}

TEST(PathUtils, GetExistingDirectoryNameWalksUp) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pathutils_existing";
    std::filesystem::create_directories(root / "x");
    EXPECT_EQ(PathUtils::GetExistingDirectoryName((root / "x").string()), (root / "x").string());
    // Neither "missing" nor the file exists, so the search climbs two levels to x.
    EXPECT_EQ(PathUtils::GetExistingDirectoryName((root / "x/missing/deeper.txt").string()),
              (root / "x").string());
    // A relative path with no existing ancestor runs out and gives an empty string.
    EXPECT_EQ(PathUtils::GetExistingDirectoryName("no_such_relative_dir/y"), "");
    std::filesystem::remove_all(root);
}
