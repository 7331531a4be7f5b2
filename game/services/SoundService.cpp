/*
 * Turns game events into calls on the platform's mixer and haptics. The sound methods start at
 * Listening, which brings the mixer's switches in line with the settings and yields nullptr when
 * there is nothing to play on, so they then skip their mixer work. Clip loads files on demand and
 * caches the outcome by name. Music and engine each keep one voice id, through which later calls
 * test, change or stop that loop, while effects are started and forgotten. Vibrate needs no audio
 * at all.
 */
#include "game/services/SoundService.h"

#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>

using vanta::audio::Channel;

namespace {
constexpr float EffectsVolume = 1.0f;
constexpr float MusicVolume = 0.55f;
constexpr double MusicCrossFadeSeconds = 0.15;
// The engine's loop is tuned to idle at 0.7 of its pitch and to rev up to 1.6 at full speed.
constexpr float EngineIdlePitch = 0.7f;
constexpr float EngineFullPitch = 1.6f;
constexpr float EngineIdleVolume = 0.06f;
constexpr float EngineFullVolume = 0.13f;

// Gives the bare name; Clip adds the folder and extension. The switch has no default, so a
// compiler that warns about unhandled enumerators can point out a GameSound without a case.
const char* FileOf(GameSound sound) {
    switch (sound) {
    case GameSound::Button:
        return "button";
    case GameSound::Paint:
        return "paint";
    case GameSound::Tuning:
        return "tuning";
    case GameSound::Dirt:
        return "dirt";
    case GameSound::Wash:
        return "wash";
    case GameSound::WheelBreak:
        return "wheel_break";
    case GameSound::WheelRepair:
        return "wheel_repair";
    case GameSound::Points:
        return "points";
    case GameSound::Crash:
        return "crash";
    case GameSound::FinishWin:
        return "finish_win";
    case GameSound::FinishLose:
        return "finish_lose";
    case GameSound::Coins:
        return "coins";
    case GameSound::KeyFly:
        return "key_fly";
    case GameSound::KeyBurst:
        return "key_burst";
    case GameSound::ChestOpen:
        return "chest_open";
    case GameSound::ShopTick:
        return "shop_tick";
    case GameSound::SkinWon:
        return "skin_won";
    case GameSound::GiftReady:
        return "gift_ready";
    case GameSound::GiftOpen:
        return "gift_open";
    case GameSound::AdReward:
        return "ad_reward";
    }
    // Reached only by a value that has no case above.
    return "button";
}
} // namespace

SoundService::SoundService(std::shared_ptr<GameSettingsModel> settings) : _settings(std::move(settings)) {
    // Lets a changed switch act on loops that are already playing, without waiting for the next
    // sound.
    _settingsChanged = _settings->SettingsUpdatedEvent += [this] { Listening(); };
    // The event tells only of later changes, so the present settings are applied here.
    Listening();
    if (vanta::ui::EventSystem* events = vanta::ui::EventSystem::Current()) {
        // Kept only to be compared in the destructor, not to be called through.
        _clicksSource = events;
        _clicks = events->ControlClicked += [this](vanta::SceneObject&) { Play(GameSound::Button); };
    }
}

SoundService::~SoundService() {
    // Both handlers capture this service, so they are removed before its members go.
    _settings->SettingsUpdatedEvent -= _settingsChanged;
    // The event system goes before the engine and the objects that own this service.
    if (vanta::ui::EventSystem* events = vanta::ui::EventSystem::Current();
        events && events == _clicksSource) {
        // The id has meaning only for the event system that issued it; in another one the same
        // number could belong to a different subscriber.
        events->ControlClicked -= _clicks;
    }
}

vanta::audio::Audio* SoundService::Listening() {
    vanta::audio::Audio* audio = vanta::audio::Audio::Current();
    if (!audio || !audio->Active()) {
        return nullptr;
    }
    // Also at every use: an output that joined later, or another run's mixer, gets them too.
    vanta::audio::Mixer& mixer = audio->Mixer();
    // Written only on a difference, so frequent callers such as SetEngineSpeed leave the mixer's
    // switches alone while nothing has changed.
    if (mixer.Enabled(Channel::Effects) != _settings->SoundEnabled) {
        mixer.SetEnabled(Channel::Effects, _settings->SoundEnabled);
    }
    if (mixer.Enabled(Channel::Music) != _settings->MusicEnabled) {
        mixer.SetEnabled(Channel::Music, _settings->MusicEnabled);
    }
    return audio;
}

