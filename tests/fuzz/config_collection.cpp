// The configuration collection as a server may send it, read both ways the game reads it: judged
// whole as a download, and applied record by record at start-up. Either succeeds or fails with one
// of our error kinds, which the service reports; anything else escapes and is a finding.
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/ConfigCollection.h"
#include "game/services/RemoteConfigsService.h"

#include "tests/fuzz/FuzzGame.h"

#include "platform/core/Errors.h"
#include "platform/store/Prefs.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzgame::QuietEngine();
    fuzzgame::InstallStoreInMemory();
    static RemoteConfigsService service(std::make_shared<ApplicationUpdatedService>());

    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ConfigCollection::Read(text).ThrowIfNotPlayable();
    } catch (const vanta::Error&) {
    }
    try {
        service.ParceConfigCollection(text);
    } catch (const vanta::Error&) {
    }
    return 0;
}
