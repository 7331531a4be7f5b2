/*
 * Extends a range by one element without copying it into a new container, picks an element at
 * random, and joins elements into text. Append and Prepend return the same view type and differ
 * only in a flag that says which part comes first; its iterator walks the two parts as numbered
 * phases. The text functions all end in one loop that turns elements into text through
 * ElementText. Overloads taking a pointer handle a missing source and then pass on to those taking
 * a reference.
 */
#pragma once
// Sequence helpers over any range: lazy append/prepend of one element, a random pick and a
// joined text form.
#include "platform/core/CompositeFormat.h"

#include <chrono>
#include <cstddef>
#include <iterator>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <utility>

namespace korvane::tessel::utils {

// The elements of a range with one more element before or after them, produced on iteration.
template <std::ranges::view V, typename T>
class SingleElementJoinView : public std::ranges::view_interface<SingleElementJoinView<V, T>> {
public:
    SingleElementJoinView() = default;
    SingleElementJoinView(V source, T element, bool elementFirst)
        : _source(std::move(source)), _element(std::move(element)), _elementFirst(elementFirst) {}

    // Walks phase 0, then phase 1, then End. Appending 3 to {1, 2} gives phases 0, 0, 1 and End.
    // The iterator points into its view, which must therefore stay alive and in place while it is
    // used.
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const SingleElementJoinView* view, std::ranges::iterator_t<const V> position, int phase)
            : _view(view), _position(std::move(position)), _phase(phase) {
            // When an empty source comes first, begin must already stand on the added element.
            SkipEmptySource();
        }

        const T& operator*() const { return OnElement() ? _view->_element : *_position; }
        Iterator& operator++() {
            if (OnElement()) {
                ++_phase;
            } else if (++_position == std::ranges::end(_view->_source)) {
                ++_phase;
            }
            // Needed after a prepended element: the phase is now the source's, which may be empty
            // and must then be skipped to reach End.
            SkipEmptySource();
            return *this;
        }
        Iterator operator++(int) {
            Iterator copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const Iterator& other) const {
            // The source position matters only inside the source part. End is tested before
            // OnElement, so two default-constructed iterators compare without touching their null
            // view.
            return _phase == other._phase && (_phase == End || OnElement() || _position == other._position);
        }

    private:
        static constexpr int End = 2;
        // Phase 0 and 1 are the two parts in order; which one is the element depends on the view.
        bool OnElement() const { return _phase == (_view->_elementFirst ? 0 : 1); }
        void SkipEmptySource() {
            if (_phase != End && !OnElement() && _position == std::ranges::end(_view->_source)) {
                ++_phase;
            }
        }

        const SingleElementJoinView* _view = nullptr;
        std::ranges::iterator_t<const V> _position{};
        int _phase = End;
    };

    Iterator begin() const { return Iterator(this, std::ranges::begin(_source), 0); }
    // The source's end is stored as an iterator position, so it must convert to the source's
    // iterator type.
    Iterator end() const { return Iterator(this, std::ranges::end(_source), 2); }

private:
    V _source;
    T _element;
    bool _elementFirst = false;
};

struct EnumerableExtensions {
    // The element is converted to the range's value type. An lvalue container is only referred to
    // and must outlive the result, while a temporary one is moved into the view.
    template <std::ranges::viewable_range R, typename T> static auto Append(R&& source, T element) {
        using View = std::views::all_t<R>;
        return SingleElementJoinView<View, std::ranges::range_value_t<R>>(
            std::views::all(std::forward<R>(source)), std::move(element), false);
    }

    template <std::ranges::viewable_range R, typename T> static auto Prepend(R&& source, T element) {
        using View = std::views::all_t<R>;
        return SingleElementJoinView<View, std::ranges::range_value_t<R>>(
            std::views::all(std::forward<R>(source)), std::move(element), true);
    }

    // A missing source is passed as nullptr; missing or empty gives the default value.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(const R* source) {
        return source ? GetRandomElement(*source) : std::ranges::range_value_t<R>{};
    }

    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(const R& source) {
        auto count = std::ranges::distance(source);
        if (count == 0) {
            return {};
        }
        // Seeded from the clock on each call, so no generator state is shared between calls and
        // picks cannot be repeated on purpose.
        std::mt19937_64 generator(
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        // Both bounds are inclusive: three elements give an index from 0 to 2.
        std::uniform_int_distribution<std::ptrdiff_t> index(0, count - 1);
        return *std::ranges::next(std::ranges::begin(source), index(generator));
    }

    template <std::ranges::input_range R> static std::string ShowAsString(const R& source) {
        return ShowAsString(source, ",", "[", "]");
    }

    // Without bgn and end there are no brackets: 1 and 2 with the separator "-" give "1-2". An
    // empty range gives just bgn followed by end.
    template <std::ranges::input_range R>
    static std::string ShowAsString(const R& source, const std::string& sep,
                                    const std::optional<std::string>& bgn = std::nullopt,
                                    const std::optional<std::string>& end = std::nullopt) {
        std::string text = bgn.value_or(std::string());
        bool first = true;
        for (const auto& element : source) {
            // Depends on position, not on the text so far, so an element without text still keeps
            // its place: a null pointer between 1 and 2 shows as "[1,,2]".
            if (!first) {
                text += sep;
            }
            first = false;
            text += ElementText(element);
        }
        text += end.value_or(std::string());
        return text;
    }

    // A missing source gives no text at all.
    template <std::ranges::input_range R> static std::optional<std::string> ShowAsString(const R* source) {
        return source ? std::optional<std::string>(ShowAsString(*source)) : std::nullopt;
    }

    template <std::ranges::input_range R>
    static std::optional<std::string> ShowAsString(const R* source, const std::string& sep,
                                                   const std::optional<std::string>& bgn = std::nullopt,
                                                   const std::optional<std::string>& end = std::nullopt) {
        return source ? std::optional<std::string>(ShowAsString(*source, sep, bgn, end)) : std::nullopt;
    }

private:
    // An empty element (null pointer, empty optional) adds no text.
    template <typename E> static std::string ElementText(const E& element) {
        // Pointers are followed to the value, through several levels if need be. Character
        // pointers are exempt because they stand for whole strings, and following one would show
        // only its first character.
        if constexpr (std::is_pointer_v<E> &&
                      !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<E>>, char>) {
            return element ? ElementText(*element) : std::string();
        } else if constexpr (requires {
                                 element.get();
                                 element == nullptr;
                             }) {
            return element ? ElementText(*element) : std::string();
        } else {
            return vanta::ToInvariantString(element);
        }
    }
};

} // namespace korvane::tessel::utils
