/*
 * Loads and saves a model's JSON document through the key-value store, leaving the key, the
 * defaults and the mapping to the subclass. Load ends with either the stored document or the
 * defaults in memory. Those subclass methods are pure virtual here, so Load and Save must not be
 * called from a constructor of this class.
 */
#include "game/models/BaseModel.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/LogQuote.h"
#include "platform/store/Prefs.h"
#include "sdk/serialization/SerializationException.h"

namespace {

// The innermost cause says what was wrong with the text; the wrappers only repeat it.
std::string RootCauseMessage(const std::exception& error) {
    // Goes down the chain of wrapped exceptions. A cause that is not a std::exception has no
    // message to read, so the wrapper's own is used.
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
    const auto stored = vanta::Prefs::Get(key);
    // Null for an integer value, which is how the code below tells it from text.
    const auto* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (!stored || (text && text->empty())) {
        InitByDefaultValues();
        Save();
        return;
    }
    std::string problem;
    if (!text) {
        problem = "The key " + key + " holds the integer " + std::to_string(std::get<std::int64_t>(*stored)) +
                  ", not a document";
    } else {
        try {
            FillFromJson(*text);
            return;
        } catch (const std::exception& error) {
            problem = "Wrong json " + vanta::QuoteForLog(*text) + " from key " + key +
                      " Exception:" + RootCauseMessage(error);
        }
    }
    // The next save writes the defaults over the key; the player's value stays recoverable.
    const std::string damagedKey =
        vanta::Prefs::KeepDamaged(key, text ? *text : std::to_string(std::get<std::int64_t>(*stored)));
    vanta::ConsoleLog::LogError(problem + " (kept under " + damagedKey + ")");
    // Also overwrites fields that a failed fill may already have set.
    InitByDefaultValues();
}

void BaseModel::Save() {
    vanta::Prefs::SetString(GetPrefsKey(), ToJson());
    vanta::Prefs::Save();
}
