/*
 * Sort keys for injection, compared as signed integers, so negatives precede DefaultOrder.
 */
#pragma once
#include <cstdint>

enum class InjectionOrder : std::int32_t { DefaultOrder = 0 };
