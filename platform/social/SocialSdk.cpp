/*
 * Keeps a process-wide started flag and an activation counter; Init must come before ActivateApp,
 * and Reset clears both.
 */
#include "platform/social/SocialSdk.h"

#include "platform/core/Errors.h"

namespace vanta {

namespace {

struct State {
    bool Initialized = false;
    int Activations = 0;
};

State& Shared() {
    static State state;
    return state;
}

} // namespace

bool SocialSdk::IsInitialized() {
    return Shared().Initialized;
}

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
    State& state = Shared();
    if (state.Initialized) {
        return;
    }
    // Set before the callback runs, so the callback may call ActivateApp, and a nested Init
    // returns at once instead of recursing.
    state.Initialized = true;
    if (onInitComplete) {
        onInitComplete();
    }
}

void SocialSdk::ActivateApp() {
    State& state = Shared();
    if (!state.Initialized) {
        throw InvalidOperationError("The social SDK must be initialised before the application is activated");
    }
    ++state.Activations;
}

int SocialSdk::ActivationCount() {
    return Shared().Activations;
}

void SocialSdk::Reset() {
    Shared() = State{};
}

} // namespace vanta
