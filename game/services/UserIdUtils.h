#pragma once
#include <string>

// The user id sent with remote logs; it stays the same for the life of the installation.
class UserIdUtils {
public:
    UserIdUtils() = delete;

    static constexpr const char* IdKey = "AppId";

    // The stored id; the device's unique identifier is stored first when there is none.
    static std::string UserId();
};
