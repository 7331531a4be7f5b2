/*
 * Checks that ReadFileContents returns a file's bytes unchanged, and nullopt, not an empty string,
 * for a missing path or a directory.
 */
#include "platform/core/FileContents.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vanta {
namespace {

TEST(FileContentsTest, ReadsWholeFilesAndRefusesWhatIsNotOne) {
    testsupport::ScratchDirectory dir("vanta_file_contents");
    // The explicit length of 6 keeps the bytes after the embedded zero, where the literal alone
    // would end.
    const std::string binary("a\0b\r\n\xff", 6);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // they are read.
    std::ofstream(dir.Path() / "binary", std::ios::binary) << binary;
    std::ofstream(dir.Path() / "empty");
    EXPECT_EQ(ReadFileContents(dir.Path() / "binary"), binary);
    EXPECT_EQ(ReadFileContents(dir.Path() / "empty"), "");
    EXPECT_EQ(ReadFileContents(dir.Path() / "missing"), std::nullopt);
    EXPECT_EQ(ReadFileContents(dir.Path()), std::nullopt);
    // A file of no known size is read as it comes.
    EXPECT_NE(ReadFileContents("/proc/self/status").value_or("").find("Name:"), std::string::npos);
}

} // namespace
} // namespace vanta
