/*
 * Hands out the installed haptics device, or a shared do-nothing one, so callers need no null
 * check.
 */
#include "Haptics.h"

namespace vanta::haptics {

namespace {
class NoHaptics final : public IHaptics {
public:
    void Rumble(float, TimeSpan) override {}
};
} // namespace

IHaptics& Haptics::Current() {
    static NoHaptics none;
    IHaptics* installed = Installed<IHaptics>::Get();
    return installed ? *installed : none;
}

} // namespace vanta::haptics
