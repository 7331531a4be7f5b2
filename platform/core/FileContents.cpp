/*
 * Loads a file into a string with one sized read where the size is known, then appends whatever
 * the stream still holds.
 */
#include "FileContents.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace vanta {

std::optional<std::string> ReadFileContents(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // A directory can be opened as a stream on some platforms, so it is turned away before that.
    if (error || std::filesystem::is_directory(status)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents;
    if (std::filesystem::is_regular_file(status)) {
        if (const std::uintmax_t size = std::filesystem::file_size(file, error); !error) {
            contents.resize(size);
            in.read(contents.data(), static_cast<std::streamsize>(size));
            // Cuts the buffer to the bytes received, in case the file shrank after its size was
            // taken.
            contents.resize(static_cast<std::size_t>(in.gcount()));
        }
    }
    // The rest: a file that grew since, or one of no known size (a pipe, /proc).
    contents.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return contents;
}

} // namespace vanta
