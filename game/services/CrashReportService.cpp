/*
 * Keeps the crash handler informed about the running game and sends the reports that earlier runs
 * left. The constructor does both: with a handler installed it sets the context and subscribes to
 * scene loads and log messages, then it builds a Sender and starts SendReports. That coroutine
 * takes the reports one by one, turns each into a Crash with arguments, deletes the file after a
 * successful send and stops at the first failed one. The destructor unsubscribes and cancels the
 * requests, which ends a send in progress.
 */
#include "game/services/CrashReportService.h"

#include "game/services/UserIdUtils.h"
#include "game/services/VexilService.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/LogQuote.h"
#include "platform/crash/CrashHandler.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "sdk/http/VantaHttpConnection.h"
#include "sdk/tasks/ZeloTaskAwaiter.h"
#include "sdk/tasks/ZeloTasksUtilities.h"
#include "sdk/vexil/VexilManager.h"
#include "sdk/vexil/VexilManagerExtensions.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

using namespace korvane::tessel;

namespace {

std::string FileName(const std::filesystem::path& file) {
    return file.filename().string();
}

} // namespace

// What SendReports needs, apart from the service itself. The coroutine is static and holds this
// through a shared_ptr parameter, so the folder and the manager stay valid while a cancelled send
// finishes after the service is gone.
struct CrashReportService::Sender {
    vexil::IVexilManagerPtr Vexil;
    vanta::CrashReportFolder Folder;
};

CrashReportService::CrashReportService(std::shared_ptr<LevelModel> levelModel, Options options)
    : _levelModel(std::move(levelModel)),
      _httpSender(options.HttpSender ? std::move(options.HttpSender)
                                     : std::make_shared<network::VantaHttpConnection>()) {
    // Without a handler there is nothing to inform, but the waiting reports are still sent below.
    if (vanta::CrashHandler::IsInstalled()) {
        vanta::CrashHandler::SetContext("version", vanta::Application::Version());
        // Called directly because a scene may already be active; the subscription covers only
        // later loads.
        UpdateContext();
        if (vanta::Installed<vanta::Engine>::Get()) {
            _sceneSubscription = vanta::Engine::Current().SceneLoaded() +=
                [this](vanta::Scene&, vanta::LoadSceneMode) { UpdateContext(); };
        }
        // Only what the remote log is sent anyway: errors, warnings and exceptions.
        _logSubscription = vanta::ConsoleLog::LogMessageReceived() += [](const std::string& message,
                                                                         const std::string&,
                                                                         vanta::LogType type) {
            if (type == vanta::LogType::Error || type == vanta::LogType::Warning ||
                type == vanta::LogType::Exception) {
                vanta::CrashHandler::AddLogLine("[" + std::string(vanta::LogTypeName(type)) + "] " + message);
            }
        };
    }

    // Cut rather than refused: a report refused for its size would wait for ever.
    auto config =
        VexilService::MakeConfig(/*throwWhenLogTooLong=*/false,
                                 options.MaxLogSize > 0 ? options.MaxLogSize : VexilService::MaxLogSize);
    // Shares _httpSender with the service, so the destructor's cancel reaches the report being
    // sent.
    auto backend = std::make_shared<vexil::VexilHttpBackend>(config, _httpSender);
    auto sender = std::make_shared<Sender>(Sender{
        std::make_shared<vexil::VexilManager>(config, backend),
        vanta::CrashReportFolder(options.Directory.empty() ? vanta::CrashReportFolder::InDataDirectory(
                                                                 vanta::Application::PersistentDataPath())
                                                           : options.Directory)});
    _sending = SendReports(std::move(sender));
}

CrashReportService::~CrashReportService() {
    // An id of 0 means never subscribed, as when no handler was installed.
    if (_logSubscription) {
        vanta::ConsoleLog::LogMessageReceived() -= _logSubscription;
    }
    // The engine may be gone before this service; then there is no event left to unsubscribe from.
    if (_sceneSubscription && vanta::Installed<vanta::Engine>::Get()) {
        vanta::Engine::Current().SceneLoaded() -= _sceneSubscription;
    }
    // A send still running fails and leaves its report for the next start.
    _httpSender->CancelAllRequests();
}

// Copies the values as they are at the moment of the call: once at construction and again at each
// scene load. Without an engine the scene entry is left untouched.
void CrashReportService::UpdateContext() {
    vanta::CrashHandler::SetContext("level", std::to_string(_levelModel->LevelIndex));
    if (vanta::Installed<vanta::Engine>::Get()) {
        vanta::CrashHandler::SetContext("scene", vanta::Engine::Current().ActiveScene().Name());
    }
}

