/*
 * Treats maps with numeric values as tables of counts that can be added, subtracted, totalled and
 * compared, and offers lookup, iteration and a text form for maps in general. Addition and
 * subtraction change their first argument in place. The two subtraction overloads share
 * SubtractOne, and the two comparisons share EqualValuesWith, differing in how a pair of values is
 * tested. Entries are matched by key, so enumeration order has no effect on equality.
 */
#pragma once
// Counting dictionaries: element-wise sums and differences over any map type
// (std::map, std::unordered_map, ...), walked in the map's own enumeration order.
#include "platform/core/CompositeFormat.h"
#include "platform/core/Errors.h"

#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvane::tessel::utils {

template <typename M>
concept MapLike = requires(M map, const typename M::key_type& key) {
    typename M::mapped_type;
    map.find(key);
    map.erase(key);
    map.emplace(key, typename M::mapped_type{});
};

template <typename M>
concept NumericMap = MapLike<M> &&
    (std::integral<typename M::mapped_type> || std::floating_point<typename M::mapped_type>);

struct DictionaryExtensions {
    // A key that term1 lacks counts as zero and is inserted: {a: 1} plus {a: 2, b: 3} becomes {a:
    // 3, b: 3}.
    template <NumericMap M> static void AddValues(M& term1, const M& term2) {
        for (const auto& [key, value] : term2) {
            auto it = term1.find(key);
            if (it != term1.end()) {
                it->second = Add(it->second, value);
            } else {
                term1.emplace(key, value);
            }
        }
    }

    // A key missing from minuend throws when there is no default value, and the subtractions made
    // before it stay in place.
    template <NumericMap M>
    requires std::floating_point<typename M::mapped_type>
    static void SubtractValues(M& minuend, const M& subtrahend,
                               std::optional<typename M::mapped_type> defaultValue = std::nullopt) {
        for (const auto& [key, value] : subtrahend) {
            SubtractOne(minuend, key, value, defaultValue);
        }
    }

    template <NumericMap M>
    requires std::integral<typename M::mapped_type>
    static void SubtractValues(M& minuend, const M& subtrahend,
                               std::optional<typename M::mapped_type> defaultValue = std::nullopt,
                               bool removeKeyIfZero = false) {
        for (const auto& [key, value] : subtrahend) {
            auto it = SubtractOne(minuend, key, value, defaultValue);
            // Only keys that occur in subtrahend are tested, so an entry that was already zero and
            // is not subtracted from remains.
            if (removeKeyIfZero && it->second == 0) {
                minuend.erase(it);
            }
        }
    }

    // A missing dictionary is passed as nullptr.
    template <NumericMap M>
    requires std::integral<typename M::mapped_type>
    static bool EqualValues(const M* d1, const M* d2) {
        return EqualValuesWith(d1, d2, [](auto a, auto b) { return a == b; });
    }

    // With the default epsilon, the smallest positive value of the type, this is practically exact
    // equality. A NaN difference fails both comparisons, so an entry holding NaN equals nothing.
    template <NumericMap M>
    requires std::floating_point<typename M::mapped_type>
    static bool EqualValues(
        const M* d1, const M* d2,
        typename M::mapped_type epsilon = std::numeric_limits<typename M::mapped_type>::denorm_min()) {
        return EqualValuesWith(d1, d2, [epsilon](auto a, auto b) {
            auto difference = a - b;
            return -epsilon <= difference && difference <= epsilon;
        });
    }

    // The sum has the type of the values and wraps with it: two std::int8_t values of 100 give
    // -56. An empty map gives zero.
    template <NumericMap M> static typename M::mapped_type ValuesSum(const M& dictionary) {
        typename M::mapped_type sum{};
        for (const auto& entry : dictionary) {
            sum = Add(sum, entry.second);
        }
        return sum;
    }

    template <MapLike M, typename Action> static void ForEach(const M& items, Action&& action) {
        for (const auto& pair : items) {
            action(pair);
        }
    }

    // Unlike operator[], this does not insert a missing key; the caller cannot tell such a key
    // from one stored with the default value.
    template <MapLike M>
    static typename M::mapped_type GetValue(const M& dictionary, const typename M::key_type& key) {
        auto it = dictionary.find(key);
        return it != dictionary.end() ? it->second : typename M::mapped_type{};
    }

    // "[('a', '1'), ('b', '2')]"; the ", ]" cut applies to the whole text, values included.
    template <MapLike M> static std::string ToPrettyString(const M& source) {
        std::string text = "[";
        for (const auto& [key, value] : source) {
            text += "('" + vanta::ToInvariantString(key) + "', '" + vanta::ToInvariantString(value) + "'), ";
        }
        // The last pair leaves a comma and a space before the bracket, which the replacement
        // removes; an empty map gives "[]".
        text += "]";
        return ReplaceAll(text, ", ]", "]");
    }

private:
    // Searching resumes behind each match, so inserted text is not scanned again. from must not be
    // empty, since an empty match would not move start forward.
    static std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
        std::string result;
        std::size_t start = 0;
        for (std::size_t found; (found = text.find(from, start)) != std::string::npos;
             start = found + from.size()) {
            result.append(text, start, found - start).append(to);
        }
        return result.append(text, start);
    }

    // Integers wrap on overflow instead of being undefined.
    template <typename V> static V Add(V a, V b) {
        if constexpr (std::integral<V>) {
            using U = std::make_unsigned_t<V>;
            // Unsigned arithmetic is modular, and the cast back keeps the bits: for 32-bit values
            // 2,147,483,647 plus 1 gives -2,147,483,648.
            return static_cast<V>(static_cast<U>(a) + static_cast<U>(b));
        } else {
            return a + b;
        }
    }
    template <typename V> static V Subtract(V a, V b) {
        if constexpr (std::integral<V>) {
            using U = std::make_unsigned_t<V>;
            return static_cast<V>(static_cast<U>(a) - static_cast<U>(b));
        } else {
            return a - b;
        }
    }

    // Subtracts from one entry, first creating it from the default if needed: a default of 5 less
    // 2 stores 3. The returned iterator lets the integer overload erase the entry without a second
    // lookup.
    template <typename M>
    static auto SubtractOne(M& minuend, const typename M::key_type& key, typename M::mapped_type value,
                            const std::optional<typename M::mapped_type>& defaultValue) {
        auto it = minuend.find(key);
        if (it == minuend.end()) {
            if (!defaultValue) {
                throw vanta::KeyNotFoundError();
            }
            it = minuend.emplace(key, *defaultValue).first;
        }
        it->second = Subtract(it->second, value);
        return it;
    }

    // Two missing maps are equal, but a missing map differs from an empty one.
    template <typename M, typename Equal> static bool EqualValuesWith(const M* d1, const M* d2, Equal equal) {
        if (!d1 || !d2) {
            return !d1 && !d2;
        }
        // Both directions are needed: {a: 1} is contained in {a: 1, b: 2}, but not the other way
        // round.
        return Contains(*d1, *d2, equal) && Contains(*d2, *d1, equal);
    }

    // Every key of `a` is in `b` with an equal value.
    template <typename M, typename Equal> static bool Contains(const M& a, const M& b, Equal equal) {
        for (const auto& [key, value] : a) {
            auto it = b.find(key);
            if (it == b.end() || !equal(value, it->second)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace korvane::tessel::utils
