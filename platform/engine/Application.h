#pragma once
// Facts about the running application and the device, and the application events.
#include "platform/core/Event.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vanta {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

struct ApplicationInfo {
    std::string ProductName;
    std::string Version;
};

class Application {
public:
    static void SetInfo(ApplicationInfo info);
    static const std::string& ProductName();
    static const std::string& Version();
    // "Linux" on desktop builds.
    static std::string Platform();
    static bool IsMobilePlatform();

    // The build's flag (CARVELLA_DEVELOPMENT_BUILD), unless a test overrides it.
    static bool IsDevelopmentBuild();
    static void OverrideDevelopmentBuild(std::optional<bool> value);

    // Where the application keeps its files; created when first asked for.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // $XDG_DATA_HOME/<product> or ~/.local/share/<product>.
    static std::filesystem::path DefaultDataPath(const std::string& product);
    // Generated once and kept in the data directory, so it is stable for the installation.
    static std::string DeviceUniqueIdentifier();
    // Makes the data directory's identifier this one (a replay plays as the recorded device).
    // ArgumentError unless it is 32 lower-case hex digits.
    static void SetDeviceUniqueIdentifier(const std::string& id);

    // Whether any network interface other than loopback is up, unless a test overrides it.
    static NetworkReachability InternetReachability();
    static void OverrideInternetReachability(std::optional<NetworkReachability> value);
    // Opens an http or https address in the system browser. Anything else is refused with an
    // error in the console log; returns whether the browser was started.
    static bool OpenURL(const std::string& url);
    // Replaces how accepted addresses are opened (tests); nullptr restores the system browser.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // Frames per second the real-time loop aims at; -1 runs as fast as it can.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Asks the current engine to stop after this frame.
    static void Quit();

    // Raised by the frame loop after the components' OnApplicationPause.
    static Event<>& Paused();
    static Event<>& Resumed();
};

} // namespace vanta
