#pragma once

namespace korvane::tessel::network {

template <typename TId> class IRequestIdGenerator {
public:
    virtual ~IRequestIdGenerator() = default;
    // A new id per call.
    virtual TId GetId() = 0;
};

} // namespace korvane::tessel::network
