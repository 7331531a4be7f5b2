#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween. The sequence owns its
// tweens: their own play state, delay-as-countdown and auto-kill no longer apply (a tween's delay
// shifts it on the timeline instead), and killing the sequence kills them. It completes when the
// last of them ends. A sequence is built before it first advances; it cannot change after.
#include "Tween.h"

#include <vector>

namespace vanta {

class Sequence final : public Tween {
public:
    // An empty sequence in the current manager, playing.
    static std::shared_ptr<Sequence> Create();
    // Not in any manager: for nesting in another sequence or for TweenManager::Add.
    Sequence();

    // At the end of the timeline.
    Sequence& Append(TweenPtr tween);
    // At the same time as the tween appended, joined or inserted last.
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float time, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    // Runs when the timeline reaches its current end.
    Sequence& AppendCallback(Callback callback);

protected:
    double LoopDuration() const override { return _duration; }
    void ApplyAt(int loop, double position) override;
    void OnKilled() override;
    void Release() override;

private:
    struct Entry {
        double start;
        TweenPtr tween;
        Callback callback;
    };

    void Abandon() override;
    void CheckBuilding() const;
    void Add(double start, TweenPtr tween);
    void AddEntry(Entry entry);
    static double LocalTime(const Entry& entry, double time);
    void MoveChild(Tween& child, double time);
    void Forward(double from, double to, unsigned generation);
    void Backward(double to, unsigned generation);

    std::vector<Entry> _entries; // by start time, then in the order added
    double _duration = 0;
    double _lastStart = 0;
    // Where the timeline was last shown; below 0 before it starts, so callbacks at 0 fire.
    double _lastTime = -1;
    int _lastLoop = 0;
};

} // namespace vanta
