#include "Haptics.h"

namespace vanta::haptics {

namespace {
class NoHaptics final : public IHaptics {
public:
    void Rumble(float, TimeSpan) override {}
};

NoHaptics none;
IHaptics* current = &none;
} // namespace

IHaptics& Haptics::Current() {
    return *current;
}

void Haptics::SetCurrent(IHaptics* haptics) {
    current = haptics ? haptics : &none;
}

ScopedHaptics::ScopedHaptics(IHaptics& haptics) : _previous(Haptics::Current()) {
    Haptics::SetCurrent(&haptics);
}

ScopedHaptics::~ScopedHaptics() {
    Haptics::SetCurrent(&_previous);
}

} // namespace vanta::haptics
