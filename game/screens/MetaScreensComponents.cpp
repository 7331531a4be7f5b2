/*
 * Enters the component classes of the coins, keys, chests, shop and gift screens in a registry
 * under text names.
 */
#include "game/screens/MetaScreensComponents.h"

#include "game/screens/ChestInChestsUI.h"
#include "game/screens/ChestsUIOpener.h"
#include "game/screens/CoinsCounterUI.h"
#include "game/screens/OpenChestsUI.h"
#include "game/screens/OpenPeriodicGiftUI.h"
#include "game/screens/PeriodicGiftUI.h"
#include "game/screens/ShowOnStart.h"
#include "game/screens/SkinsShopElementUI.h"
#include "game/screens/SkinsShopUI.h"
#include "game/screens/ThreeKeysTopUI.h"

// Each name is spelled exactly like its class. A name is plain text that the compiler does not
// check against the class, so renaming a class leaves the string as it was, and a new component
// needs its own line here.
void RegisterMetaScreensComponents(vanta::ComponentRegistry& registry) {
    registry.Register<CoinsCounterUI>("CoinsCounterUI");
    registry.Register<ThreeKeysTopUI>("ThreeKeysTopUI");
    registry.Register<OpenChestsUI>("OpenChestsUI");
    registry.Register<ChestInChestsUI>("ChestInChestsUI");
    registry.Register<ChestsUIOpener>("ChestsUIOpener");
    registry.Register<SkinsShopUI>("SkinsShopUI");
    registry.Register<SkinsShopElementUI>("SkinsShopElementUI");
    registry.Register<PeriodicGiftUI>("PeriodicGiftUI");
    registry.Register<OpenPeriodicGiftUI>("OpenPeriodicGiftUI");
    registry.Register<ShowOnStart>("ShowOnStart");
}
