/*
 * Adds typed parameters to an event by checking them, pairing them with a postfix and passing them
 * to one private step, AddEventParameterCommon, which runs any subscribed custom rules and then
 * stores the value through the base class. Setters with a fixed key go straight to the value,
 * while adders that take a key from the caller test that key first. Single integers and integer
 * arrays share the CheckInt and CheckLong helpers, so a kind has the same range in both forms.
 * Dates, addresses, money and flags are turned into text before they are stored.
 */
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include "platform/core/Errors.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/utils/DateTimeExtensions.h"

namespace korvane::tessel::analyticssystem {

using C = AnalyticsConstants;
using utils::DateTimeExtensions;

namespace {
// Returns the seconds as decimal text, so date parameters are stored as strings, while the integer
// setters pass numbers.
std::string UnixSeconds(const vanta::DateTime& value) {
    return std::to_string(DateTimeExtensions::ToUnixTimestamp(value));
}
} // namespace

// The three steps are independent: if the build version is rejected, the project is already stored
// and the environment is never reached.
void ValidatedAnalyticsEvent::SetRequiredParamerters(const std::string& project,
                                                     const std::string& environment,
                                                     const std::string& buildVersion) {
    SetProject(project);
    SetBuildVersion(buildVersion);
    SetEnvironment(environment);
}

void ValidatedAnalyticsEvent::SetProject(const std::string& project) {
    Rules::ValidateProjectName(project);
    // The postfix is empty and overriding is off, as for most fixed keys here; the build version
    // and the environment below carry dictionary postfixes instead.
    AddEventParameterCommon(std::string(C::ProjectKey), project, "", false);
}

void ValidatedAnalyticsEvent::SetBuildVersion(const std::string& buildVersion) {
    Rules::ValidateStringTypeLimitations(EventType(), C::BuildVersionKey, buildVersion);
    AddEventParameterCommon(std::string(C::BuildVersionKey), buildVersion, C::DictionaryProject16Postfix,
                            false);
}

// Overriding is on because SetZeloEnvironment comes through here as well and has to replace the
// value that SetRequiredParamerters has already stored. With false, the second call would meet an
// existing key it may not change.
void ValidatedAnalyticsEvent::SetEnvironment(const std::string& environment) {
    Rules::ValidateStringTypeLimitations(EventType(), C::EnvironmentKey, environment);
    AddEventParameterCommon(std::string(C::EnvironmentKey), environment, C::SPECIALDictionaryProject32Postfix,
                            true);
}

void ValidatedAnalyticsEvent::SetZeloEnvironment(const std::string& environment) {
    SetEnvironment(environment);
}

void ValidatedAnalyticsEvent::SetSite(const std::string& site) {
    Rules::ValidateStringTypeLimitations(EventType(), C::SiteKey, site);
    AddEventParameterCommon(std::string(C::SiteKey), site, "", false);
}

void ValidatedAnalyticsEvent::SetVisits(std::int32_t visits) {
    Rules::ValidateUI32TypeLimits(EventType(), C::VisitsKey, visits);
    AddEventParameterCommon(std::string(C::VisitsKey), visits, "", false);
}

void ValidatedAnalyticsEvent::SetUid(const std::string& uid) {
    Rules::ValidateStringTypeLimitations(EventType(), C::UidKey, uid);
    AddEventParameterCommon(std::string(C::UidKey), uid, "", false);
}

void ValidatedAnalyticsEvent::SetEmail(const std::string& email) {
    Rules::ValidateStringTypeLimitations(EventType(), C::EmailKey, email);
    AddEventParameterCommon(std::string(C::EmailKey), email, "", false);
}

// The age arrives as a 32-bit number so that the check sees it as the caller gave it. With an
// 8-bit parameter, 300 would be narrowed to 44 before the call and pass as a valid age.
void ValidatedAnalyticsEvent::SetAge(std::int32_t age) {
    Rules::ValidateUI8TypeLimits(EventType(), C::AgeKey, age);
    AddEventParameterCommon(std::string(C::AgeKey), age, "", false);
}

void ValidatedAnalyticsEvent::SetSubEnvironment(const std::string& subEnvironment) {
    Rules::ValidateStringTypeLimitations(EventType(), C::SubenvironmentKey, subEnvironment);
    AddEventParameterCommon(std::string(C::SubenvironmentKey), subEnvironment, "", false);
}

void ValidatedAnalyticsEvent::SetSex(Rules::SexTypeLimit sex) {
    // A C++ enum variable can hold a number that has no named member, so the number itself is
    // tested. 0, 1 and 2 pass; 3 raises with the text "Sex has invalid value 3" and nothing is
    // stored.
    const auto number = static_cast<std::int32_t>(sex);
    if (number < 0 || number > 2) {
        throw AnalyticsEventValidationException("Sex has invalid value " + std::to_string(number));
    }
    AddEventParameterCommon(std::string(C::SexKey), number, "", false);
}

// Uses the signed 8-bit check, unlike the age, so a negative value such as -5 is within range.
void ValidatedAnalyticsEvent::SetSolvency(std::int32_t solvency) {
    Rules::ValidateI8TypeLimits(EventType(), C::SolvencyKey, solvency);
    AddEventParameterCommon(std::string(C::SolvencyKey), solvency, "", false);
}

// The parameter is 64 bits wide because the unsigned 32-bit range goes up to 4294967295, beyond
// the 2147483647 that a signed 32-bit number can hold.
void ValidatedAnalyticsEvent::SetLevel(std::int64_t level) {
    Rules::ValidateUI32TypeLimits(EventType(), C::LevelKey, level);
    AddEventParameterCommon(std::string(C::LevelKey), level, "", false);
}

void ValidatedAnalyticsEvent::SetPartner(const std::string& partner) {
    Rules::ValidateStringTypeLimitations(EventType(), C::PartnerKey, partner);
    AddEventParameterCommon(std::string(C::PartnerKey), partner, "", false);
}

// There is no rule check for the date itself; just the custom rules, when subscribed, can reject
// it.
void ValidatedAnalyticsEvent::SetRegDate(const vanta::DateTime& regDate) {
    AddEventParameterCommon(std::string(C::RegdateKey), UnixSeconds(regDate), "", false);
}

// The caller decides about overriding, so a date set earlier can be replaced by passing true.
void ValidatedAnalyticsEvent::SetEventDate(const vanta::DateTime& date, bool canOverride) {
    AddEventParameterCommon(std::string(C::DateKey), UnixSeconds(date), "", canOverride);
}

void ValidatedAnalyticsEvent::SetIp(const IpAddress& ip) {
    AddEventParameterCommon(std::string(C::IpKey), ip.ToString(), "", false);
}

// No range check is needed, since an amount of this type always fits the signed 64-bit postfix it
// is stored with. The same holds for SetHardCurrency.
void ValidatedAnalyticsEvent::SetSoftCurrency(std::int64_t amount) {
    AddEventParameterCommon(std::string(C::SoftCurrencyKey), amount, C::SignedInt64Postfix, false);
}

void ValidatedAnalyticsEvent::SetHardCurrency(std::int64_t amount) {
    AddEventParameterCommon(std::string(C::HardCurrencyKey), amount, C::SignedInt64Postfix, false);
}

// The kind affects just the postfix: the stored number of seconds is the same whichever kind is
// passed.
void ValidatedAnalyticsEvent::AddDateParameter(const std::string& key, const vanta::DateTime& value,
                                               Rules::DateTimePostfixTypeLimit kind, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    AddEventParameterCommon(key, UnixSeconds(value), Rules::GetDatetimePostfixByEnum(kind), canOverride);
}

void ValidatedAnalyticsEvent::AddIpParameter(const std::string& key, const IpAddress& value,
                                             bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    AddEventParameterCommon(key, value.ToString(), C::IPPostfix, canOverride);
}

void ValidatedAnalyticsEvent::AddStringParameter(const std::string& key, const std::string& value,
                                                 Rules::StringPostfixTypeLimit kind, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    // The kind selects both the length rule and the postfix, so the two stay in step. LongString
    // alone gets the long rule; any other kind is held to the ordinary string limit.
    if (kind == Rules::StringPostfixTypeLimit::LongString) {
        Rules::ValidateLongStringTypeLimitations(EventType(), key, value);
    } else {
        Rules::ValidateStringTypeLimitations(EventType(), key, value);
    }
    AddEventParameterCommon(key, value, Rules::GetStringPostfixByEnum(kind), canOverride);
}

namespace {
// Takes the value in 32 bits, wider than any of the four kinds, so an excess is still visible
// here: 256 for ui8 or 40000 for i16 reaches its check unchanged. A failing check raises, which
// stops the caller before it stores anything.
void CheckInt(std::string_view eventType, std::string_view key, std::int32_t value,
              AnalyticsValidationRules::IntPostfixTypeLimit kind) {
    using Kind = AnalyticsValidationRules::IntPostfixTypeLimit;
    switch (kind) {
    case Kind::ui8:
        AnalyticsValidationRules::ValidateUI8TypeLimits(eventType, key, value);
        break;
    case Kind::ui16:
        AnalyticsValidationRules::ValidateUI16TypeLimits(eventType, key, value);
        break;
    case Kind::i8:
        AnalyticsValidationRules::ValidateI8TypeLimits(eventType, key, value);
        break;
    case Kind::i16:
        AnalyticsValidationRules::ValidateI16TypeLimits(eventType, key, value);
        break;
    }
}

void CheckLong(std::string_view eventType, std::string_view key, std::int64_t value,
               AnalyticsValidationRules::LongPostfixTypeLimit kind) {
    using Kind = AnalyticsValidationRules::LongPostfixTypeLimit;
    // Just the two 32-bit kinds are narrower than the value's own type and need a check. Any other
    // kind, such as ui64, returns without one, so callers that need a lower bound must apply it
    // themselves, as AddTimeSpan does.
    if (kind == Kind::ui32) {
        AnalyticsValidationRules::ValidateUI32TypeLimits(eventType, key, value);
    } else if (kind == Kind::i32) {
        AnalyticsValidationRules::ValidateI32TypeLimits(eventType, key, value);
    }
}
} // namespace

void ValidatedAnalyticsEvent::AddIntParameter(const std::string& key, std::int32_t value,
                                              Rules::IntPostfixTypeLimit kind, bool canOverride) {
    // The key is tested before the value, so when both are bad the caller is told about the key.
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    CheckInt(EventType(), key, value, kind);
    AddEventParameterCommon(key, value, Rules::GetIntPostfixByEnum(kind), canOverride);
}

void ValidatedAnalyticsEvent::AddLongParameter(const std::string& key, std::int64_t value,
                                               Rules::LongPostfixTypeLimit kind, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    CheckLong(EventType(), key, value, kind);
    AddEventParameterCommon(key, value, Rules::GetLongPostfixByEnum(kind), canOverride);
}

void ValidatedAnalyticsEvent::AddMoneyParameter(const std::string& key, const Decimal& amount,
                                                const AnalyticsConstants::MoneyPrecisions& precision,
                                                bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    // The digits and the postfix come from the same precision object and must stay that way,
    // because the postfix tells the reader how many decimals to expect. With a precision value of
    // 2, an amount of 2.5 is stored as "2.50".
    AddEventParameterCommon(key, amount.ToFixedString(precision.value), C::MoneyPostfix(precision),
                            canOverride);
}

void ValidatedAnalyticsEvent::AddBoolParameter(const std::string& key, bool value, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    // A flag is stored as the text "1" or "0", with the postfix marking it as a boolean.
    AddEventParameterCommon(key, std::string(value ? "1" : "0"), C::BoolPostfix, canOverride);
}

void ValidatedAnalyticsEvent::AddIntArray(const std::string& key, std::vector<std::int32_t> value,
                                          Rules::IntPostfixTypeLimit elementPostfixType, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    // Elements are checked before the vector is moved away, and one bad element rejects the whole
    // array: {1, 300} as ui8 stores nothing. An empty array passes the loop and goes on to be
    // stored.
    for (std::int32_t element : value) {
        CheckInt(EventType(), key, element, elementPostfixType);
    }
    AddEventParameterCommon(key, std::move(value), Rules::GetArrayIntPostfixByEnum(elementPostfixType),
                            canOverride);
}

void ValidatedAnalyticsEvent::AddLongArray(const std::string& key, std::vector<std::int64_t> value,
                                           Rules::LongPostfixTypeLimit elementPostfixType, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    for (std::int64_t element : value) {
        CheckLong(EventType(), key, element, elementPostfixType);
    }
    // The postfix is the array form for the element kind, not the one AddLongParameter uses for a
    // single value.
    AddEventParameterCommon(key, std::move(value), Rules::GetArrayLongPostfixByEnum(elementPostfixType),
                            canOverride);
}

void ValidatedAnalyticsEvent::AddStringArray(const std::string& key, std::vector<std::string> value,
                                             Rules::StringArrayPostfixTypeLimit postfix, bool canOverride) {
    Rules::ValidateSpecialEventParameterKey(EventType(), key);
    // The count is tested before the elements, so an oversized array fails without its strings
    // being looked at. Ten elements pass and eleven raise, with the count, the limit, the event
    // type and the key in the message.
    if (value.size() > static_cast<std::size_t>(C::MaxStringArrayElements)) {
        throw AnalyticsEventValidationException(
            "String array elements count is " + std::to_string(value.size()) + ", but maximum " +
            std::to_string(C::MaxStringArrayElements) + ". EventType:" + EventType() +
            " EventParameter:" + key + " postfix:" + std::string(Rules::StringArrayKindName(postfix)));
    }
    for (const auto& element : value) {
        // Array elements are held to the ordinary string limit whatever the array postfix is;
        // there is no long form as in AddStringParameter.
        Rules::ValidateStringTypeLimitations(EventType(), key, element);
    }
    AddEventParameterCommon(key, std::move(value), Rules::GetArrayStringPostfixByEnum(postfix), canOverride);
}

void ValidatedAnalyticsEvent::AddTimeSpan(const std::string& name, const vanta::TimeSpan& duration,
                                          bool canOverride) {
    const std::int64_t ticks = duration.Ticks();
    // Integer division drops the fraction, so 2.9 seconds gives 2. CheckLong makes no range check
    // for ui64, so the fallback to 0 here is what keeps a negative duration out of an unsigned
    // parameter.
    const std::int64_t seconds = ticks > 0 ? ticks / vanta::TimeSpan::TicksPerSecond : 0;
    // Goes through the virtual AddLongParameter, which also checks the key, so a subclass that
    // overrides it sees durations too.
    AddLongParameter(name, seconds, Rules::LongPostfixTypeLimit::ui64, canOverride);
}

void ValidatedAnalyticsEvent::AddEventParameterCommon(const std::string& key, AnalyticsEventValue value,
                                                      std::string_view postfix, bool canOverride) {
    // Custom rules run last among the checks and before storage, so a rule that raises prevents
    // the add, and the event it receives does not hold the new parameter yet. Without subscribers
    // the call and its string copy are skipped.
    if (Rules::OnValidate.HasSubscribers()) {
        Rules::ValidateWithCustomRules(*this, key, value, std::string(postfix));
    }
    // The value is moved just here, after the rules have read it; moving it earlier would hand
    // them an emptied value.
    AddRAWEventParameter(key, std::move(value), std::string(postfix), canOverride);
}

} // namespace korvane::tessel::analyticssystem
