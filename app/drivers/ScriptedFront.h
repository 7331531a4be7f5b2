#pragma once
// A front that draws through one front and takes its pointer from the scripted feed of another,
// so a script or the autopilot can play in a window or on an offscreen picture.
#include "platform/backends/null/NullFront.h"
#include "platform/engine/IFront.h"

class ScriptedFront final : public vanta::IFront {
public:
    ScriptedFront(vanta::NullFront& pointer, vanta::IFront& picture) : _pointer(pointer), _picture(picture) {}

    vanta::FrontEvents Poll(vanta::InputState& input) override {
        // The window's own pointer does not play; only its size and events count.
        vanta::InputState windowInput = input;
        vanta::FrontEvents window = _picture.Poll(windowInput);
        _pointer.SetScreen(windowInput.Screen);
        vanta::FrontEvents scripted = _pointer.Poll(input);
        return {window.FocusLost || scripted.FocusLost, window.FocusRegained || scripted.FocusRegained,
                window.QuitRequested || scripted.QuitRequested};
    }
    void Present() override { _picture.Present(); }
    vanta::Image Screenshot() override { return _picture.Screenshot(); }

private:
    vanta::NullFront& _pointer;
    vanta::IFront& _picture;
};