std::shared_ptr<const vanta::audio::SoundClip> SoundService::Clip(const std::string& name) {
    auto found = _clips.find(name);
    if (found != _clips.end()) {
        return found->second;
    }
    std::shared_ptr<const vanta::audio::SoundClip> clip;
    try {
        // For "button" this reads sounds/button.wav under the assets directory.
        clip = std::make_shared<const vanta::audio::SoundClip>(
            vanta::audio::ReadWav(vanta::Engine::Current().AssetsDirectory() / "sounds" / (name + ".wav")));
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogError(std::string("The sound ") + name + " is silent: " + error.what());
    }
    // A null clip is stored as well: the lookup above tests for the entry, not for the clip, so a
    // file that failed is not opened again.
    _clips.emplace(name, clip);
    return clip;
}

void SoundService::Play(GameSound sound) {
    // Testing the setting here as well as on the channel means that no clip is read and no voice
    // is started while sound is off.
    if (vanta::audio::Audio* audio = Listening(); audio && _settings->SoundEnabled) {
        audio->Mixer().Play(Clip(FileOf(sound)), Channel::Effects, {.Volume = EffectsVolume});
    }
}

void SoundService::PlayMusic(GameMusic music) {
    vanta::audio::Audio* audio = Listening();
    // Both tests are needed: _music keeps its value after its voice has ended, and then the same
    // loop has to be started again.
    if (!audio || (_music == music && audio->Mixer().IsPlaying(_musicVoice))) {
        return;
    }
    // Must precede the Play below, which overwrites the old loop's voice id.
    audio->Mixer().Stop(_musicVoice, MusicCrossFadeSeconds);
    _music = music;
    // MusicEnabled is not tested here, unlike SoundEnabled in Play: the loop gets its voice even
    // while the channel is switched off.
    _musicVoice = audio->Mixer().Play(Clip(music == GameMusic::Start ? "music_start" : "music_race"),
                                      Channel::Music, {.Volume = MusicVolume, .Loop = true});
}

void SoundService::StartEngine() {
    vanta::audio::Audio* audio = Listening();
    // A repeated call leaves a running loop as it is, including the pitch and volume set by
    // SetEngineSpeed.
    if (!audio || audio->Mixer().IsPlaying(_engineVoice)) {
        return;
    }
    _engineVoice = audio->Mixer().Play(Clip("engine"), Channel::Effects,
                                       {.Volume = EngineIdleVolume, .Pitch = EngineIdlePitch, .Loop = true});
}

void SoundService::SetEngineSpeed(float speed) {
    if (vanta::audio::Audio* audio = Listening()) {
        // Pitch and volume rise linearly with the clamped speed: 0.5 gives pitch 0.7 + 0.9 * 0.5 =
        // 1.15 and volume 0.06 + 0.07 * 0.5 = 0.095, while 1.4 counts as 1.
        const float s = std::clamp(speed, 0.0f, 1.0f);
        audio->Mixer().SetPitch(_engineVoice, EngineIdlePitch + (EngineFullPitch - EngineIdlePitch) * s);
        audio->Mixer().SetVolume(_engineVoice, EngineIdleVolume + (EngineFullVolume - EngineIdleVolume) * s);
    }
}

void SoundService::StopEngine() {
    if (vanta::audio::Audio* audio = Listening()) {
        audio->Mixer().Stop(_engineVoice, 0.05);
    }
    // Cleared even when no audio listens, so that an old id does not linger until a later mixer.
    _engineVoice = 0;
}

void SoundService::Vibrate(GameRumble rumble) {
    if (!_settings->VibroEnabled) {
        return;
    }
    // Any value other than Crash gets the weaker, shorter rumble, so a newly added one would too
    // until it has its own branch.
    if (rumble == GameRumble::Crash) {
        vanta::haptics::Haptics::Current().Rumble(1.0f, vanta::TimeSpan::FromMilliseconds(400));
    } else {
        vanta::haptics::Haptics::Current().Rumble(0.5f, vanta::TimeSpan::FromMilliseconds(150));
    }
}
