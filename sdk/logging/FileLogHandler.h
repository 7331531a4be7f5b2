#pragma once
// Writes log lines to a cycle of files "{dir}/{name}_{index}.log". A file is started with the
// header and a blank line; once more than MaxFileSize bytes of log text are in it, the next
// file of the cycle is started afresh. No file stays open between messages.
#include "sdk/logging/ILogHandler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane::tessel::logging {

class FileLogHandler : public ILogHandler {
public:
    class Settings {
    public:
        Settings(std::string filesPath, std::string fileName, std::string header, std::uint32_t maxFileSize,
                 std::uint32_t maxFilesCount = 2);

        const std::string& FilesPath() const { return _filesPath; }
        const std::string& FileName() const { return _fileName; }
        const std::string& Header() const { return _header; }
        std::uint32_t MaxFileSize() const { return _maxFileSize; }
        std::uint32_t MaxFilesCount() const { return _maxFilesCount; }

        std::string ToString() const;

    private:
        std::string _filesPath;
        std::string _fileName;
        std::string _header;
        std::uint32_t _maxFileSize;
        std::uint32_t _maxFilesCount;
    };

    // Throws ArgumentNullError naming "settings" when none are given.
    explicit FileLogHandler(std::shared_ptr<const Settings> settings);

    // File-system failures raise IOError and leave the handler as it was.
    void Init() override;
    void Uninit() override;
    void Log(const std::string& tag, LogLevel logLevel, const std::string& message) override;

    // Every "{name}_*.log" in the directory, sorted.
    std::vector<std::string> GetLogFiles() const;

    std::int32_t CurrentFileIndex() const { return _currentFileIndex; }

private:
    void SwitchFile();
    void AddText(const std::string& text);
    std::string FilePath(std::int32_t index) const;

    // 64-bit so a limit near 4 GB cannot overflow the sum.
    std::int64_t _sumLength = 0;
    std::int32_t _currentFileIndex = -1;
    std::shared_ptr<const Settings> _settings;
};

} // namespace korvane::tessel::logging
