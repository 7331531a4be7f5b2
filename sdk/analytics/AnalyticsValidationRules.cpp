/*
 * Holds the rules that event parameters are checked against and the tables that turn a postfix
 * kind into its wire text. The built-in checks return nothing on success and throw an analytics
 * exception on a violation, with the event type and parameter name in the message wherever they
 * are given. Custom rules are callbacks in one shared list, run through ValidateWithCustomRules.
 * That list is replaced as a whole on each change, so it can be walked without a lock while others
 * subscribe or unsubscribe.
 */
#include "sdk/analytics/AnalyticsValidationRules.h"

#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/core/Utf.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsExceptions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace korvane::tessel::analyticssystem {

using C = AnalyticsConstants;

// One list for the whole process: a callback added here is called for every event that goes
// through ValidateWithCustomRules until it is removed by its id.
AnalyticsValidationRules::ValidationEvent AnalyticsValidationRules::OnValidate;

namespace {

// The enum's number is the index, so the entries of a table must stand in the order of the enum's
// values. A number outside the table, possible through a cast, raises an error whose text is just
// that number.
template <typename Enum, std::size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& table, Enum kind) {
    const auto index = static_cast<std::int32_t>(kind);
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        throw vanta::KeyNotFoundError(std::to_string(index));
    }
    return table[static_cast<std::size_t>(index)];
}

// Position decides the meaning: kind 0 gives "/s", kind 1 "/longs", kind 2 "/pd8". Moving an entry
// would silently change the type sent for a parameter.
constexpr std::array<std::string_view, 6> StringPostfixes{C::StringPostfix,
                                                          C::LongStringPostfix,
                                                          C::DictionaryProject8Postfix,
                                                          C::DictionaryProject16Postfix,
                                                          C::DictionaryType8Postfix,
                                                          C::DictionaryType16Postfix};
constexpr std::array<std::string_view, 2> DatePostfixes{C::DatePostfix, C::DateTimePostfix};
// IntArrayPostfixes is indexed by the same enum, so both tables need the same order: kind 2 gives
// "/i8" here and "/arri8" there.
constexpr std::array<std::string_view, 4> IntPostfixes{C::UnsignedInt8Postfix, C::UnsignedInt16Postfix,
                                                       C::SignedInt8Postfix, C::SignedInt16Postfix};
// Shares its enum, and therefore its order, with LongArrayPostfixes: kind 1 gives "/ui64" here and
// "/arrui64" there.
constexpr std::array<std::string_view, 4> LongPostfixes{C::UnsignedInt32Postfix, C::UnsignedInt64Postfix,
                                                        C::SignedInt32Postfix, C::SignedInt64Postfix};
constexpr std::array<std::string_view, 4> IntArrayPostfixes{
    C::ArrayUnsignedInt8Postfix, C::ArrayUnsignedInt16Postfix, C::ArraySignedInt8Postfix,
    C::ArraySignedInt16Postfix};
constexpr std::array<std::string_view, 4> LongArrayPostfixes{
    C::ArrayUnsignedInt32Postfix, C::ArrayUnsignedInt64Postfix, C::ArraySignedInt32Postfix,
    C::ArraySignedInt64Postfix};
// Must keep the order of StringArrayKindNames, which is looked up with the same enum.
constexpr std::array<std::string_view, 4> StringArrayPostfixes{
    C::ArrayProjectDictionary8Postfix, C::ArrayProjectDictionary16Postfix, C::ArrayTypeDictionary8Postfix,
    C::ArrayTypeDictionary16Postfix};
// Sorted, for a search that compares views only.
constexpr std::array<std::string_view, 19> SortedSpecialNames{
    "age",      "amount", "count", "currency_hard", "currency_soft", "date", "email",
    "env",      "ip",     "level", "partner",       "pay",           "sex",  "site",
    "solvency", "subenv", "uid",   "value",         "visits"};
// The binary search needs this order; a name inserted in the wrong place stops the build instead
// of being missed at run time.
static_assert(std::is_sorted(SortedSpecialNames.begin(), SortedSpecialNames.end()));

