/*
 * Wraps a string as IExtraData; a receiver must downcast to read it.
 */
#pragma once
#include "game/context/IExtraData.h"

#include <string>

class IdExtraData : public IExtraData {
public:
    explicit IdExtraData(std::string id) : Id(std::move(id)) {}
    std::string Id;
};
