/*
 * Keeps process-wide application settings in one State object and answers questions about the
 * build, data directory, device identifier and network from it or from the system. Overrides live
 * there too and win over what the system reports. PersistentDataPath settles the data directory on
 * first use, and the device identifier is read from or created in a file there. OpenURL checks an
 * address before passing it to the replaceable opener or to xdg-open.
 */
#include "Application.h"

#include "Engine.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#ifndef VANTA_DEVELOPMENT_BUILD
// A build that does not set the flag counts as a development build; defining it as 0 turns that
// off.
#define VANTA_DEVELOPMENT_BUILD 1
#endif

extern char** environ;

namespace vanta {

namespace {
struct State {
    ApplicationInfo Info;
    std::optional<bool> DevelopmentOverride;
    std::optional<NetworkReachability> ReachabilityOverride;
    std::filesystem::path DataPath;
    // The file DeviceId belongs to; after a change of data directory it no longer matches and the
    // identifier is read again.
    std::filesystem::path DeviceIdPath;
    std::string DeviceId;
    std::function<bool(const std::string&)> UrlOpener;
    int TargetFrameRate = -1;
    Event<> Paused, Resumed;
};

State& Shared() {
    // Built on the first call, so static initialisers in other source files can use it whatever
    // their order.
    static State state;
    return state;
}

bool IsWebAddress(const std::string& url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, schemeEnd);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    // For an https address schemeEnd is 5 and the rest starts at index 8. A rest starting with
    // '/', '?' or '#' has no host.
    std::string rest = url.substr(schemeEnd + 3);
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') {
        return false;
    }
    // Read as unsigned so that UTF-8 bytes such as 0xC3 pass; as signed char they would be
    // negative and count as below 0x20.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool OpenWithSystemBrowser(const std::string& url) {
    // No shell: the address is one argument and cannot turn into a command.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // Reaps the child when it exits so it does not stay a zombie, without blocking the caller; its
    // exit status is ignored.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Written aside and renamed, so a crash never leaves half an identifier behind.
void KeepDeviceId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path partial = file;
    partial += ".new";
    std::ofstream out(partial, std::ios::trunc);
    out << id << '\n';
    // Closed before the check because buffered text may fail to be written only at this flush.
    out.close();
    std::error_code error;
    if (out) {
        std::filesystem::rename(partial, file, error);
    }
    if (!out || error) {
        ConsoleLog::LogWarning("Cannot keep the device identifier in '" + file.string() + "'.");
    }
}

std::string NewDeviceId() {
    std::random_device random;
    const char* digits = "0123456789abcdef";
    std::string id;
    // 32 digits of 4 bits make 128 bits; 16 divides the generator's range evenly, so the remainder
    // favours no digit.
    for (int i = 0; i < 32; ++i) {
        id += digits[random() % 16];
    }
    return id;
}
} // namespace

// Belongs before the first PersistentDataPath call: the default directory is built from the
// product name once and then kept.
void Application::SetInfo(ApplicationInfo info) {
    Shared().Info = std::move(info);
}
const std::string& Application::ProductName() {
    return Shared().Info.ProductName;
}
const std::string& Application::Version() {
    return Shared().Info.Version;
}
std::string Application::Platform() {
    return "Linux";
}
bool Application::IsMobilePlatform() {
    return false;
}

bool Application::IsDevelopmentBuild() {
    return Shared().DevelopmentOverride.value_or(VANTA_DEVELOPMENT_BUILD != 0);
}
void Application::OverrideDevelopmentBuild(std::optional<bool> value) {
    Shared().DevelopmentOverride = value;
}

std::filesystem::path Application::DefaultDataPath(const std::string& product) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / product;
    }
    const char* home = std::getenv("HOME");
    // With neither variable set, a product named Game gets ./.local/share/Game; an empty variable
    // counts as unset.
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / product;
}

const std::filesystem::path& Application::PersistentDataPath() {
    State& state = Shared();
    if (state.DataPath.empty()) {
        state.DataPath = DefaultDataPath(state.Info.ProductName.empty() ? "vanta" : state.Info.ProductName);
    }
    std::error_code ignored;
    // Runs on each call, so a directory removed meanwhile is made again. The path is returned even
    // when this fails.
    std::filesystem::create_directories(state.DataPath, ignored);
    return state.DataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    Shared().DataPath = std::move(path);
}

std::string Application::DeviceUniqueIdentifier() {
    State& state = Shared();
    std::filesystem::path file = PersistentDataPath() / "device_id";
    if (state.DeviceIdPath == file && !state.DeviceId.empty()) {
        return state.DeviceId;
    }
    std::string id;
    if (std::ifstream in(file); in) {
        std::getline(in, id);
    }
    // A missing, empty or damaged file fails this check and is replaced by a new identifier.
    if (!IsDeviceId(id)) {
        id = NewDeviceId();
        KeepDeviceId(file, id);
    }
    state.DeviceIdPath = file;
    state.DeviceId = id;
    return id;
}

void Application::SetDeviceUniqueIdentifier(const std::string& id) {
    if (!IsDeviceId(id)) {
        throw ArgumentError("A device identifier is 32 lower-case hex digits.", "id");
    }
    State& state = Shared();
    state.DeviceIdPath = PersistentDataPath() / "device_id";
    state.DeviceId = id;
    KeepDeviceId(state.DeviceIdPath, id);
}

NetworkReachability Application::InternetReachability() {
    if (Shared().ReachabilityOverride) {
        return *Shared().ReachabilityOverride;
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return NetworkReachability::NotReachable;
    }
    bool up = false;
    for (ifaddrs* at = interfaces; at; at = at->ifa_next) {
        // An entry may have no address, and loopback says nothing about a network, so both are
        // skipped.
        if (at->ifa_addr && (at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING) &&
            !(at->ifa_flags & IFF_LOOPBACK)) {
            up = true;
            break;
        }
    }
    freeifaddrs(interfaces);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::OverrideInternetReachability(std::optional<NetworkReachability> value) {
    Shared().ReachabilityOverride = value;
}

bool Application::OpenURL(const std::string& url) {
    // Checked ahead of a replaced opener too, so that one sees accepted addresses only.
    if (!IsWebAddress(url)) {
        ConsoleLog::LogError("Refused to open '" + url + "': only http and https addresses are opened.");
        return false;
    }
    State& state = Shared();
    bool opened = state.UrlOpener ? state.UrlOpener(url) : OpenWithSystemBrowser(url);
    if (!opened) {
        ConsoleLog::LogError("Could not open '" + url + "' in the browser.");
    }
    return opened;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Shared().UrlOpener = std::move(opener);
}

int Application::TargetFrameRate() {
    return Shared().TargetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    Shared().TargetFrameRate = framesPerSecond;
}

void Application::Quit() {
    Engine::Current().RequestQuit();
}

// Hands out the one event in State by reference, so subscribers and whoever raises it work on the
// same object.
Event<>& Application::Paused() {
    return Shared().Paused;
}
Event<>& Application::Resumed() {
    return Shared().Resumed;
}

} // namespace vanta
