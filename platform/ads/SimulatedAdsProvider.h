#pragma once
// Stands in for an advertising network: a full-screen placeholder that takes every press for
// a few seconds of game time, then the reward. It survives scene changes.
#include "platform/ads/Ads.h"
#include "platform/core/Event.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/FrameHook.h"
#include "platform/engine/Object.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vanta {
class Engine;
class SceneObject;
class Settings;
namespace ui {
class Text;
}
} // namespace vanta

namespace vanta::ads {

class SimulatedAdsProvider final : public IAdsProvider {
public:
    struct Options {
        TimeSpan Duration = TimeSpan::FromSeconds(3);
        // Off: every request is answered NotAvailable.
        bool Available = true;
    };
    // "ads_available" ("false" or "0" switches advertisements off) and "ads_seconds" (the
    // placeholder's length, 0 to 60); a value that cannot be read raises FormatError.
    static Options OptionsFromSettings(const Settings& settings);
    static constexpr const char* AvailableKey = "ads_available";
    static constexpr const char* SecondsKey = "ads_seconds";
    static constexpr std::array<const char*, 2> SettingKeys = {AvailableKey, SecondsKey};
    // What a value of one of SettingKeys must be, or empty when it reads.
    static std::string SettingProblem(const std::string& key, const std::string& value);

    // Must not outlive the engine.
    SimulatedAdsProvider(Engine& engine, Options options);
    // An advertisement on screen is taken down without an answer.
    ~SimulatedAdsProvider() override;
    SimulatedAdsProvider(const SimulatedAdsProvider&) = delete;
    SimulatedAdsProvider& operator=(const SimulatedAdsProvider&) = delete;

    void ShowRewarded(std::function<void(AdResult)> onFinished) override;
    bool IsShowing() const override { return static_cast<bool>(_onFinished); }

private:
    static std::optional<double> Seconds(const std::string& value);
    void Tick();
    void TakeDown();

    Engine& _engine;
    Options _options;
    std::function<void(AdResult)> _onFinished;
    TimeSpan _shown;
    Handle<SceneObject> _placeholder;
    Handle<ui::Text> _countdown;
    FrameHook _hook;
};

} // namespace vanta::ads
