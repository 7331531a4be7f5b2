/*
 * Builds tweens over single properties of UI elements. Each shortcut wraps the element in a getter
 * and setter pair, hands the pair to the tween library with the end value and duration, and marks
 * the result with the element as its target before returning it.
 */
#include "UiTweens.h"

#include "CanvasGroup.h"
#include "Graphic.h"
#include "RectTransform.h"

namespace vanta::ui {

namespace {

// A getter and setter that read and write the element while it exists.
template <typename Element, typename Value, typename Get, typename Set>
auto Accessors(Element& element, Get get, Set set) {
    // The lambdas capture this handle rather than the reference, which would dangle if the element
    // were destroyed during the tween.
    Handle<Element> handle(element);
    // Read at once, so the getter has a value to return even if the element is gone before its
    // first call.
    Value last = (element.*get)();
    // Mutable because each call refreshes the lambda's own copy of the last value, which it keeps
    // returning after the element is destroyed.
    auto getter = [handle, last, get]() mutable {
        if (Element* e = handle.Get()) {
            last = (e->*get)();
        }
        return last;
    };
    auto setter = [handle, set](Value value) {
        if (Element* e = handle.Get()) {
            (e->*set)(value);
        }
    };
    return std::pair{getter, setter};
}

template <typename Value, typename Element>
std::shared_ptr<Tweener<Value>> Targeted(std::shared_ptr<Tweener<Value>> tween, Element& element) {
    // The address serves as the key for KillByTarget, so it must be that of the element itself.
    tween->SetTarget(&element);
    return tween;
}

} // namespace

std::shared_ptr<Tweener<float>> FadeTo(CanvasGroup& group, float endAlpha, float duration) {
    auto [get, set] = Accessors<CanvasGroup, float>(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
    return Targeted(Tween::To(get, set, endAlpha, duration), group);
}

// Graphic offers its colour only as a whole here, so the accessors carry a Color although the
// tween runs on a float.
std::shared_ptr<Tweener<float>> FadeTo(Graphic& graphic, float endAlpha, float duration) {
    auto [get, set] = Accessors<Graphic, Color>(graphic, &Graphic::GetColor, &Graphic::SetColor);
    return Targeted(Tween::ToAlpha(get, set, endAlpha, duration), graphic);
}

std::shared_ptr<Tweener<Color>> ColorTo(Graphic& graphic, Color endColor, float duration) {
    auto [get, set] = Accessors<Graphic, Color>(graphic, &Graphic::GetColor, &Graphic::SetColor);
    return Targeted(Tween::To(get, set, endColor, duration), graphic);
}

std::shared_ptr<Tweener<Vector2>> AnchorPosTo(RectTransform& rect, Vector2 endPosition, float duration) {
    auto [get, set] = Accessors<RectTransform, Vector2>(rect, &RectTransform::AnchoredPosition,
                                                        &RectTransform::SetAnchoredPosition);
    return Targeted(Tween::To(get, set, endPosition, duration), rect);
}

} // namespace vanta::ui
