/*
 * The tick event drives the private OnTick while the module is active, and subclasses take part
 * through StartInternal, StopInternal and UpdateTime. Both providers are held by shared ownership
 * and must not be null. Copying is disabled, as the tick subscription captures this.
 */
#pragma once
// A timeout checked on every tick of a provider against a date source.
#include "platform/core/DateTime.h"
#include "sdk/http/IDateProvider.h"
#include "sdk/http/ITickProvider.h"
#include "sdk/http/ITimeoutModule.h"

#include <memory>

namespace korvane::tessel::network {

class TimeoutModuleBase : public ITimeoutModule {
public:
    ~TimeoutModuleBase() override;
    TimeoutModuleBase(const TimeoutModuleBase&) = delete;
    TimeoutModuleBase& operator=(const TimeoutModuleBase&) = delete;

    vanta::Event<>& OnTimeout() override { return _onTimeout; }
    std::uint32_t Timeout() const override { return _timeout; }
    // Applies from the next check and counts from the same start time: raising 500 to 800 during a
    // wait ends it at 800 ms, not at 1300.
    void SetTimeout(std::uint32_t milliseconds) override { _timeout = milliseconds; }
    bool TimeoutReached() override;
    bool Active() const override { return _active; }
    void Start() override;
    void Stop() override;
    void Reset() override;

protected:
    TimeoutModuleBase(std::shared_ptr<ITickProvider> tickProvider,
                      std::shared_ptr<IDateProvider> timeProvider);
    virtual void StartInternal() {}
    // Runs after the tick subscription has ended; destroying an active module does not call it.
    virtual void StopInternal() {}
    // Restarts the wait from now.
    void UpdateTime();

private:
    void OnTick();

    bool _timeoutRiched = false;
    vanta::DateTime _lastDateTime;
    std::shared_ptr<ITickProvider> _tickProvider;
    std::shared_ptr<IDateProvider> _timeProvider;
    vanta::Event<> _onTimeout;
    std::uint32_t _timeout = 0;
    bool _active = false;
    vanta::SubscriptionId _tickSubscription = 0;
};

} // namespace korvane::tessel::network
