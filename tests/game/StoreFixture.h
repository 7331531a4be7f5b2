#pragma once
// An in-memory store installed as the game's prefs, with the console log captured.
#include "platform/core/ConsoleLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : Store(vanta::KeyValueStore::OpenInMemory()), _prefs(*Store) {
        vanta::ConsoleLog::SetOutput(nullptr);
        _logSubscription = vanta::ConsoleLog::LogMessageReceived() +=
            [this](const std::string& message, const std::string&, vanta::LogType type) {
                Logged.push_back(std::string(vanta::LogTypeName(type)) + ": " + message);
            };
    }
    ~StoreTest() override {
        vanta::ConsoleLog::LogMessageReceived() -= _logSubscription;
        vanta::ConsoleLog::SetOutput(&std::cerr);
    }

    std::unique_ptr<vanta::KeyValueStore> Store;
    std::vector<std::string> Logged;

private:
    vanta::ScopedPrefs _prefs;
    vanta::SubscriptionId _logSubscription = 0;
};
