#pragma once
// Tween shortcuts for UI elements. Each tween targets its element, so KillByTarget(&element)
// stops it; once the element is destroyed the tween runs on without touching it.
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"

#include <memory>

namespace vanta::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

std::shared_ptr<Tweener<float>> FadeTo(CanvasGroup& group, float endAlpha, float duration);
std::shared_ptr<Tweener<float>> FadeTo(Graphic& graphic, float endAlpha, float duration);
std::shared_ptr<Tweener<Color>> ColorTo(Graphic& graphic, Color endColor, float duration);
std::shared_ptr<Tweener<Vector2>> AnchorPosTo(RectTransform& rect, Vector2 endPosition, float duration);

} // namespace vanta::ui
