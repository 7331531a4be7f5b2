/*
 * Lists, trims and reads the report files of one directory. Reports and Unfinished share one
 * sorted listing and differ only in the extension they ask for. DropOldest relies on that order to
 * delete from the front. Nothing is cached, so each call sees the directory as it is then.
 */
#include "CrashReportFolder.h"

#include "CrashReport.h"
#include "platform/core/Errors.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <tuple>

namespace vanta {

std::vector<std::filesystem::path> CrashReportFolder::WithExtension(const std::string& extension) const {
    // The names start with the second of the crash, zero-padded; reports of one second go by when
    // they were written, as their process ids' digits say nothing of their order.
    struct Found {
        std::string Second;
        std::filesystem::file_time_type Written;
        std::filesystem::path Path;
        bool operator<(const Found& other) const {
            return std::tie(Second, Written, Path) < std::tie(other.Second, other.Written, other.Path);
        }
    };
    // "crash-" and twelve digits, 18 characters; at equal width, text order is also time order.
    constexpr std::size_t SecondEnd = std::string_view("crash-000000000000").size();
    std::vector<Found> found;
    std::error_code error;
    // With the error code a missing directory gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(_directory, error)) {
        // Only the last extension counts, so a name ending in ".crash.damaged" is no longer listed
        // as a report.
        if (entry.is_regular_file(error) && entry.path().extension() == extension) {
            found.push_back({entry.path().filename().string().substr(0, SecondEnd),
                             entry.last_write_time(error), entry.path()});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> files;
    for (Found& file : found) {
        files.push_back(std::move(file.Path));
    }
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
    // Adding keep to i avoids an unsigned wrap when there are fewer reports than keep. With 5
    // reports and keep 3, indexes 0 and 1 go.
    for (std::size_t i = 0; i + keep < reports.size(); ++i) {
        std::error_code error;
        // A file that cannot be removed is skipped and not returned, so more than keep may remain.
        if (std::filesystem::remove(reports[i], error)) {
            dropped.push_back(reports[i]);
        }
    }
    return dropped;
}

std::filesystem::path CrashReportFolder::MoveAside(const std::filesystem::path& report) const {
    std::filesystem::path aside = report;
    aside += DamagedExtension;
    // Throws filesystem_error when the rename fails.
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
    // When the size is unknown the buffer takes the full limit; the resize below trims it to the
    // bytes really read. A report cut at the limit loses its end line, so Parse refuses it.
    std::string text(
        error ? MaxReadBytes : static_cast<std::size_t>(std::min<std::uintmax_t>(size, MaxReadBytes)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        throw IOError("Cannot read the crash report " + report.string() + ".");
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

} // namespace vanta
