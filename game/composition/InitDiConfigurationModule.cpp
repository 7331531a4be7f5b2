#include "game/composition/InitDiConfigurationModule.h"

#include "game/context/CancelationTokensHolder.h"
#include "game/context/ISceneletEvents.h"
#include "game/meta/ChestsModel.h"
#include "game/meta/PeriodicGiftModel.h"
#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/models/GameSettingsModel.h"
#include "game/models/LevelModel.h"
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/BuildSwitches.h"
#include "game/services/CrashReportService.h"
#include "game/services/FBService.h"
#include "game/services/FPSCounterService.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "game/services/StatService.h"
#include "game/services/VexilService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#ifdef CARVELLA_CHEATS
#include "game/cheats/CheatsService.h"
#include "platform/engine/Application.h"
#endif

void InitDiConfigurationModule::Configure(vanta::ContainerBuilder& builder) {
    BuildSwitches::DeclareAll();
    builder.Register<ApplicationUpdatedService>().Singleton();
    builder.Register<RemoteConfigsService, ApplicationUpdatedService>().Singleton();
    builder.Register<GameSettingsModel>().Singleton().OnCreated(
        [](GameSettingsModel& model) { model.Load(); });
    builder.Register<CoinsModel>().Singleton().OnCreated([](CoinsModel& model) { model.Load(); });
    builder.Register<SoundService, GameSettingsModel>().Singleton();
    builder.Register<LevelModel>().Singleton().OnCreated([](LevelModel& model) { model.Load(); });
    builder.Register<SkinsModel, CoinsModel, RemoteConfigsService>().Singleton().OnCreated(
        [](SkinsModel& model) { model.Load(); });
    builder.Register<ChestsModel, RemoteConfigsService, SkinsModel, CoinsModel>().Singleton().OnCreated(
        [](ChestsModel& model) { model.Load(); });
    builder.Register<PeriodicGiftModel, RemoteConfigsService, CoinsModel, SkinsModel>().Singleton().OnCreated(
        [](PeriodicGiftModel& model) { model.Load(); });

    // Made on first request (the statistics service's, at start-up), so configuring needs no running
    // engine. Its object owns it and keeps itself across scene loads; the container only hands it out.
    builder
        .Register<FPSCounterService>([](vanta::ResolveContext&) {
            auto& counter = vanta::CreateObject("FPS_Counter").AddComponent<FPSCounterService>();
            return std::shared_ptr<FPSCounterService>(std::shared_ptr<FPSCounterService>(), &counter);
        })
        .Singleton();

    builder.Register<FBService>().Singleton();
    builder.Register<VexilService>().Singleton();
    builder.Register<CrashReportService, LevelModel>().Singleton();
    // The statistics service is kept ignorant of the composition types: its collaborators are
    // looked up here, in the order it needs them.
    builder
        .Register<StatService>([](vanta::ResolveContext& context) {
            auto applicationUpdated = context.Resolve<ApplicationUpdatedService>();
            auto vexil = context.Resolve<VexilService>();
            auto tokens = context.Resolve<CancelationTokensHolder>();
            auto sceneletEvents = context.Resolve<ISceneletEvents>();
            auto fpsCounter = context.Resolve<FPSCounterService>();
            return std::make_shared<StatService>(applicationUpdated, vexil, tokens->GlobalToken(),
                                                 sceneletEvents->OnApplicationPauseEvent(),
                                                 sceneletEvents->OnApplicationResumeEvent(),
                                                 vanta::Handle<FPSCounterService>(fpsCounter.get()));
        })
        .Singleton();
#ifdef CARVELLA_CHEATS
    if (vanta::Application::IsDevelopmentBuild()) {
        builder.Register<CheatsService, vanta::DiContainer>().Singleton();
    }
#endif
}

void InitDiConfigurationModule::ForceCreateInstances(vanta::DiContainer& container) {
    // From the first frame on, so every click is heard.
    container.Resolve<SoundService>();
    container.Resolve<FBService>();
    // Creating the statistics service sends the session events, and creates the log forwarding
    // service it needs first.
    container.Resolve<StatService>();
    container.Resolve<VexilService>();
    // After the log forwarding, so that what it logs about the reports of earlier runs goes out too.
    container.Resolve<CrashReportService>();
#ifdef CARVELLA_CHEATS
    if (vanta::Application::IsDevelopmentBuild()) {
        container.Resolve<CheatsService>();
    }
#endif
}
