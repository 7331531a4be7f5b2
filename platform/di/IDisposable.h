#pragma once

namespace vanta {

// An object that releases what it holds when its owner ends it. A container calls Dispose on the
// instances it created when the container itself is disposed.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace vanta
