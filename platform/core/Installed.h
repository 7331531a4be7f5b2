#pragma once
// The process-wide services that code reaches without being handed them (the clock, the main
// thread's queue, the key-value store, the engine...): one slot per service type, holding the
// instance installed now. Whoever owns an instance installs it with a ScopedInstall for as long as
// it lives; the service's own Current() says what a reader gets while none is installed, a
// default or an error. What a scene or a game flow is built from comes from the DiContainer.
//
// A type is a service only where the header that serves it says so:
//     template <> inline constexpr bool IsInstalledService<IClock> = true;
// so that installing a VirtualClock as itself, into a slot nobody reads, does not compile.

namespace vanta {

template <typename T> inline constexpr bool IsInstalledService = false;

namespace detail {
[[noreturn]] void ThrowNotInstalled(const char* message);
}

template <typename T> class Installed {
    static_assert(IsInstalledService<T>, "not a service type: install it as the type its readers ask for");

public:
    Installed() = delete;

    // The installed instance, or nullptr.
    static T* Get() { return _instance; }
    // The installed instance; InvalidOperationError with `message` when there is none.
    static T& Require(const char* message) {
        if (!_instance) {
            detail::ThrowNotInstalled(message);
        }
        return *_instance;
    }
    // For the few owners that cannot tie the installation to a scope; nullptr uninstalls.
    static void Set(T* instance) { _instance = instance; }

private:
    inline static T* _instance = nullptr;
};

// Installs an instance for the lifetime of this object, then puts back the one it found.
template <typename T> class ScopedInstall {
public:
    explicit ScopedInstall(T& instance) : _previous(Installed<T>::Get()) { Installed<T>::Set(&instance); }
    ~ScopedInstall() { Installed<T>::Set(_previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    T* _previous;
};

} // namespace vanta
