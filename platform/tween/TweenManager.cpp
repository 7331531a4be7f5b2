/*
 * Keeps a list of tweens and drives it in two phases: a frame update advances the entries, then a
 * sweep drops those that were killed or taken into a sequence. Between sweeps the list may hold
 * such entries, so lookups and bulk actions test for them and skip them. Bulk actions by id or
 * target share one helper that walks a copy of the list, which lets callbacks add or kill tweens
 * midway.
 */
#include "TweenManager.h"

#include "Tween.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"

#include <algorithm>

namespace vanta {

namespace {
// Clears the flag on every way out of the scope, exceptions included; a flag left set would make
// every later Update throw.
class UpdateScope {
public:
    explicit UpdateScope(bool& flag) : _flag(flag) { _flag = true; }
    ~UpdateScope() { _flag = false; }

private:
    bool& _flag;
};
} // namespace

TweenManager::~TweenManager() {
    for (const auto& tween : _tweens) {
        // A tween inside a sequence is left alone, since it can outlive this manager there.
        if (!tween->_parent) {
            tween->Abandon();
        }
    }
}

TweenManager& TweenManager::Current() {
    // Never destroyed: tweens still running at exit hold closures over objects that may already be gone.
    static TweenManager* process = new TweenManager();
    TweenManager* installed = Installed<TweenManager>::Get();
    return installed ? *installed : *process;
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) {
        throw ArgumentNullError("tween");
    }
    // One owner at a time: a tween in two lists would be advanced twice per frame.
    if (tween->_manager || tween->_parent) {
        throw InvalidOperationError("The tween already belongs to a manager or a sequence.");
    }
    tween->_manager = this;
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime) {
    if (_updating) {
        throw InvalidOperationError("TweenManager.Update cannot run inside a tween callback.");
    }
    {
        UpdateScope scope(_updating);
        // Tweens added by callbacks land past this count and wait for the next frame.
        const std::size_t count = _tweens.size();
        // Indexed because a callback may call Add, and a reallocation would invalidate iterators.
        for (std::size_t i = 0; i < count; ++i) {
            // The list keeps every tween alive until the sweep; growing it only moves the pointers.
            Tween* tween = _tweens[i].get();
            try {
                tween->Advance(deltaTime);
            } catch (...) {
                ConsoleLog::LogException(std::current_exception());
            }
        }
    }
    Sweep();
}

// For a list of A active, B killed, C in a sequence and D active, the partition gives A, D, then
// B, C: B is released, C only loses its manager, and A and D keep their order.
void TweenManager::Sweep() {
    // Holds the removed tweens until the list is whole again, because releasing closures can run
    // destructors of whatever they captured.
    std::vector<std::shared_ptr<Tween>> leaving;
    auto kept = std::stable_partition(_tweens.begin(), _tweens.end(),
                                      [](const auto& tween) { return tween->_active && !tween->_parent; });
    leaving.assign(std::make_move_iterator(kept), std::make_move_iterator(_tweens.end()));
    _tweens.erase(kept, _tweens.end());
    for (const auto& tween : leaving) {
        tween->_manager = nullptr;
        // A tween taken into a sequence lives on there.
        if (!tween->_parent) {
            tween->Release();
        }
    }
}

template <typename Match, typename Action>
int TweenManager::ForEach(const Match& match, const Action& action) {
    // A snapshot: the actions fire callbacks, which may add or kill tweens.
    std::vector<std::shared_ptr<Tween>> snapshot = _tweens;
    int changed = 0;
    for (const auto& tween : snapshot) {
        // Tested just before each action, since an earlier one's callbacks may have killed this
        // tween or moved it into a sequence.
        if (tween->_active && !tween->_parent && match(*tween) && action(*tween)) {
            ++changed;
        }
    }
    return changed;
}

int TweenManager::Play(const std::string& id) {
    return ForEach([&](const Tween& t) { return t.Id() == id; },
                   [](Tween& t) {
                       // Read before Play changes the state; a completed tween is still passed to
                       // Play but not counted.
                       bool paused = !t.IsPlaying() && !t.IsComplete();
                       t.Play();
                       return paused;
                   });
}

int TweenManager::Pause(const std::string& id) {
    return ForEach([&](const Tween& t) { return t.Id() == id; },
                   [](Tween& t) {
                       bool playing = t.IsPlaying();
                       t.Pause();
                       return playing;
                   });
}

int TweenManager::Restart(const std::string& id) {
    return ForEach([&](const Tween& t) { return t.Id() == id; },
                   [](Tween& t) {
                       t.Restart();
                       return true;
                   });
}

int TweenManager::Complete(const std::string& id) {
    return ForEach([&](const Tween& t) { return t.Id() == id && !t.IsComplete(); },
                   [](Tween& t) {
                       t.Complete();
                       return true;
                   });
}

int TweenManager::Kill(const std::string& id, bool complete) {
    return ForEach([&](const Tween& t) { return t.Id() == id; },
                   [&](Tween& t) {
                       t.Kill(complete);
                       return true;
                   });
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    // Tweens without a target store null, so a null argument would otherwise match all of them.
    if (!target) {
        return 0;
    }
    return ForEach([&](const Tween& t) { return t.Target() == target; },
                   [&](Tween& t) {
                       t.Kill(complete);
                       return true;
                   });
}

int TweenManager::KillAll(bool complete) {
    return ForEach([](const Tween&) { return true; },
                   [&](Tween& t) {
                       t.Kill(complete);
                       return true;
                   });
}

bool TweenManager::IsTweening(const std::string& id) const {
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        // A tween killed this frame stays listed until the sweep, hence the test for active.
        return t->_active && !t->_parent && !t->_complete && t->Id() == id;
    });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                                  [](const auto& t) { return t->_active && !t->_parent; }));
}

} // namespace vanta
