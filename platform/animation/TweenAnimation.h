#pragma once
// Tweens written as data on an object: moves, rotations, scales, shakes and colour changes of
// its own object (or another target), each with an id. They are made the first time they are
// needed (at the latest when the component starts) and are kept when they complete, so an id
// can be played, restarted and paused again and again. Those not set to play at once wait
// paused.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

#include <string>
#include <tuple>
#include <vector>

namespace vanta {

class SceneObject;

enum class TweenAnimationType {
    Move,          // to a world position
    LocalMove,     // to a position in the parent's space
    Rotate,        // to world Euler angles, in degrees (a whole turn is 360, not 0)
    LocalRotate,   // to local Euler angles
    Scale,         // to a local scale
    ShakePosition, // EndValue is the strength
    ShakeRotation,
    ShakeScale,
    Color, // of the target's sprite renderer, or of the first material of its renderer
    Fade,  // the alpha of that colour, to EndColor's alpha
};

struct TweenDefinition {
    std::string Id;
    TweenAnimationType Type = TweenAnimationType::Move;
    // The object animated; its own object when none is given.
    Handle<SceneObject> Target;
    Vector3 EndValue;
    vanta::Color EndColor = vanta::Color::White();
    // The end value is an offset from where the target is when the tween first runs.
    bool Relative = false;
    float Duration = 1;
    float Delay = 0;
    Ease Easing = DefaultEase;
    // -1 loops without end.
    int Loops = 1;
    LoopType Looping = LoopType::Restart;
    int Vibrato = 10;
    float Randomness = 90;
    bool FadeOut = true;
    bool AutoPlay = true;

    static constexpr auto Fields = std::tuple{Field("id", &TweenDefinition::Id),
                                              Field("type", &TweenDefinition::Type),
                                              Field("target", &TweenDefinition::Target),
                                              Field("endValue", &TweenDefinition::EndValue),
                                              Field("endColor", &TweenDefinition::EndColor),
                                              Field("relative", &TweenDefinition::Relative),
                                              Field("duration", &TweenDefinition::Duration),
                                              Field("delay", &TweenDefinition::Delay),
                                              Field("ease", &TweenDefinition::Easing),
                                              Field("loops", &TweenDefinition::Loops),
                                              Field("loopType", &TweenDefinition::Looping),
                                              Field("vibrato", &TweenDefinition::Vibrato),
                                              Field("randomness", &TweenDefinition::Randomness),
                                              Field("fadeOut", &TweenDefinition::FadeOut),
                                              Field("autoPlay", &TweenDefinition::AutoPlay)};
};

class TweenAnimation final : public Component {
public:
    TweenAnimation() = default;
    explicit TweenAnimation(std::vector<TweenDefinition> definitions) : _tweens(std::move(definitions)) {}
    ~TweenAnimation() override;

    // Each acts on this component's tweens with the id and returns how many there are.
    int Play(const std::string& id);
    // Back to the start (shown at once) and playing, delays included.
    int Restart(const std::string& id);
    int Pause(const std::string& id);

    const std::vector<TweenDefinition>& Definitions() const { return _tweens; }
    // The tweens made from the definitions, in the same order (empty until first needed).
    const std::vector<TweenPtr>& Tweens() const { return _made; }

    void Start() override { Build(); }
    void OnDestroy() override;

private:
    void Build();
    TweenPtr Make(const TweenDefinition& definition);
    template <typename Action> int ForEachWithId(const std::string& id, Action action);

    std::vector<TweenDefinition> _tweens;
    std::vector<TweenPtr> _made;
    bool _built = false;

public:
    static constexpr auto Fields = std::tuple{Field("tweens", &TweenAnimation::_tweens)};
};

} // namespace vanta
