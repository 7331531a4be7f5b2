#pragma once
// Tweens animate a value from its current state to an end over a duration, through a getter
// and a setter, so they work on anything: transforms, UI elements, counters.
//
//   float x = 0;
//   auto t = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
//   t->SetSnapping();                                    // value-tween options first,
//   t->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo) // then the common ones
//       .OnComplete([] { ... });
//
// The factories (To, ToAlpha, Shake, Sequence::Create) add the tween to TweenManager::Current()
// playing; it reads its start value from the getter when it first advances (after its delay),
// and the manager advances it once per frame. Object shortcuts (move, rotate, fade an element)
// are thin wrappers that pass a getter and a setter of that object and set it as the target.
// A constructed tween belongs to no manager: it runs only as part of a sequence or once given to
// TweenManager::Add.
//
// Handles are shared pointers: a killed tween stays a valid object that reports !IsActive(), and
// every control on it is a no-op.
#include "Ease.h"
#include "TweenValue.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace vanta {

enum class LoopType {
    Restart,     // each loop starts over from the start value
    Yoyo,        // every other loop runs backwards
    Incremental, // each loop goes on from where the last ended by the same change
};

template <TweenValue T> class Tweener;
class ShakeTween;
class Sequence;
class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    template <TweenValue T>
    static std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                                          std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                          float duration);
    // Tweens only the alpha of a colour; the other channels are read back each step, so a
    // colour tween running alongside keeps them.
    static std::shared_ptr<Tweener<float>> ToAlpha(const std::function<Color()>& getter,
                                                   const std::function<void(Color)>& setter, float endAlpha,
                                                   float duration);
    // Shakes around the start value and ends on it, at even speed unless eased. vibrato: shakes per second;
    // randomness: how far in degrees each shake turns away from the exact opposite of the last one (0 to
    // 180); fadeOut: the strength falls to nothing by the end. With a z strength of 0 the shake stays in the
    // xy plane. random gives numbers in [0, 1); by default a fixed-seed generator shared by all shakes, so
    // headless runs repeat.
    static std::shared_ptr<ShakeTween> Shake(std::function<Vector3()> getter,
                                             std::function<void(Vector3)> setter, float duration,
                                             Vector3 strength, int vibrato = 10, float randomness = 90,
                                             bool snapping = false, bool fadeOut = true,
                                             std::function<float()> random = {});
    static std::shared_ptr<ShakeTween> Shake(std::function<Vector3()> getter,
                                             std::function<void(Vector3)> setter, float duration,
                                             float strength, int vibrato = 10, float randomness = 90,
                                             bool snapping = false, bool fadeOut = true,
                                             std::function<float()> random = {});

    Tween& SetEase(Ease ease);
    // Seconds before the first loop starts; Restart waits it again.
    Tween& SetDelay(float seconds);
    // loops: how many times to run, -1 without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    // The object the tween animates, so everything on a destroyed object can be killed at once.
    Tween& SetTarget(const void* target);
    // On by default: the tween is killed as soon as it completes.
    Tween& SetAutoKill(bool autoKill);
    // After every step of the value.
    Tween& OnUpdate(Callback callback);
    // At the end of every loop.
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    // Seconds run, without the delay; with includeLoops false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (infinite when the loops never end).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    Ease GetEase() const { return _ease; }
    float Delay() const { return static_cast<float>(_delay); }
    const std::string& Id() const { return _id; }
    const void* Target() const { return _target; }
    bool AutoKill() const { return _autoKill; }

    void Play();
    void Pause();
    // Back to the start (the start value is shown at once) and playing, the delay included.
    void Restart();
    // Jumps to a time of the whole run (delay excluded); reaching the end completes the tween.
    // The playing state is kept.
    void Goto(float time);
    // Jumps to the end and completes; a tween that loops without end completes at the end of
    // its current loop.
    void Complete();
    // complete: jump to the end and fire OnComplete first.
    void Kill(bool complete = false);

protected:
    explicit Tween(Ease defaultEase) : _ease(defaultEase) {}

    virtual double LoopDuration() const = 0;
    // Reads what the tween starts from; called once, when it first advances.
    virtual void CaptureStart() {}
    // Shows the state at a position of the given loop; yoyo loops arrive already mirrored.
    virtual void ApplyAt(int loop, double position) = 0;
    virtual void OnKilled() {}
    // Drops getter, setter and callbacks, breaking cycles through captured handles.
    virtual void Release();

    bool HasStarted() const { return _started; }
    static void CheckDuration(float duration);

private:
    friend class Sequence;
    friend class TweenManager;

    double FullDuration() const;
    int LoopAt(double time) const;
    void Advance(double deltaTime);
    void Start();
    void MoveTo(double time, bool complete);
    void Render(int loop, double position);
    // Leaves the tween inactive without firing anything, when its manager goes away.
    virtual void Abandon();
    static void Fire(const Callback& callback);

    Ease _ease;
    double _delay = 0;
    double _delayLeft = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    std::string _id;
    const void* _target = nullptr;
    bool _autoKill = true;
    Callback _onUpdate, _onStepComplete, _onComplete, _onKill;

    bool _active = true;
    bool _playing = true;
    bool _complete = false;
    bool _started = false;
    double _time = 0;
    // Bumped by every jump and by Kill, so a step notices when a callback moved or killed the tween.
    unsigned _generation = 0;
    Sequence* _parent = nullptr;
    TweenManager* _manager = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

} // namespace vanta

#include "Tweener.h"
