#pragma once
// One typed event parameter: its name, its value as it is serialised, and the type postfix that
// follows the name on the wire.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace korvane::tessel::analyticssystem {

struct AnalyticsEventValue {
    using Variant = std::variant<std::string, std::int32_t, std::int64_t, std::vector<std::int32_t>,
                                 std::vector<std::int64_t>, std::vector<std::string>>;

    template <typename T>
    requires std::is_constructible_v<Variant, T&&> AnalyticsEventValue(T&& value)
        : Data(std::forward<T>(value)) {}
    AnalyticsEventValue(const char* text) : Data(std::string(text)) {}

    Variant Data;

    // Integers in decimal, texts as they are, arrays as "[a,b,c]".
    std::string ToString() const;
    bool operator==(const AnalyticsEventValue& other) const = default;
};

struct AnalyticsEventParameter {
    // An empty key raises ArgumentNullError named "key" with "key cannot be null or empty".
    AnalyticsEventParameter(std::string key, AnalyticsEventValue value, std::string postfix);

    std::string Key;
    AnalyticsEventValue Value;
    std::string Postfix;

    // The value's text, ":", the postfix.
    std::string ToString() const;
};

// An event's parameters in insertion order; replacing a value keeps its position.
class AnalyticsEventParameters {
public:
    using const_iterator = std::vector<AnalyticsEventParameter>::const_iterator;

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }

    // nullptr when the key (exact, case-sensitive) is not there.
    const AnalyticsEventParameter* Find(std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // KeyNotFoundError when the key is not there.
    const AnalyticsEventParameter& at(std::string_view key) const;

    // Appends the parameter, or replaces the one with its key in place when canReplace. Returns
    // false, leaving both untouched, when the key is there and may not be replaced.
    bool Put(AnalyticsEventParameter&& parameter, bool canReplace = true);
    void Reserve(std::size_t count) { _items.reserve(count); }

private:
    std::vector<AnalyticsEventParameter> _items;
};

} // namespace korvane::tessel::analyticssystem