constexpr std::array<std::string_view, 4> StringArrayKindNames{"arrpd8", "arrpd16", "arrtd8", "arrtd16"};

// Ending is put directly after the event type in the error message, which is why the endings start
// with "!".
struct ReservedName {
    std::string_view Name;
    std::string_view Ending;
};
constexpr std::string_view FromIp = "! This field authocalculated from ip";
constexpr std::string_view FromRegdate = "! This field authocalculated from regdate parameter";
constexpr std::string_view FromDate = "! This field authocalculated from date parameter";
// The names must be written in lower case, as they are compared with the lower-cased parameter
// name.
constexpr std::array<ReservedName, 6> ReservedNames{{{"geo_city", FromIp},
                                                     {"geo_country", FromIp},
                                                     {"regage", FromRegdate},
                                                     {"true_regage", FromRegdate},
                                                     {"true_regdate", FromRegdate},
                                                     {"hour", FromDate}}};

// Changes only the ASCII letters A to Z. The bytes of multi-byte UTF-8 characters are all 0x80 or
// above and stay as they are, and the locale has no influence.
std::string ToLowerInvariant(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// Neither name may change case: a name with an upper-case letter needs the lower-cased copy.
bool HasUpper(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Both bounds are allowed values. The callers use a 64-bit T, so that limits such as 4294967295
// fit and 32-bit values widen without loss.
template <typename T>
void CheckRange(T value, T low, T high, const char* what, std::string_view eventType, std::string_view name) {
    if (value < low || value > high) {
        throw AnalyticsEventValidationException("Value " + std::to_string(value) + " not " + what +
                                                ". Event:" + std::string(eventType) +
                                                " parameter:" + std::string(name));
    }
}

// The limit counts bytes, not characters, and is itself allowed: 500 bytes pass a limit of 500,
// while 251 two-byte letters make 502 and fail. limitText is only the wording for the message, so
// it has to be changed together with the limit.
void CheckLength(std::string_view value, std::size_t limit, const char* limitText, std::string_view eventType,
                 std::string_view eventParameter) {
    const std::size_t bytes = vanta::Utf8EncodedLength(value);
    if (bytes > limit) {
        throw AnalyticsEventValidationException("Value too long " + std::to_string(bytes) + " bytes. Limit " +
                                                limitText + ". EventType:" + std::string(eventType) +
                                                " EventParameter:" + std::string(eventParameter) +
                                                " Value:" + vanta::QuoteForLog(value));
    }
}

} // namespace

// The view refers to a constant with static storage, so callers may keep it. This holds for the
// other lookups below as well.
std::string_view AnalyticsValidationRules::GetStringPostfixByEnum(StringPostfixTypeLimit kind) {
    return Lookup(StringPostfixes, kind);
}
std::string_view AnalyticsValidationRules::GetDatetimePostfixByEnum(DateTimePostfixTypeLimit kind) {
    return Lookup(DatePostfixes, kind);
}
std::string_view AnalyticsValidationRules::GetIntPostfixByEnum(IntPostfixTypeLimit kind) {
    return Lookup(IntPostfixes, kind);
}
std::string_view AnalyticsValidationRules::GetLongPostfixByEnum(LongPostfixTypeLimit kind) {
    return Lookup(LongPostfixes, kind);
}
// Takes the kind of a single element and returns the postfix for an array of such elements.
std::string_view AnalyticsValidationRules::GetArrayIntPostfixByEnum(IntPostfixTypeLimit kind) {
    return Lookup(IntArrayPostfixes, kind);
}
std::string_view AnalyticsValidationRules::GetArrayLongPostfixByEnum(LongPostfixTypeLimit kind) {
    return Lookup(LongArrayPostfixes, kind);
}
std::string_view AnalyticsValidationRules::GetArrayStringPostfixByEnum(StringArrayPostfixTypeLimit kind) {
    return Lookup(StringArrayPostfixes, kind);
}
std::string_view AnalyticsValidationRules::StringArrayKindName(StringArrayPostfixTypeLimit kind) {
    return Lookup(StringArrayKindNames, kind);
}

// Built on the first call, which the language makes thread-safe for a local static. The
// transparent comparator lets callers search with a string_view without building a string.
const std::set<std::string, std::less<>>& AnalyticsValidationRules::SpecialParameterNames() {
    // Must list the same 19 names as SortedSpecialNames, because ValidateSpecialEventParameterKey
    // reads that table and not this set.
    static const std::set<std::string, std::less<>> names{
        "sex",     "env",           "date",         "ip",       "uid",    "email", "age", "level",
        "partner", "count",         "value",        "solvency", "amount", "site",  "pay", "visits",
        "subenv",  "currency_soft", "currency_hard"};
    return names;
}

// Works byte by byte, so a hyphen, an underscore, a space or any non-ASCII letter is refused. An
// empty name passes here; AnalyticsConfig rejects that case itself.
void AnalyticsValidationRules::ValidateProjectName(std::string_view name) {
    for (char c : name) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!allowed) {
            throw AnalyticsProjectNameValidationException(
                "Project name has unsupported char!!! Supported only 0-9 a-z A-Z");
        }
    }
}

