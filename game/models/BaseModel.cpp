#include "game/models/BaseModel.h"

#include "platform/core/ConsoleLog.h"
#include "platform/store/Prefs.h"

namespace {

// The innermost cause says what was wrong with the text; the wrappers only repeat it.
std::string RootCauseMessage(const std::exception& error) {
    if (const auto* wrapped =
            dynamic_cast<const korvane::tessel::serialization::SerializationException*>(&error);
        wrapped && wrapped->InnerException()) {
        try {
            std::rethrow_exception(wrapped->InnerException());
        } catch (const std::exception& inner) {
            return RootCauseMessage(inner);
        } catch (...) {
        }
    }
    return error.what();
}

} // namespace

void BaseModel::Load() {
    const std::string key = GetPrefsKey();
    const std::string text = vanta::Prefs::GetString(key, "");
    if (text.empty()) {
        InitByDefaultValues();
        Save();
        return;
    }
    try {
        FillFromJson(text);
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogError("Wrong json " + text + " from key " + key +
                                    " Exception:" + RootCauseMessage(error));
        InitByDefaultValues();
    }
}

void BaseModel::Save() {
    vanta::Prefs::SetString(GetPrefsKey(), ToJson());
    vanta::Prefs::Save();
}
