#pragma once
// The rules that keep an event acceptable to the statistics service: the postfix kinds callers
// choose from, numeric ranges, byte limits, reserved and special names, the project-name rule and
// a hook for checks of the application's own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::tessel::analyticssystem {

class ValidatedAnalyticsEvent;
struct AnalyticsEventValue;

// (event, parameter name, value, postfix); an error raised stops the add.
using CustomValidationCallback =
    std::function<void(ValidatedAnalyticsEvent& evt, const std::string& eventParameter,
                       const AnalyticsEventValue& value, const std::string& postfix)>;

class AnalyticsValidationRules {
public:
    enum class SexTypeLimit : std::int32_t { Unknown = 0, Female = 1, Male = 2 };
    enum class DateTimePostfixTypeLimit : std::int32_t { Date = 0, DateTime = 1 };
    enum class StringPostfixTypeLimit : std::int32_t {
        String = 0,
        LongString = 1,
        Pd8 = 2,
        Pd16 = 3,
        Td8 = 4,
        Td16 = 5
    };
    enum class IntPostfixTypeLimit : std::int32_t { ui8 = 0, ui16 = 1, i8 = 2, i16 = 3 };
    enum class LongPostfixTypeLimit : std::int32_t { ui32 = 0, ui64 = 1, i32 = 2, i64 = 3 };
    enum class StringArrayPostfixTypeLimit : std::int32_t {
        arrpd8 = 0,
        arrpd16 = 1,
        arrtd8 = 2,
        arrtd16 = 3
    };

    // A value that is not a member raises KeyNotFoundError with the value's number as message.
    static std::string_view GetStringPostfixByEnum(StringPostfixTypeLimit kind);
    static std::string_view GetDatetimePostfixByEnum(DateTimePostfixTypeLimit kind);
    static std::string_view GetIntPostfixByEnum(IntPostfixTypeLimit kind);
    static std::string_view GetLongPostfixByEnum(LongPostfixTypeLimit kind);
    static std::string_view GetArrayIntPostfixByEnum(IntPostfixTypeLimit kind);
    static std::string_view GetArrayLongPostfixByEnum(LongPostfixTypeLimit kind);
    static std::string_view GetArrayStringPostfixByEnum(StringArrayPostfixTypeLimit kind);
    // The member's own name ("arrpd8"), for messages.
    static std::string_view StringArrayKindName(StringArrayPostfixTypeLimit kind);

    // Names only their dedicated setters may add ("sex", "env", "uid", "level", ...).
    static const std::set<std::string, std::less<>>& SpecialParameterNames();

    // Only 0-9 a-z A-Z; AnalyticsProjectNameValidationException otherwise.
    static void ValidateProjectName(std::string_view name);
    // Names the service computes itself ("geo_city", "hour", ...), in any letter case.
    static void ValidateEventParameterByReservedKeys(std::string_view eventType,
                                                     std::string_view eventParameter);
    // The reserved-name rule, then the special names.
    static void ValidateSpecialEventParameterKey(std::string_view eventType, std::string_view eventParameter);

    // AnalyticsEventValidationException outside the range.
    static void ValidateUI8TypeLimits(std::string_view eventType, std::string_view parameterName,
                                      std::int32_t value);
    static void ValidateUI16TypeLimits(std::string_view eventType, std::string_view parameterName,
                                       std::int32_t value);
    static void ValidateUI32TypeLimits(std::string_view eventType, std::string_view parameterName,
                                       std::int64_t value);
    static void ValidateI8TypeLimits(std::string_view eventType, std::string_view parameterName,
                                     std::int32_t value);
    static void ValidateI16TypeLimits(std::string_view eventType, std::string_view parameterName,
                                      std::int32_t value);
    static void ValidateI32TypeLimits(std::string_view eventType, std::string_view parameterName,
                                      std::int64_t value);

    // At most 500 (10000) UTF-8 bytes; AnalyticsEventValidationException otherwise.
    static void ValidateStringTypeLimitations(std::string_view eventType, std::string_view eventParameter,
                                              std::string_view value);
    static void ValidateLongStringTypeLimitations(std::string_view eventType, std::string_view eventParameter,
                                                  std::string_view value);

    // Runs the OnValidate subscribers in subscription order.
    static void ValidateWithCustomRules(ValidatedAnalyticsEvent& evt, const std::string& eventParameter,
                                        const AnalyticsEventValue& value, const std::string& postfix);

    // Custom checks run by every validated add. Subscribing and unsubscribing are safe from any
    // thread; a check runs on the thread that adds the parameter.
    class ValidationEvent {
    public:
        using SubscriptionId = std::uint64_t;
        SubscriptionId operator+=(CustomValidationCallback callback);
        void operator-=(SubscriptionId id);
        bool HasSubscribers() const;
        void Invoke(ValidatedAnalyticsEvent& evt, const std::string& eventParameter,
                    const AnalyticsEventValue& value, const std::string& postfix) const;

    private:
        struct Entry {
            SubscriptionId Id;
            CustomValidationCallback Callback;
        };
        using List = std::vector<Entry>;
        mutable std::mutex _mutex;
        // Replaced whole on every change, so a check runs on the list it started with.
        std::shared_ptr<const List> _subscribers = std::make_shared<const List>();
        SubscriptionId _lastId = 0;
        // Lets an add skip the lock while nobody subscribes.
        std::atomic<std::size_t> _count = 0;
    };
    static ValidationEvent OnValidate;
};

} // namespace korvane::tessel::analyticssystem
