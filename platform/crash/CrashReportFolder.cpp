/*
 * Lists, trims, sets aside and reads the report files in one directory. A file's extension is its
 * state: Reports and Unfinished filter by it through WithExtension, and MoveAside changes it so
 * that neither lists the file again. Nothing is cached, so each listing reflects the disk at that
 * moment.
 */
#include "CrashReportFolder.h"

#include "CrashReport.h"
#include "platform/core/Errors.h"

#include <algorithm>
#include <fstream>

namespace vanta {

std::vector<std::filesystem::path> CrashReportFolder::WithExtension(const std::string& extension) const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(_directory, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // The names start with the time of the crash, zero-padded, so they sort by age.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::filesystem::path> CrashReportFolder::Reports() const {
    return WithExtension(CrashReport::FileExtension);
}

std::vector<std::filesystem::path> CrashReportFolder::Unfinished() const {
    return WithExtension(CrashReport::UnfinishedExtension);
}

std::vector<std::filesystem::path> CrashReportFolder::DropOldest(std::size_t keep) const {
    std::vector<std::filesystem::path> reports = Reports();
    std::vector<std::filesystem::path> dropped;
    // Adding keep to i avoids the unsigned wrap of size - keep when there are fewer reports than
    // keep. With 5 reports and keep 3, indexes 0 and 1 are removed.
    for (std::size_t i = 0; i + keep < reports.size(); ++i) {
        std::error_code error;
        // A file that cannot be removed stays out of the result, and the loop goes on.
        if (std::filesystem::remove(reports[i], error)) {
            dropped.push_back(reports[i]);
        }
    }
    return dropped;
}

std::filesystem::path CrashReportFolder::MoveAside(const std::filesystem::path& report) const {
    std::filesystem::path aside = report;
    // Appends to the name, so "x.crash" becomes "x.crash.damaged", whose extension is only
    // ".damaged".
    aside += DamagedExtension;
    std::filesystem::rename(report, aside);
    return aside;
}

std::string CrashReportFolder::Read(const std::filesystem::path& report) {
    std::ifstream in(report, std::ios::binary);
    if (!in) {
        throw IOError("Cannot read the crash report " + report.string() + ".");
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(report, error);
    // The size is only a guide for the buffer; if it cannot be had, the full limit is used.
    std::string text(
        error ? MaxReadBytes : static_cast<std::size_t>(std::min<std::uintmax_t>(size, MaxReadBytes)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end early sets eof and fail but not bad, so a short file is no error; gcount
    // then trims the text to what was read.
    if (in.bad()) {
        throw IOError("Cannot read the crash report " + report.string() + ".");
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

} // namespace vanta
