/*
 * Keeps three switches; each Change method sets one, saves the document and then raises
 * SettingsUpdatedEvent, so listeners run after the save. Setting the defaults does not raise it.
 */
#include "game/models/GameSettingsModel.h"

#include "game/models/MappedModel.h"

void GameSettingsModel::InitByDefaultValues() {
    SoundEnabled = true;
    MusicEnabled = true;
    VibroEnabled = true;
}

void GameSettingsModel::ChangeSound(bool newState) {
    SoundEnabled = newState;
    Save();
    SettingsUpdatedEvent.Invoke();
}

void GameSettingsModel::ChangeMusic(bool newState) {
    MusicEnabled = newState;
    Save();
    SettingsUpdatedEvent.Invoke();
}

void GameSettingsModel::ChangeVibro(bool newState) {
    VibroEnabled = newState;
    Save();
    SettingsUpdatedEvent.Invoke();
}

template class MappedModel<GameSettingsModel>;
