/*
 * Plays one clip at a time by handing its poses to a PosePlayback and moving a clock over them.
 * Play and PlayQueued find the clip by name and start it through Begin; Advance moves the clock
 * and, when a clip ends, begins the next in the queue. The current clip and the queue point into
 * _clips, so that list must not change while they are in use.
 */
#include "Animation.h"

#include "platform/engine/Time.h"

namespace vanta {

const AnimationClip* Animation::FindClip(const std::string& name) const {
    for (const AnimationClip& clip : _clips) {
        if (clip.Name == name) {
            return &clip;
        }
    }
    return nullptr;
}

bool Animation::Play() {
    if (_clips.empty()) {
        return false;
    }
    return Play(_defaultClip.empty() ? _clips.front().Name : _defaultClip);
}

bool Animation::Play(const std::string& clipName) {
    const AnimationClip* clip = FindClip(clipName);
    if (!clip) {
        return false;
    }
    _queue.clear();
    Begin(*clip);
    return true;
}

bool Animation::PlayQueued(const std::string& clipName) {
    const AnimationClip* clip = FindClip(clipName);
    if (!clip) {
        return false;
    }
    if (_current) {
        _queue.push_back(clip);
    } else {
        Begin(*clip);
    }
    return true;
}

void Animation::Stop() {
    _current = nullptr;
    _queue.clear();
}

void Animation::Start() {
    if (_playAutomatically) {
        Play();
    }
}

void Animation::Update() {
    Advance(Time::DeltaTime());
}

void Animation::Begin(const AnimationClip& clip) {
    _current = &clip;
    _time = 0;
    _poses.Begin(clip.Poses);
    Show(0);
}

void Animation::Show(float time) const {
    // At 1.5 of 2 seconds t is 0.75, which a returning clip folds to 0.5 on its way back. Without
    // a duration t is 1, which folds to 0, the starting pose.
    float t = _current->Duration > 0 ? Mathf::Clamp01(time / _current->Duration) : 1;
    if (_current->Returns) {
        t = t < 0.5f ? t * 2 : (1 - t) * 2;
    }
    _poses.Apply(t);
}

void Animation::Advance(float seconds) {
    if (!_current) {
        return;
    }
    _time += std::max(seconds, 0.0f);
    Show(_time);
    if (_time >= _current->Duration) {
        // The next clip begins at 0; the time by which this one ran over is not carried into it.
        _current = nullptr;
        if (!_queue.empty()) {
            const AnimationClip* next = _queue.front();
            _queue.pop_front();
            Begin(*next);
        }
    }
}

} // namespace vanta
