#pragma once
#include <memory>

// Data handed to Inject alongside the scope; the receiver knows which kind to expect.
class IExtraData {
public:
    virtual ~IExtraData() = default;
};

using IExtraDataPtr = std::shared_ptr<IExtraData>;
