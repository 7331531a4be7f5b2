#pragma once
#include "game/models/BaseModel.h"
#include "platform/core/Event.h"

#include <tuple>

// Sound, music and vibration switches. Fresh objects start with every switch off, so a stored
// document that lacks a switch reads it as off; the defaults switch everything on.
class GameSettingsModel final : public MappedModel<GameSettingsModel> {
public:
    bool SoundEnabled = false;
    bool MusicEnabled = false;
    bool VibroEnabled = false;
    // Raised after a switch was set and saved, also when it already had that value.
    vanta::Event<> SettingsUpdatedEvent;

    std::string GetPrefsKey() const override { return "GameSettingsModel"; }
    void InitByDefaultValues() override;

    void ChangeSound(bool newState);
    void ChangeMusic(bool newState);
    void ChangeVibro(bool newState);

    static constexpr auto Fields = std::tuple{vanta::Field("SoundEnabled", &GameSettingsModel::SoundEnabled),
                                              vanta::Field("MusicEnabled", &GameSettingsModel::MusicEnabled),
                                              vanta::Field("VibroEnabled", &GameSettingsModel::VibroEnabled)};
};
