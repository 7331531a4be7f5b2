#pragma once
// An in-memory store installed as the game's prefs, with the console log captured.
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : Store(vanta::KeyValueStore::OpenInMemory()), _prefs(*Store) {}

    std::vector<std::string> Logged;
    vanta::testing::LogCapture Log{vanta::testing::LogCapture::WithKindInto(Logged)};
    std::unique_ptr<vanta::KeyValueStore> Store;

private:
    vanta::ScopedInstall<vanta::KeyValueStore> _prefs;
};