// Letter case does not help a name past the check: "Geo_City" is lowered to "geo_city" and
// refused. The message still shows the caller's own spelling.
void AnalyticsValidationRules::ValidateEventParameterByReservedKeys(std::string_view eventType,
                                                                    std::string_view eventParameter) {
    // Declared outside the if block because name may refer to its text until the end of the loop.
    // It stays empty, with no copy made, when there is no upper-case letter.
    std::string lowered;
    std::string_view name = eventParameter;
    if (HasUpper(eventParameter)) {
        lowered = ToLowerInvariant(eventParameter);
        name = lowered;
    }
    for (const auto& reserved : ReservedNames) {
        if (reserved.Name == name) {
            throw AnalyticsWrongUseReservedParameterNameException(
                "Attempt to use a reserved event parameter " + std::string(eventParameter) + " for event " +
                std::string(eventType) + std::string(reserved.Ending));
        }
    }
}

void AnalyticsValidationRules::ValidateSpecialEventParameterKey(std::string_view eventType,
                                                                std::string_view eventParameter) {
    // Comes first, so a reserved name is reported with the reason for its reservation. A name
    // found in neither table passes both checks.
    ValidateEventParameterByReservedKeys(eventType, eventParameter);
    std::string lowered;
    std::string_view name = eventParameter;
    if (HasUpper(eventParameter)) {
        lowered = ToLowerInvariant(eventParameter);
        name = lowered;
    }
    // Searches with the lowered name, so "Level" is refused just like "level".
    if (std::binary_search(SortedSpecialNames.begin(), SortedSpecialNames.end(), name)) {
        throw AnalyticsWrongUseSpecialParameterNameException(
            "Attempt to use a special event parameter " + std::string(eventParameter) + " for event " +
            std::string(eventType) +
            "! This parameter must be added by special for this parameter function ");
    }
}

// The value arrives as a wider signed number, so -1 or 256 can be seen and refused; in an 8-bit
// type they would already have wrapped to 255 and 0.
void AnalyticsValidationRules::ValidateUI8TypeLimits(std::string_view eventType,
                                                     std::string_view parameterName, std::int32_t value) {
    CheckRange<std::int64_t>(value, 0, 255, "unsigned int 8", eventType, parameterName);
}
void AnalyticsValidationRules::ValidateUI16TypeLimits(std::string_view eventType,
                                                      std::string_view parameterName, std::int32_t value) {
    CheckRange<std::int64_t>(value, 0, 65535, "unsigned int 16", eventType, parameterName);
}
// Takes 64 bits because the upper half of the unsigned range, from 2147483648 on, does not fit a
// signed 32-bit integer.
void AnalyticsValidationRules::ValidateUI32TypeLimits(std::string_view eventType,
                                                      std::string_view parameterName, std::int64_t value) {
    CheckRange<std::int64_t>(value, 0, 4294967295LL, "unsigned int 32", eventType, parameterName);
}
// Accepts -128 to 127 inclusive, so -129 and 128 are the nearest values that fail.
void AnalyticsValidationRules::ValidateI8TypeLimits(std::string_view eventType,
                                                    std::string_view parameterName, std::int32_t value) {
    CheckRange<std::int64_t>(value, -128, 127, "int 8", eventType, parameterName);
}
void AnalyticsValidationRules::ValidateI16TypeLimits(std::string_view eventType,
                                                     std::string_view parameterName, std::int32_t value) {
    CheckRange<std::int64_t>(value, -32768, 32767, "int 16", eventType, parameterName);
}
// The 64-bit argument lets a value such as 2147483648 arrive whole and be refused instead of being
// cut down by the call.
void AnalyticsValidationRules::ValidateI32TypeLimits(std::string_view eventType,
                                                     std::string_view parameterName, std::int64_t value) {
    CheckRange<std::int64_t>(value, -2147483648LL, 2147483647LL, "int 32", eventType, parameterName);
}

