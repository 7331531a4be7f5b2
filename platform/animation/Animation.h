#pragma once
// Named clips played on demand, one at a time: Play starts one at once, PlayQueued lines one up
// behind the clip in progress. A clip eases its poses in over its duration; a returning clip
// reaches them half way and comes back to where it began. A clip that ends leaves the objects
// as it left them.
#include "AnimatorController.h"
#include "PosePlayback.h"
#include "platform/engine/Component.h"

#include <deque>
#include <string>
#include <tuple>
#include <vector>

namespace vanta {

struct AnimationClip {
    std::string Name;
    float Duration = 0;
    std::vector<AnimatorPose> Poses;
    bool Returns = false;

    static constexpr auto Fields =
        std::tuple{Field("name", &AnimationClip::Name), Field("duration", &AnimationClip::Duration),
                   Field("poses", &AnimationClip::Poses), Field("returns", &AnimationClip::Returns)};
};

class Animation final : public Component {
public:
    // The default clip (the first when none is named); false when there is none.
    bool Play();
    // Stops what plays and forgets the queue; false when there is no such clip.
    bool Play(const std::string& clipName);
    // Plays at once when nothing plays; false when there is no such clip.
    bool PlayQueued(const std::string& clipName);
    void Stop();
    bool IsPlaying() const { return _current != nullptr; }
    bool IsPlaying(const std::string& clipName) const { return _current && _current->Name == clipName; }

    // Advances by the given seconds; the engine calls it every frame with the frame time.
    void Advance(float seconds);

    void Start() override;
    void Update() override;

private:
    const AnimationClip* FindClip(const std::string& name) const;
    void Begin(const AnimationClip& clip);
    void Show(float time) const;

    std::vector<AnimationClip> _clips;
    std::string _defaultClip;
    bool _playAutomatically = true;

    const AnimationClip* _current = nullptr;
    float _time = 0;
    std::deque<const AnimationClip*> _queue;
    PosePlayback _poses;

public:
    static constexpr auto Fields =
        std::tuple{Field("clips", &Animation::_clips), Field("defaultClip", &Animation::_defaultClip),
                   Field("playAutomatically", &Animation::_playAutomatically)};
};

} // namespace vanta
