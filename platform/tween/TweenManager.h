#pragma once
// Owns the running tweens and advances them once per frame: the frame loop calls
// TweenManager::Current().Update(frame time) at its tween step. Killed tweens leave the list at
// the end of the next Update, so callbacks may kill or start tweens while it runs.
#include "platform/core/Installed.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vanta {

class Tween;

class TweenManager {
public:
    TweenManager() = default;
    // Tweens still held elsewhere become inactive without firing their callbacks.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The installed manager; a process-wide one when none is installed.
    static TweenManager& Current();

    // Takes a tween that belongs to no manager and no sequence; it advances from the next Update.
    void Add(std::shared_ptr<Tween> tween);
    // Advances every playing tween by deltaTime seconds. Tweens added during the call wait for
    // the next one. An error thrown by a callback goes to the console log and the rest go on.
    void Update(float deltaTime);

    // Each acts on the active tweens with the id and returns how many it changed.
    int Play(const std::string& id);
    int Pause(const std::string& id);
    int Restart(const std::string& id);
    int Complete(const std::string& id);
    int Kill(const std::string& id, bool complete = false);
    int KillByTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    // Whether a tween with the id is active and not yet complete.
    bool IsTweening(const std::string& id) const;
    // Active tweens, sequences counting once.
    std::size_t ActiveCount() const;

private:
    template <typename Match, typename Action> int ForEach(const Match& match, const Action& action);
    void Sweep();

    std::vector<std::shared_ptr<Tween>> _tweens;
    bool _updating = false;
};

template <> inline constexpr bool IsInstalledService<TweenManager> = true;

} // namespace vanta
