#pragma once
// The game's side of crash reports: what goes into them (the version, the level and its scene,
// the last errors and warnings of the console log) and sending those earlier runs left behind.
// The platform's CrashHandler writes them; this service never touches a report being written.
#include "game/models/LevelModel.h"
#include "platform/core/Errors.h"
#include "platform/core/Event.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/CrashReportFolder.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/utils/ErrorDetails.h"
#include "sdk/vexil/IVexilManager.h"
#include "sdk/vexil/VexilHttpBackend.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A report as it is sent: its body reads "Crash: <what> " and then the stack, the log lines and
// the recording of the level.
class Crash : public vanta::Error, public korvane::tessel::utils::IStackTraceCarrier {
public:
    Crash(const std::string& what, std::string stackTrace)
        : vanta::Error(what), _stackTrace(std::move(stackTrace)) {}
    const std::string& StackTrace() const override { return _stackTrace; }

private:
    std::string _stackTrace;
};

struct CrashReportServiceOptions {
    // A VantaHttpConnection when none is given.
    korvane::tessel::vexil::HttpManagerPtr HttpSender;
    // "crashes" in the data directory when empty.
    std::filesystem::path Directory;
    // The remote log's limit; a longer report is cut to it.
    std::int32_t MaxLogSize = 0;
};

class CrashReportService {
public:
    static constexpr std::size_t MaxKeptReports = 10;
    // The line after which a sent report carries the recording of the level it crashed in.
    static constexpr const char* RecordingHeading = "Recording of the level:";

    using Options = CrashReportServiceOptions;

    // Starts sending the waiting reports.
    explicit CrashReportService(std::shared_ptr<LevelModel> levelModel, Options options = {});
    ~CrashReportService();
    CrashReportService(const CrashReportService&) = delete;
    CrashReportService& operator=(const CrashReportService&) = delete;

    // Resolves once every waiting report went out, or the first send failed: the rest wait.
    const korvane::tessel::zelotasks::IZeloTaskPtr<>& Sending() const { return _sending; }

    // What a report becomes on the wire: the error for SendCrash and its arguments.
    static Crash ToCrash(const vanta::CrashReport& report);
    static std::vector<std::pair<std::string, std::string>> Arguments(const vanta::CrashReport& report);

private:
    struct Sender;
    static korvane::tessel::zelotasks::IZeloTaskPtr<> SendReports(std::shared_ptr<const Sender> sender);
    void UpdateContext();

    std::shared_ptr<LevelModel> _levelModel;
    korvane::tessel::vexil::HttpManagerPtr _httpSender;
    korvane::tessel::zelotasks::IZeloTaskPtr<> _sending;
    vanta::SubscriptionId _logSubscription = 0;
    vanta::SubscriptionId _sceneSubscription = 0;
};