void AnalyticsValidationRules::ValidateStringTypeLimitations(std::string_view eventType,
                                                             std::string_view eventParameter,
                                                             std::string_view value) {
    CheckLength(value, C::MaxStringLength, "500 bytes", eventType, eventParameter);
}
void AnalyticsValidationRules::ValidateLongStringTypeLimitations(std::string_view eventType,
                                                                 std::string_view eventParameter,
                                                                 std::string_view value) {
    // The limit applied is 10000 bytes, not 10240; "10kb" is only the text shown in the message.
    CheckLength(value, C::MaxLongStringLength, "10kb", eventType, eventParameter);
}

// The callbacks receive the event itself by non-const reference, and whatever one of them throws
// passes through to the caller.
void AnalyticsValidationRules::ValidateWithCustomRules(ValidatedAnalyticsEvent& evt,
                                                       const std::string& eventParameter,
                                                       const AnalyticsEventValue& value,
                                                       const std::string& postfix) {
    OnValidate.Invoke(evt, eventParameter, value, postfix);
}

AnalyticsValidationRules::ValidationEvent::SubscriptionId
AnalyticsValidationRules::ValidationEvent::operator+=(CustomValidationCallback callback) {
    std::lock_guard lock(_mutex);
    // Changes go into a copy, because an Invoke may be walking the current list at this moment
    // without holding the lock.
    auto next = std::make_shared<List>(*_subscribers);
    // The counter only goes up, so the id of a removed subscriber is not handed out again.
    next->push_back({++_lastId, std::move(callback)});
    // The count may be stored before the list is swapped, since both happen under the mutex: a
    // reader that already sees the new count still waits for the lock and then gets the new list.
    _count.store(next->size(), std::memory_order_release);
    _subscribers = std::move(next);
    return _lastId;
}

void AnalyticsValidationRules::ValidationEvent::operator-=(SubscriptionId id) {
    std::lock_guard lock(_mutex);
    auto next = std::make_shared<List>(*_subscribers);
    // An unknown id matches nothing, and the list is then replaced by an equal copy.
    std::erase_if(*next, [id](const Entry& entry) { return entry.Id == id; });
    _count.store(next->size(), std::memory_order_release);
    _subscribers = std::move(next);
}

bool AnalyticsValidationRules::ValidationEvent::HasSubscribers() const {
    return _count.load(std::memory_order_acquire) != 0;
}

void AnalyticsValidationRules::ValidationEvent::Invoke(ValidatedAnalyticsEvent& evt,
                                                       const std::string& eventParameter,
                                                       const AnalyticsEventValue& value,
                                                       const std::string& postfix) const {
    // Spares events the mutex when no custom rule is registered.
    if (!HasSubscribers()) {
        return;
    }
    std::shared_ptr<const List> subscribers;
    {
        // Held only while the pointer is copied. The callbacks then run without the lock, so one
        // of them may subscribe or unsubscribe without blocking on its own call.
        std::lock_guard lock(_mutex);
        subscribers = _subscribers;
    }
    // Calls go in order of subscription, and an exception from one callback skips the rest. The
    // walk uses the snapshot, so a callback removed meanwhile can still be called once more in
    // this round, and one added meanwhile waits for the next.
    for (const auto& entry : *subscribers) {
        entry.Callback(evt, eventParameter, value, postfix);
    }
}

} // namespace korvane::tessel::analyticssystem
