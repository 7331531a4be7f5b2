#include "game/composition/InitDiConfigurationModule.h"

#include "game/models/CoinsModel.h"
#include "game/models/GameSettingsModel.h"
#include "game/models/LevelModel.h"
#include "game/models/meta/ChestsModel.h"
#include "game/models/meta/PeriodicGiftModel.h"
#include "game/models/meta/SkinsModel.h"
#include "services/ApplicationUpdatedService.h"
#include "services/RemoteConfigsService.h"

void InitDiConfigurationModule::Configure(vanta::ContainerBuilder& builder) {
    builder.Register<ApplicationUpdatedService>().Singleton();
    builder.Register<RemoteConfigsService, ApplicationUpdatedService>().Singleton();
    builder.Register<GameSettingsModel>().Singleton().OnCreated(
        [](GameSettingsModel& model) { model.Load(); });
    builder.Register<CoinsModel>().Singleton().OnCreated([](CoinsModel& model) { model.Load(); });
    builder.Register<LevelModel>().Singleton().OnCreated([](LevelModel& model) { model.Load(); });
    builder.Register<SkinsModel, CoinsModel, RemoteConfigsService>().Singleton().OnCreated(
        [](SkinsModel& model) { model.Load(); });
    builder.Register<ChestsModel, RemoteConfigsService, SkinsModel, CoinsModel>().Singleton().OnCreated(
        [](ChestsModel& model) { model.Load(); });
    builder.Register<PeriodicGiftModel, RemoteConfigsService, CoinsModel, SkinsModel>().Singleton().OnCreated(
        [](PeriodicGiftModel& model) { model.Load(); });
}

void InitDiConfigurationModule::ForceCreateInstances(vanta::DiContainer& container) {
    // Services that must exist before anything asks for them are resolved here, in start-up order.
}
