// The configuration collection as a server may send it: applying it either succeeds or fails with
// one of our error kinds, which the service reports; anything else escapes and is a finding.
#include "services/ApplicationUpdatedService.h"
#include "services/RemoteConfigsService.h"

#include "platform/backends/null/NullFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/core/Errors.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vanta::NullFront front;
    static const auto engine = [] {
        vanta::ConsoleLog::SetOutput(nullptr);
        vanta::EngineOptions options;
        options.AssetsDirectory = CARVELLA_ASSETS;
        options.Front = &front;
        return std::make_unique<vanta::Engine>(options);
    }();
    static const auto store = [] {
        auto opened = vanta::KeyValueStore::OpenInMemory();
        vanta::Prefs::Install(opened.get());
        return opened;
    }();
    static RemoteConfigsService service(std::make_shared<ApplicationUpdatedService>());
    try {
        service.ParceConfigCollection(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const vanta::Error&) {
    }
    return 0;
}
