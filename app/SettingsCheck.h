#pragma once
// Every setting the game reads is checked once at start, so a mistake shows at once and by name
// rather than when a request first needs the value.
#include "platform/core/Settings.h"

#include <array>
#include <string>
#include <string_view>

// The settings that hold an endpoint's origin; their owners name them.
extern const std::array<std::string_view, 7> EndpointSettingKeys;

// A bad value or a key the game does not know, in the settings file, throws FormatError naming
// the key and the file. A bad value from the environment is one warning, and the key is dropped:
// its endpoint stays offline, or its default applies.
// No message quotes user information (a password in an origin, say).
void CheckSettings(vanta::Settings& settings, const std::string& settingsFile);
