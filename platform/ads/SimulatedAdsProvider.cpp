/*
 * Plays a pretend advertisement: a full-screen placeholder with a countdown that grants the reward
 * when its time is up. ShowRewarded builds the screen and adds a frame hook; Tick then counts the
 * time and, at the end, takes everything down before answering. The callback, hook and placeholder
 * belong to one showing and are cleared together in TakeDown. The options can be read from
 * settings, which are checked before use.
 */
#include "platform/ads/SimulatedAdsProvider.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cmath>

namespace vanta::ads {

namespace {

// Above every screen of a game.
constexpr int PlaceholderSortingOrder = 1000;
constexpr double MaxSeconds = 60;

// Anchors at the parent's opposite corners with no extra size make the rectangle fill its parent.
ui::RectTransform& Stretch(SceneObject& object) {
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

// The label spans the parent's full width in a band 160 units high, with y measured from the
// parent's middle.
ui::Text& AddLabel(SceneObject& parent, const std::string& name, const std::string& text, float y, int size) {
    SceneObject& object = parent.GetEngine().CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<ui::RectTransform>();
    rect.SetAnchorMin({0, 0.5f});
    rect.SetAnchorMax({1, 0.5f});
    rect.SetAnchoredPosition({0, y});
    rect.SetSizeDelta({0, 160});
    auto& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(Color(1, 1, 1));
    label.SetAlignment(ui::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

// Rounded up, so 2.1 seconds left reads as 3 and the text does not reach 0 while time remains.
// Negative time counts as 0.
std::string CountdownText(TimeSpan left) {
    const auto seconds = static_cast<long long>(std::ceil(std::max(0.0, left.TotalSeconds())));
    return "Reward in " + std::to_string(seconds) + " s";
}

} // namespace

std::string SimulatedAdsProvider::SettingProblem(const std::string& key, const std::string& value) {
    if (key == AvailableKey) {
        if (value == "true" || value == "1" || value == "false" || value == "0") {
            return {};
        }
        // The quoted value is cut to 40 characters to keep the message short.
        return "must be true or false, not '" + value.substr(0, 40) + "'";
    }
    if (Seconds(value)) {
        return {};
    }
    return "must be a number of seconds from 0 to 60, not '" + value.substr(0, 40) + "'";
}

std::optional<double> SimulatedAdsProvider::Seconds(const std::string& value) {
    double seconds = -1;
    const char* end = value.data() + value.size();
    auto [at, error] = std::from_chars(value.data(), end, seconds);
    // The whole text has to be a number: "5" passes, "5s" stops early and fails, and empty text
    // fails too. The range test is written as a negation so that NaN, for which each comparison is
    // false, is refused as well.
    if (error != std::errc() || at != end || !(seconds >= 0 && seconds <= MaxSeconds)) {
        return std::nullopt;
    }
    return seconds;
}

SimulatedAdsProvider::Options SimulatedAdsProvider::OptionsFromSettings(const Settings& settings) {
    // Every key is checked before any is used, so the Seconds result read further down is known to
    // hold a value. Keys that are not set are skipped and keep the defaults of Options.
    for (const char* key : SettingKeys) {
        if (auto value = settings.Get(key)) {
            if (auto problem = SettingProblem(key, *value); !problem.empty()) {
                throw FormatError(std::string(key) + " " + problem);
            }
        }
    }
    Options options;
    if (auto available = settings.Get(AvailableKey)) {
        options.Available = *available == "true" || *available == "1";
    }
    if (auto seconds = settings.Get(SecondsKey)) {
        options.Duration = TimeSpan::FromSeconds(*Seconds(*seconds));
    }
    return options;
}

SimulatedAdsProvider::SimulatedAdsProvider(Engine& engine, Options options)
    : _engine(engine), _options(options) {}

SimulatedAdsProvider::~SimulatedAdsProvider() {
    // An advertisement still on screen is removed and its callback dropped without being called.
    TakeDown();
}

void SimulatedAdsProvider::ShowRewarded(std::function<void(AdResult)> onFinished) {
    // A request during a showing is refused at once, and the running one keeps its own callback
    // and time.
    if (!_options.Available || IsShowing()) {
        ConsoleLog::Log("Advertisement not available");
        onFinished(AdResult::NotAvailable);
        return;
    }
    _onFinished = std::move(onFinished);
    _shown = TimeSpan::Zero();

    SceneObject& root = _engine.CreateObject("AdPlaceholder");
    // The placeholder outlives a scene change, so the countdown goes on and the caller still gets
    // its answer.
    _engine.DontDestroyOnLoad(root);
    Stretch(root);
    root.AddComponent<ui::Canvas>().SetSortingOrder(PlaceholderSortingOrder);
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    // The backdrop is a raycast target, so the game under it gets no press.
    SceneObject& backdrop = _engine.CreateObject("Backdrop", &root.GetTransform());
    Stretch(backdrop);
    backdrop.AddComponent<ui::Image>().SetColor(Color(0.08f, 0.08f, 0.12f, 0.96f));
    AddLabel(backdrop, "Title", "Advertisement", 120, 80);
    _countdown = AddLabel(backdrop, "Countdown", CountdownText(_options.Duration), -40, 48);
    _placeholder = root;
    _hook = _engine.AddFrameHook(FrameStage::Input, [this] { Tick(); });
}

void SimulatedAdsProvider::Tick() {
    _shown = _shown + TimeSpan::FromSeconds(_engine.DeltaTime());
    // A duration of 0 passes this test on the first tick, so even then the reward comes from the
    // frame hook and not from inside ShowRewarded.
    if (_shown < _options.Duration) {
        if (ui::Text* countdown = _countdown.Get()) {
            countdown->SetText(CountdownText(_options.Duration - _shown));
        }
        return;
    }
    // Moved out first because TakeDown clears the member. It is called last so that a callback
    // asking for another advertisement does not have the new one taken down.
    auto onFinished = std::move(_onFinished);
    TakeDown();
    onFinished(AdResult::Rewarded);
}

// Also works when nothing is showing, as the destructor needs: the placeholder is destroyed only
// if its handle still leads to an object.
void SimulatedAdsProvider::TakeDown() {
    _onFinished = nullptr;
    _hook.Reset();
    if (SceneObject* placeholder = _placeholder.Get()) {
        _engine.Destroy(*placeholder);
    }
    _placeholder = nullptr;
}

} // namespace vanta::ads
