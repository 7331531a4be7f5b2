/*
 * Ties sound, tween and web request updates to stages of the engine's frame, and runs the engine
 * with a report for exceptions that escape it.
 */
#include "PlatformHost.h"

#include "platform/crash/CrashHandler.h"
#include "platform/net/WebRequestDriver.h"

namespace vanta {

PlatformHost::PlatformHost(EngineOptions options)
    : _engine(std::move(options)),
      _soundStep(
          _engine.AddFrameHook(FrameStage::Input, [this] { _audio.Advance(_engine.EngineTimeSpan()); })) {
    _tweenStep = _engine.AddFrameHook(FrameStage::Tweens, [this] { _tweens.Update(_engine.DeltaTime()); });
    // The installed driver, so that a test may put its own in place.
    _webRequestStep =
        _engine.AddFrameHook(FrameStage::WebRequests, [] { WebRequestDriver::Current().Poll(); });
}

void PlatformHost::Run(std::optional<TimeSpan> limit) {
    try {
        _engine.Run(limit);
    } catch (...) {
        // Written before rethrowing, while the exception is still current; the caller then
        // receives the same one.
        CrashHandler::WriteErrorReport(std::current_exception());
        throw;
    }
}

} // namespace vanta
