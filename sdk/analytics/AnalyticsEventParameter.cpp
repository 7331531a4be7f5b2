/*
 * Stores event parameters as name, typed value and postfix in a vector that is searched from the
 * front. Lookups share one linear search, and at() turns its null result into an error. Put makes
 * its own pass, because it has to write to the entry it finds. The text forms made here quote and
 * escape nothing, so they are not JSON.
 */
#include "sdk/analytics/AnalyticsEventParameter.h"

#include "platform/core/Errors.h"

namespace korvane::tessel::analyticssystem {

namespace {

// Strings go in without quotes, so "a" and "b" give [a,b]; an empty vector gives [].
template <typename T> std::string JoinArray(const std::vector<T>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        if constexpr (std::is_same_v<T, std::string>) {
            text += values[i];
        } else {
            text += std::to_string(values[i]);
        }
    }
    return text + "]";
}

} // namespace

std::string AnalyticsEventValue::ToString() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_integral_v<T>) {
                return std::to_string(value);
            } else {
                return JoinArray(value);
            }
        },
        Data);
}

AnalyticsEventParameter::AnalyticsEventParameter(std::string key, AnalyticsEventValue value,
                                                 std::string postfix)
    : Key(std::move(key)), Value(std::move(value)), Postfix(std::move(postfix)) {
    if (Key.empty()) {
        throw vanta::ArgumentNullError("key", "key cannot be null or empty");
    }
}

// The value 5 with the postfix "/ui8" gives "5:/ui8".
std::string AnalyticsEventParameter::ToString() const {
    return Value.ToString() + ":" + Postfix;
}

// The pointer leads into the vector, so a later Put that appends can leave it dangling. Use it
// before the next change.
const AnalyticsEventParameter* AnalyticsEventParameters::Find(std::string_view key) const {
    for (const auto& parameter : _items) {
        if (parameter.Key == key) {
            return &parameter;
        }
    }
    return nullptr;
}

const AnalyticsEventParameter& AnalyticsEventParameters::at(std::string_view key) const {
    if (const auto* parameter = Find(key)) {
        return *parameter;
    }
    throw vanta::KeyNotFoundError("The given key '" + std::string(key) +
                                  "' was not present in the dictionary.");
}

// This pass keeps keys unique, which the serializer's check of joined keys relies on. Taking an
// rvalue reference instead of a value leaves the parameter with the caller when the answer is
// false.
bool AnalyticsEventParameters::Put(AnalyticsEventParameter&& parameter, bool canReplace) {
    for (auto& existing : _items) {
        if (existing.Key == parameter.Key) {
            if (!canReplace) {
                return false;
            }
            // The postfix is replaced along with the value, so the new value may have another
            // type.
            existing = std::move(parameter);
            return true;
        }
    }
    _items.push_back(std::move(parameter));
    return true;
}

} // namespace korvane::tessel::analyticssystem
