#pragma once
// One registration on a task. Registrations form an intrusive list in registration order; a
// continuation or an awaiter is its own node, so registering it allocates nothing.

namespace korvane::tessel::zelotasks {

template <typename T = void> class IZeloTask;

namespace detail {

class CallbackNode {
public:
    CallbackNode(bool onDone, bool onFail) : OnDone(onDone), OnFail(onFail) {}
    CallbackNode(const CallbackNode&) = delete;
    CallbackNode& operator=(const CallbackNode&) = delete;

    // Runs the callback when `run`, then releases what the registration held (a heap node deletes
    // itself). The node may be gone when this returns.
    virtual void Fire(IZeloTask<void>& source, bool run) = 0;

    // Set when the node is linked; read only while it is.
    CallbackNode* Next;
    const bool OnDone;
    const bool OnFail;

protected:
    ~CallbackNode() = default;
};

} // namespace detail
} // namespace korvane::tessel::zelotasks
