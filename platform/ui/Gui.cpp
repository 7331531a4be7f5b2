/*
 * Gathers the labels of one engine frame in a single static record, stamped with the engine and
 * frame number they belong to. Label restarts the record when the stamp is stale; TakeFrameLabels
 * empties it and returns the labels only if the stamp still matches.
 */
#include "Gui.h"

#include "platform/engine/Engine.h"

namespace vanta {

namespace {
struct FrameRecord {
    const Engine* Owner = nullptr;
    int Frame = -1;
    std::vector<GuiLabel> Labels;
};
FrameRecord& Record() {
    static FrameRecord record;
    return record;
}
} // namespace

void Gui::Label(Rect area, std::string text, const GuiStyle& style) {
    const Engine& engine = Engine::Current();
    FrameRecord& record = Record();
    // Labels of older frames are dropped here, so nothing piles up where no front draws them.
    if (record.Owner != &engine || record.Frame != engine.FrameCount()) {
        record.Owner = &engine;
        record.Frame = engine.FrameCount();
        record.Labels.clear();
    }
    record.Labels.push_back({area, std::move(text), style});
}

std::vector<GuiLabel> Gui::TakeFrameLabels() {
    FrameRecord& record = Record();
    std::vector<GuiLabel> labels = std::move(record.Labels);
    record.Labels.clear();
    // Installed is tested first, so Current() is not called when no engine is running.
    if (!Installed<Engine>::Get() || record.Owner != &Engine::Current() ||
        record.Frame != Engine::Current().FrameCount()) {
        return {};
    }
    return labels;
}

} // namespace vanta
