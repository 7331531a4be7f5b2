/*
 * Reads times and integers from Prefs and accepts a value only if its stored kind, its form and
 * its range all fit. ReadTime expects text and ReadInt expects a number; neither converts from the
 * other kind. A value that fails goes through KeepAside and the caller gets nothing, just as for
 * an absent key, which is not logged.
 */
#include "game/services/StoredValues.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/store/Prefs.h"
#include "sdk/utils/DateTimeExtensions.h"

#include <charconv>

using korvane::tessel::utils::DateTimeExtensions;

namespace {

std::string ValueText(const vanta::StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::to_string(std::get<std::int64_t>(value));
}

void KeepAside(const std::string& key, const vanta::StoredValue& value, const std::string& expected) {
    const std::string text = ValueText(value);
    const std::string aside = vanta::Prefs::KeepDamaged(key, text);
    vanta::ConsoleLog::LogWarning("The stored " + key + " \"" + vanta::QuoteForLog(text) + "\" is not " +
                                  expected + " (kept under " + aside + ")");
}

// The whole text must be one number: "12a" stops at the "a" and is refused, as are a leading space
// or plus sign and a number too large for 64 bits. A leading minus is accepted.
std::optional<std::int64_t> ParseSeconds(const std::string& text) {
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return seconds;
}

} // namespace

std::optional<vanta::DateTime> StoredValues::ReadTime(const std::string& key) {
    const std::optional<vanta::StoredValue> stored = vanta::Prefs::Get(key);
    if (!stored) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        if (const auto seconds = ParseSeconds(*text)) {
            // A number can parse and still lie outside what a DateTime holds; the empty catch lets
            // it fall through to KeepAside.
            try {
                return DateTimeExtensions::FromUnixTimestamp(*seconds);
            } catch (const vanta::ArgumentOutOfRangeError&) {
            }
        }
    }
    KeepAside(key, *stored, "a time in Unix seconds");
    return std::nullopt;
}

// Does not call Save, unlike the queue and user id writers.
void StoredValues::WriteTime(const std::string& key, const vanta::DateTime& time) {
    vanta::Prefs::SetString(key, std::to_string(DateTimeExtensions::ToUnixTimestamp(time)));
}

std::optional<std::int64_t> StoredValues::ReadInt(const std::string& key, std::int64_t minimum,
                                                  std::int64_t maximum) {
    const std::optional<vanta::StoredValue> stored = vanta::Prefs::Get(key);
    if (!stored) {
        return std::nullopt;
    }
    // Both bounds are included: with 0 to 10, both 0 and 10 pass and 11 is kept aside.
    if (const auto* number = std::get_if<std::int64_t>(&*stored);
        number && *number >= minimum && *number <= maximum) {
        return *number;
    }
    KeepAside(key, *stored, "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum));
    return std::nullopt;
}
