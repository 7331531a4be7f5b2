/*
 * Pairs a payload with its id; both are taken by value and moved into the fields.
 */
#pragma once
#include <utility>

namespace korvane::tessel::network {

template <typename TId, typename TResivedData> struct IDResponseEventArgs {
    IDResponseEventArgs(TId id, TResivedData data) : id(std::move(id)), data(std::move(data)) {}
    TId id;
    TResivedData data;
};

} // namespace korvane::tessel::network
