#pragma once
// The directory CrashHandler writes its reports to, as the next start finds it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace vanta {

class CrashReportFolder {
public:
    static constexpr const char* DamagedExtension = ".damaged";
    static constexpr const char* DirectoryName = "crashes";
    // The bytes read of a report; a longer file is read cut to this.
    static constexpr std::size_t MaxReadBytes = 4 * 1024 * 1024;

    explicit CrashReportFolder(std::filesystem::path directory) : _directory(std::move(directory)) {}
    // Where the reports of a game whose data lives in dataDirectory go.
    static std::filesystem::path InDataDirectory(const std::filesystem::path& dataDirectory) {
        return dataDirectory / DirectoryName;
    }

    const std::filesystem::path& Directory() const { return _directory; }
    // The finished reports, oldest first; none when the directory does not exist.
    std::vector<std::filesystem::path> Reports() const;
    // Reports a crash cut short while they were written.
    std::vector<std::filesystem::path> Unfinished() const;
    // Removes the oldest reports beyond `keep`; returns those removed, oldest first.
    std::vector<std::filesystem::path> DropOldest(std::size_t keep) const;
    // Renames a report that cannot be read so it is kept but never read again; returns its new name.
    std::filesystem::path MoveAside(const std::filesystem::path& report) const;
    // IOError when the file cannot be read.
    static std::string Read(const std::filesystem::path& report);

private:
    std::vector<std::filesystem::path> WithExtension(const std::string& extension) const;

    std::filesystem::path _directory;
};

} // namespace vanta
