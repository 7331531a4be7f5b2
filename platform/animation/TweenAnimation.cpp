/*
 * Turns each TweenDefinition into a live tween and keeps it for later calls by id. Build runs
 * once, at Start or at the first call by id, and passes each definition to Make, which pairs a
 * getter and a setter for the chosen property with the tween's settings. Play, Restart and Pause
 * go through ForEachWithId, which builds first if needed. The component holds its tweens until it
 * is gone and kills them at that point.
 */
#include "TweenAnimation.h"

#include "platform/core/ConsoleLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/ShakeTween.h"

namespace vanta {

namespace {

// Getters and setters hold handles, so a tween outliving its target does nothing.
struct Accessors {
    Handle<Transform> transform;

    // The handle is copied into the function, which therefore outlives this Accessors object, a
    // local of Make. Once the target is gone the getter yields a zero vector.
    std::function<Vector3()> Get(Vector3 (Transform::*getter)() const) const {
        return [t = transform, getter] { return t ? ((*t).*getter)() : Vector3(); };
    }
    std::function<void(Vector3)> Set(void (Transform::*setter)(Vector3)) const {
        return [t = transform, setter](Vector3 v) {
            if (t) {
                ((*t).*setter)(v);
            }
        };
    }
};

// The colour the target shows: a sprite renderer's tint, else its renderer's first material,
// copied once so that other renderers sharing the material keep their colour.
std::pair<std::function<Color()>, std::function<void(Color)>> ColorAccess(SceneObject& object) {
    // The sprite renderer is tried first, so its tint is used even when another renderer is on the
    // object.
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
        Handle<SpriteRenderer> handle(sprite);
        return {[handle] { return handle ? handle->GetColor() : Color(); },
                [handle](Color c) {
                    if (handle) {
                        handle->SetColor(c);
                    }
                }};
    }
    if (auto* renderer = object.GetComponent<Renderer>()) {
        Handle<Renderer> handle(renderer);
        // A renderer without a material receives a new one, so there is a colour to read and write
        // in either case.
        MaterialPtr own = renderer->SharedMaterial() ? std::make_shared<Material>(*renderer->SharedMaterial())
                                                     : std::make_shared<Material>("Tweened");
        renderer->SetSharedMaterial(own);
        // Both functions share ownership of the material, so they stay valid even after the
        // renderer is gone.
        return {[own] { return own->MainColor(); }, [own](Color c) { own->SetMainColor(c); }};
    }
    throw InvalidOperationError("The object '" + object.Name() +
                                "' has no renderer whose colour could be tweened.");
}

} // namespace

// OnDestroy kills the same tweens and leaves the list filled, so when both run, each tween is
// killed twice.
TweenAnimation::~TweenAnimation() {
    for (const TweenPtr& tween : _made) {
        tween->Kill();
    }
}

void TweenAnimation::OnDestroy() {
    for (const TweenPtr& tween : _made) {
        tween->Kill();
    }
}

void TweenAnimation::Build() {
    if (_built) {
        return;
    }
    // Set before the loop, so a definition that fails is logged once and not tried again by later
    // calls.
    _built = true;
    for (const TweenDefinition& definition : _tweens) {
        try {
            // A definition that raises an error adds nothing here, so _made can be shorter than
            // _tweens and a position in one need not match the other.
            _made.push_back(Make(definition));
        } catch (const Error& error) {
            ConsoleLog::LogError("TweenAnimation on '" + Name() + "', tween '" + definition.Id +
                                 "': " + error.what());
        }
    }
}

TweenPtr TweenAnimation::Make(const TweenDefinition& d) {
    // An empty target handle means the component's own object.
    SceneObject& object = d.Target ? *d.Target : GetSceneObject();
    Accessors on{&object.GetTransform()};
    std::shared_ptr<Tween> tween;
    auto vector = [&](std::function<Vector3()> get, std::function<void(Vector3)> set) {
        auto t = Tween::To<Vector3>(std::move(get), std::move(set), d.EndValue, d.Duration);
        t->SetRelative(d.Relative);
        return t;
    };
    // Shakes take EndValue as a strength for each axis and do not use Relative.
    auto shake = [&](std::function<Vector3()> get, std::function<void(Vector3)> set) {
        return Tween::Shake(std::move(get), std::move(set), d.Duration, d.EndValue, d.Vibrato, d.Randomness,
                            false, d.FadeOut);
    };
    switch (d.Type) {
    case TweenAnimationType::Move:
        tween = vector(on.Get(&Transform::Position), on.Set(&Transform::SetPosition));
        break;
    case TweenAnimationType::LocalMove:
        tween = vector(on.Get(&Transform::LocalPosition), on.Set(&Transform::SetLocalPosition));
        break;
    case TweenAnimationType::Rotate:
        tween = vector(on.Get(&Transform::EulerAngles), on.Set(&Transform::SetEulerAngles));
        break;
    case TweenAnimationType::LocalRotate:
        tween = vector(on.Get(&Transform::LocalEulerAngles), on.Set(&Transform::SetLocalEulerAngles));
        break;
    case TweenAnimationType::Scale:
        tween = vector(on.Get(&Transform::LocalScale), on.Set(&Transform::SetLocalScale));
        break;
    case TweenAnimationType::ShakePosition:
        tween = shake(on.Get(&Transform::LocalPosition), on.Set(&Transform::SetLocalPosition));
        break;
    case TweenAnimationType::ShakeRotation:
        tween = shake(on.Get(&Transform::LocalEulerAngles), on.Set(&Transform::SetLocalEulerAngles));
        break;
    case TweenAnimationType::ShakeScale:
        tween = shake(on.Get(&Transform::LocalScale), on.Set(&Transform::SetLocalScale));
        break;
    case TweenAnimationType::Color: {
        auto [get, set] = ColorAccess(object);
        auto t = Tween::To<Color>(std::move(get), std::move(set), d.EndColor, d.Duration);
        t->SetRelative(d.Relative);
        tween = t;
        break;
    }
    case TweenAnimationType::Fade: {
        auto [get, set] = ColorAccess(object);
        // Only the alpha of EndColor is used, and Relative has no effect on a fade.
        tween = Tween::ToAlpha(std::move(get), std::move(set), d.EndColor.a, d.Duration);
        break;
    }
    }
    // Auto-kill is off because a completed tween must stay usable: Play and Restart may be called
    // on it again by id.
    tween->SetEase(d.Easing).SetDelay(d.Delay).SetLoops(d.Loops, d.Looping).SetId(d.Id).SetAutoKill(false);
    tween->SetTarget(&object.GetTransform());
    if (!d.AutoPlay) {
        tween->Pause();
    }
    return tween;
}

// Ids need not be unique: with two tweens sharing an id, both receive the action and the result is
// 2. An unknown id gives 0.
template <typename Action> int TweenAnimation::ForEachWithId(const std::string& id, Action action) {
    // Lets a caller use an id before Start has run.
    Build();
    int count = 0;
    for (const TweenPtr& tween : _made) {
        if (tween->Id() == id) {
            action(*tween);
            ++count;
        }
    }
    return count;
}

int TweenAnimation::Play(const std::string& id) {
    return ForEachWithId(id, [](Tween& tween) { tween.Play(); });
}

int TweenAnimation::Restart(const std::string& id) {
    return ForEachWithId(id, [](Tween& tween) { tween.Restart(); });
}

int TweenAnimation::Pause(const std::string& id) {
    return ForEachWithId(id, [](Tween& tween) { tween.Pause(); });
}

} // namespace vanta
