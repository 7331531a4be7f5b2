/*
 * Appends formatted log lines to one current file and moves to the next index once the text
 * counted for that file passes the limit. Init creates the first file through SwitchFile; Log then
 * formats a line and passes it to AddText, which appends it and calls SwitchFile when needed. The
 * current index doubles as the initialised flag: at -1, Log refuses to work.
 */
#include "sdk/logging/FileLogHandler.h"

#include "sdk/logging/LogRecord.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/Errors.h"
#include "platform/core/Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace korvane::tessel::logging {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& path, int error) {
    throw vanta::IOError(what + " '" + path + "': " + std::strerror(error));
}

// Writes the whole text, then closes; "w" truncates, "a" appends (creating the file if missing).
void WriteFile(const std::string& path, const char* mode, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file) {
        ThrowIo("Could not open log file", path, errno);
    }
    std::size_t written = std::fwrite(text.data(), 1, text.size(), file);
    // The write error is saved before fclose can overwrite errno, and the file is closed either
    // way. Buffered text may reach the disk only in fclose, so its result counts too, unless the
    // write has already failed.
    int writeError = written == text.size() ? 0 : errno;
    if (std::fclose(file) != 0 && writeError == 0) {
        writeError = errno;
    }
    if (writeError != 0) {
        ThrowIo("Could not write log file", path, writeError);
    }
}

} // namespace

FileLogHandler::Settings::Settings(std::string filesPath, std::string fileName, std::string header,
                                   std::uint32_t maxFileSize, std::uint32_t maxFilesCount)
    : _filesPath(std::move(filesPath)), _fileName(std::move(fileName)), _header(std::move(header)),
      _maxFileSize(maxFileSize), _maxFilesCount(maxFilesCount) {}

std::string FileLogHandler::Settings::ToString() const {
    return vanta::Format("FilePath: {0}; FileName: {1}; Header: {2}; MaxFileSize: {3}; MaxFilesCount: {4}",
                         _filesPath, _fileName, _header, _maxFileSize, _maxFilesCount);
}

FileLogHandler::FileLogHandler(std::shared_ptr<const Settings> settings) : _settings(std::move(settings)) {
    if (!_settings) {
        throw vanta::ArgumentNullError("settings");
    }
}

void FileLogHandler::Init() {
    SwitchFile();
}

// The files stay on disk. A later Init starts again at index 0 and replaces that file.
void FileLogHandler::Uninit() {
    _sumLength = 0;
    _currentFileIndex = -1;
}

void FileLogHandler::Log(const std::string& tag, LogLevel logLevel, const std::string& message) {
    if (_currentFileIndex < 0) {
        throw vanta::InvalidOperationError("Uninited logHandler used. Call Init() before log anything");
    }
    AddText(LogRecord::ToLogLine(vanta::DateTime::Now(), tag, logLevel, message));
}

std::vector<std::string> FileLogHandler::GetLogFiles() const {
    const std::string prefix = _settings->FileName() + "_";
    const std::string suffix = ".log";
    std::vector<std::string> files;
    std::error_code error;
    fs::directory_iterator entries(_settings->FilesPath(), error);
    if (error) {
        ThrowIo("Could not list log files in", _settings->FilesPath(), error.value());
    }
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix) && !entry.is_directory(error)) {
            files.push_back(entry.path().string());
        }
    }
    // Plain text order, not the order of writing: "app_10.log" comes before "app_2.log".
    std::sort(files.begin(), files.end());
    return files;
}

void FileLogHandler::SwitchFile() {
    std::uint32_t lastIndex = _settings->MaxFilesCount() - 1u; // 0 files wraps to the largest value: no cycle
    // With 2 files lastIndex is 1 and the index runs 0, 1, 0, 1; with 1 file it stays at 0 and
    // that file is started over.
    std::int32_t next = _currentFileIndex < 0 || static_cast<std::uint32_t>(_currentFileIndex) < lastIndex
                            ? _currentFileIndex + 1
                            : 0;
    std::string path = FilePath(next);
    std::error_code error;
    if (fs::exists(path, error)) {
        fs::remove(path, error);
    }
    // Covers both calls above: exists reports a failed lookup and remove a failed delete in the
    // same error code. A file that does not exist sets no error.
    if (error) {
        ThrowIo("Could not replace log file", path, error.value());
    }
    WriteFile(path, "wb", _settings->Header() + "\n\n");
    // Set only after the new file has been written, so a failure above keeps the old index and
    // sum. The header is not counted.
    _sumLength = 0;
    _currentFileIndex = next;
}

void FileLogHandler::AddText(const std::string& text) {
    // Files are UTF-8; a malformed sequence is written as U+FFFD and counted so.
    std::string utf8 = vanta::SanitizeUtf8(text);
    WriteFile(FilePath(_currentFileIndex), "ab", utf8);
    _sumLength += static_cast<std::int64_t>(utf8.size());
    // Tested after the write, so a line is never split: with a limit of 100, a sum of 90 and a
    // line of 20 bytes, the line ends the old file at 110. A sum of exactly 100 does not switch.
    if (_sumLength > _settings->MaxFileSize()) {
        SwitchFile();
    }
}

std::string FileLogHandler::FilePath(std::int32_t index) const {
    return vanta::Format("{0}/{1}_{2}.log", _settings->FilesPath(), _settings->FileName(), index);
}

} // namespace korvane::tessel::logging
