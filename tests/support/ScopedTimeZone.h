#pragma once
// Runs with the given local zone (a TZ value such as "UTC-3", three hours east of UTC),
// restoring the previous one after.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vanta::testing {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            _saved = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (_saved) {
            setenv("TZ", _saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _saved;
};

} // namespace vanta::testing
