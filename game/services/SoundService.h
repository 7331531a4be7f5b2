#pragma once
// The game's sound: its effects, the engine that follows the car and the two music loops, played
// on the platform's mixer as the settings' switches allow, and rumbles where vibration is on.
// A sound file is read at its first use, and only while some output listens: a headless run
// without a recording of its sound reads none.
#include "game/models/GameSettingsModel.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vanta::audio {
class Audio;
}

enum class GameSound {
    Button,
    Paint,
    Tuning,
    Dirt,
    Wash,
    WheelBreak,
    WheelRepair,
    Points,
    Crash,
    FinishWin,
    FinishLose,
    Coins,
    KeyFly,
    KeyBurst,
    ChestOpen,
    ShopTick,
    SkinWon,
    GiftReady,
    GiftOpen,
    AdReward,
};

enum class GameMusic { Start, Race };

enum class GameRumble { Crash, Reward };

class SoundService {
public:
    // Clicks of every control sound the button effect.
    explicit SoundService(std::shared_ptr<GameSettingsModel> settings);
    ~SoundService();
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    void Play(GameSound sound);
    // Fades the other loop out and this one in; the loop already playing goes on.
    void PlayMusic(GameMusic music);
    // The engine idles from its start; speed 0 idles, 1 is full speed.
    void StartEngine();
    void SetEngineSpeed(float speed);
    void StopEngine();
    void Vibrate(GameRumble rumble);

private:
    // The current audio when an output listens, with the switches applied; else nullptr.
    vanta::audio::Audio* Listening();
    std::shared_ptr<const vanta::audio::SoundClip> Clip(const std::string& name);

    std::shared_ptr<GameSettingsModel> _settings;
    vanta::SubscriptionId _settingsChanged = 0;
    vanta::SubscriptionId _clicks = 0;
    void* _clicksSource = nullptr;
    // An entry without a clip is a file that could not be read: said once, then silent.
    std::map<std::string, std::shared_ptr<const vanta::audio::SoundClip>> _clips;
    std::optional<GameMusic> _music;
    vanta::audio::VoiceId _musicVoice = 0;
    vanta::audio::VoiceId _engineVoice = 0;
};
