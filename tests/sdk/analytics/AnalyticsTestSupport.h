#pragma once
// Shared pieces of the analytics tests.
#include "platform/core/Errors.h"
#include "tests/support/RejectedWith.h"

#include <exception>
#include <functional>
#include <string>

namespace analyticstest {

// The message of the error `call` raises when it is of kind E; a test failure otherwise.
template <typename E> std::string RaisedMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const E& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("unexpected error: ") + other.what();
    }
    return "nothing raised";
}

using korvane::tessel::testing::IsKind;

} // namespace analyticstest