// Joins the sections into one text in a fixed order: stack, log, recording. Two frames and one log
// line give two lines, a blank line, the heading and the log line. An empty log or recording
// leaves out its heading as well.
Crash CrashReportService::ToCrash(const vanta::CrashReport& report) {
    std::string trace;
    for (const std::string& frame : report.Section("stack")) {
        trace += vanta::CrashReport::SymboliseFrame(frame);
        trace += '\n';
    }
    const std::vector<std::string> log = report.Section("log");
    if (!log.empty()) {
        trace += "\nLast log lines:\n";
        for (const std::string& line : log) {
            trace += line;
            trace += '\n';
        }
    }
    const std::vector<std::string> recording = report.Section("recording");
    if (!recording.empty()) {
        trace += "\n";
        trace += RecordingHeading;
        trace += '\n';
        for (const std::string& line : recording) {
            trace += line;
            trace += '\n';
        }
    }
    return Crash(report.Field("what").value_or(""), std::move(trace));
}

// A report without a version is given the running build's. A missing level or scene stays empty
// instead, since this run's values would say nothing about the crash. The user id and platform are
// read from the present run.
std::vector<std::pair<std::string, std::string>>
CrashReportService::Arguments(const vanta::CrashReport& report) {
    // The arguments of every remote-log entry, the build that crashed, and the level.
    return {{"uid", UserIdUtils::UserId()},
            {"build", report.Field("version").value_or(vanta::Application::Version())},
            {"platform", vanta::Application::Platform()},
            {"level", report.Field("level").value_or("")},
            {"scene", report.Field("scene").value_or("")}};
}

zelotasks::IZeloTaskPtr<> CrashReportService::SendReports(std::shared_ptr<const Sender> sender) {
    // A reference into sender, valid across every co_await because the coroutine's own copy of the
    // pointer keeps it alive.
    const vanta::CrashReportFolder& folder = sender->Folder;
    for (const auto& unfinished : folder.Unfinished()) {
        // The try is inside the loop, so one file that cannot be moved does not hold up the
        // others.
        try {
            const auto aside = folder.MoveAside(unfinished);
            vanta::ConsoleLog::LogWarning("The crash report " + FileName(unfinished) +
                                          " was cut short; moved aside as " + FileName(aside) +
                                          ", not sent.");
        } catch (const std::exception& error) {
            vanta::ConsoleLog::LogWarning("The crash report " + FileName(unfinished) +
                                          " was cut short and cannot be moved aside: " + error.what());
        }
    }
    // Done before Reports() is called, so the list below does not name files that were just
    // dropped.
    const auto dropped = folder.DropOldest(MaxKeptReports);
    if (!dropped.empty()) {
        std::string names;
        for (const auto& file : dropped) {
            names += (names.empty() ? "" : ", ") + FileName(file);
        }
        vanta::ConsoleLog::Log("Crash reports: more than " + std::to_string(MaxKeptReports) +
                               " were waiting; dropped the oldest: " + names + ".");
    }
    const auto reports = folder.Reports();
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const std::filesystem::path& file = reports[i];
        std::optional<vanta::CrashReport> report;
        try {
            // Reading and parsing share one try, so a vanta::Error from either marks the file as
            // damaged.
            report = vanta::CrashReport::Parse(vanta::CrashReportFolder::Read(file));
        } catch (const vanta::Error& error) {
            // A failed move must not escape: it would end the coroutine and leave the later
            // reports unsent.
            try {
                const auto aside = folder.MoveAside(file);
                vanta::ConsoleLog::LogWarning("The crash report " + FileName(file) + " is damaged (" +
                                              error.what() + "); moved aside as " + FileName(aside) +
                                              ", not sent.");
            } catch (const std::exception& moveError) {
                vanta::ConsoleLog::LogWarning("The crash report " + FileName(file) + " is damaged (" +
                                              error.what() +
                                              ") and cannot be moved aside: " + moveError.what());
            }
            // A damaged report is passed over, whereas a failed send ends the whole run.
            continue;
        }
        // Wrapped as a Crash, not as its base Error, so the stack trace it carries goes along.
        const auto error = std::make_exception_ptr(ToCrash(*report));
        const auto arguments = Arguments(*report);
        std::exception_ptr failure;
        try {
            auto sent = vexil::VexilManagerExtensions::SendCrash(*sender->Vexil, error, arguments);
            co_await sent;
        } catch (...) {
            // Catches everything, including the failure caused by the destructor's cancel, so the
            // task ends normally instead of passing the error to whoever awaits Sending().
            failure = std::current_exception();
        }
        if (failure) {
            // The count includes the report that failed: with 5 reports and a failure at i = 2,
            // two are done with and 3 wait. A plain Log line is also not among the types that the
            // constructor's handler copies into crash reports.
            vanta::ConsoleLog::Log("Crash reports: sending " + FileName(file) + " failed (" +
                                   vanta::QuoteForLog(vanta::ErrorMessage(failure)) + "); " +
                                   std::to_string(reports.size() - i) + " wait for the next start.");
            co_return;
        }
        // Removed only after the send succeeded, so a run that ends earlier keeps the report. The
        // error_code form stops a failed removal from throwing out of the coroutine.
        std::error_code removeError;
        std::filesystem::remove(file, removeError);
        vanta::ConsoleLog::Log("Crash report " + FileName(file) + " sent.");
    }
}
