/*
 * Checks that the static Prefs calls reach whichever KeyValueStore is installed at the moment, and
 * throw when there is none. Scoped installs nest, and each puts the previous store back when it
 * ends.
 */
#include "platform/store/Prefs.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vanta;

TEST(PrefsTest, EveryCallWithoutAStoreIsAnInvalidOperation) {
    // A store left installed by another test would let the calls below succeed, so stop here in
    // that case.
    ASSERT_EQ(Installed<KeyValueStore>::Get(), nullptr);
    std::vector<std::function<void()>> calls = {
        [] { Prefs::GetString("k"); },      [] { Prefs::GetInt("k"); },    [] { Prefs::HasKey("k"); },
        [] { Prefs::SetString("k", "v"); }, [] { Prefs::SetInt("k", 1); }, [] { Prefs::DeleteKey("k"); },
        [] { Prefs::DeleteAll(); },         [] { Prefs::Save(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_THROW(calls[i](), InvalidOperationError) << "call " << i;
    }
}

TEST(PrefsTest, ServesTheInstalledStoreAndScopesRestoreThePreviousOne) {
    auto outer = KeyValueStore::OpenInMemory();
    auto inner = KeyValueStore::OpenInMemory();
    {
        ScopedInstall<KeyValueStore> installOuter(*outer);
        Prefs::SetString("CoinsModel", "{}");
        {
            ScopedInstall<KeyValueStore> installInner(*inner);
            Prefs::SetInt("coins", 5);
            // The inner store hides the outer one completely; a missing key is not looked up
            // there.
            EXPECT_FALSE(Prefs::HasKey("CoinsModel"));
        }
        EXPECT_EQ(Installed<KeyValueStore>::Get(), outer.get());
        EXPECT_EQ(Prefs::GetString("CoinsModel"), "{}");
        Prefs::Save();
        EXPECT_FALSE(outer->HasPendingChanges());
        Prefs::DeleteKey("CoinsModel");
        EXPECT_FALSE(outer->HasKey("CoinsModel"));
    }
    EXPECT_EQ(Installed<KeyValueStore>::Get(), nullptr);
    // The scope only lends the store out, so its data can still be read after the scope ends.
    EXPECT_EQ(inner->GetInt("coins"), 5);
}
