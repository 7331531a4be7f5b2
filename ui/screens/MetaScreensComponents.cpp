/*
 * Binds the component types of the coins, chests, skins and gift screens to string names in the
 * registry it is given.
 */
#include "ui/screens/MetaScreensComponents.h"

#include "ui/screens/ChestInChestsUI.h"
#include "ui/screens/ChestsUIOpener.h"
#include "ui/screens/CoinsCounterUI.h"
#include "ui/screens/OpenChestsUI.h"
#include "ui/screens/OpenPeriodicGiftUI.h"
#include "ui/screens/PeriodicGiftUI.h"
#include "ui/screens/ShowOnStart.h"
#include "ui/screens/SkinsShopElementUI.h"
#include "ui/screens/SkinsShopUI.h"
#include "ui/screens/ThreeKeysTopUI.h"

// ScreenOpener is registered by RegisterUiBaseComponents, so a registry that needs all these
// controls has to go through both functions. Each name matches its class name.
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
