/*
 * Forwards both Send forms to the wrapped manager through one coroutine that ends normally whether
 * the call throws, the task is rejected or the send succeeds.
 */
#include "sdk/vexil/VexilManagerSilentDecorator.h"

#include "platform/core/Errors.h"

namespace korvane::tessel::vexil {

using zelotasks::IZeloTaskPtr;

namespace {

// Swallows the call's own error as well as the task's rejection.
template <typename Call> IZeloTaskPtr<> Silently(Call call) {
    IZeloTaskPtr<> sending;
    try {
        sending = call();
    } catch (...) {
        // The call threw before giving a task, so there is nothing to await.
        co_return;
    }
    try {
        co_await sending;
    } catch (...) {
    }
}

} // namespace

// Null is refused here because dereferencing it later would not raise an exception that Silently
// could catch.
VexilManagerSilentDecorator::VexilManagerSilentDecorator(IVexilManagerPtr vexil) : _vexil(std::move(vexil)) {
    if (!_vexil) {
        throw vanta::ArgumentNullError("vexil");
    }
}

IZeloTaskPtr<> VexilManagerSilentDecorator::Send(const LogEntry& entry) {
    return Silently([&] { return _vexil->Send(entry); });
}

IZeloTaskPtr<> VexilManagerSilentDecorator::Send(const std::vector<std::uint8_t>& logBody,
                                                 const std::optional<std::string>& logType,
                                                 const std::optional<std::string>& uid) {
    return Silently([&] { return _vexil->Send(logBody, logType, uid); });
}

} // namespace korvane::tessel::vexil
