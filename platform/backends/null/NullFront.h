#pragma once
// A front without rendering. Input comes from a scripted feed: each step applies at one poll,
// and Wait lets frames pass. Its screenshots are blank frames of the screen's size.
#include "platform/engine/IFront.h"

#include <deque>

namespace vanta {

class NullFront final : public IFront {
public:
    explicit NullFront(ScreenMetrics screen = {}) : _screen(screen) {}

    // Each call queues one step after the ones already queued.
    NullFront& Down(Vector2 position);
    NullFront& Move(Vector2 position);
    NullFront& Up();
    // Down in one frame, up in the next.
    NullFront& Tap(Vector2 position);
    NullFront& LoseFocus();
    NullFront& RegainFocus();
    NullFront& Quit();
    // Lets frames pass with the input unchanged.
    NullFront& Wait(int frames);
    // Takes effect at the next poll, ahead of the feed.
    void SetScreen(ScreenMetrics screen) { _screen = screen; }
    bool FeedEmpty() const { return _feed.empty(); }
    int PresentedFrames() const { return _presented; }

    FrontEvents Poll(InputState& input) override;
    void Present() override { ++_presented; }
    Image Screenshot() override { return Image(_screen.Width, _screen.Height); }

private:
    enum class Kind { Down, Move, Up, LoseFocus, RegainFocus, Quit, Wait };
    struct Step {
        Kind What;
        Vector2 Position;
        int Frames = 0;
    };
    ScreenMetrics _screen;
    std::deque<Step> _feed;
    bool _pressed = false;
    Vector2 _position;
    int _presented = 0;
};

} // namespace vanta
