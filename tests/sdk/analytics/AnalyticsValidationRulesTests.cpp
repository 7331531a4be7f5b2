/*
 * Pins down the rules that decide which parameter names, values and postfixes an analytics event
 * accepts. Most tests call the static rule functions directly and compare the exact exception
 * text, because the messages carry the event, the parameter and the offending value. Tables of
 * cases run the same check over several names, kinds or platforms. The last test instead
 * subscribes to the static OnValidate event and adds parameters to a real event, so it has to
 * remove its handlers before it ends.
 */
#include "sdk/analytics/AnalyticsValidationRules.h"

#include "AnalyticsTestSupport.h"

#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include <gtest/gtest.h>

using namespace korvane::tessel::analyticssystem;
using analyticstest::RaisedMessage;
using Rules = AnalyticsValidationRules;

namespace {

// Names are compared without regard to case, but the message repeats the name as the caller wrote
// it, here "Level".
TEST(AnalyticsValidationRulesTest, ReservedAndSpecialNamesAreRefusedInAnyCase) {
    EXPECT_EQ(
        RaisedMessage<AnalyticsWrongUseSpecialParameterNameException>(
            [] { Rules::ValidateSpecialEventParameterKey("level_up", "Level"); }),
        "Attempt to use a special event parameter Level for event level_up! This parameter must be added by "
        "special for this parameter function ");
    struct Case {
        const char* Name;
        const char* Ending;
    };
    // The ending depends on which parameter the reserved name is derived from: the date, the ip or
    // the registration date.
    for (const auto& c :
         std::vector<Case>{{"HOUR", "! This field authocalculated from date parameter"},
                           {"geo_City", "! This field authocalculated from ip"},
                           {"geo_country", "! This field authocalculated from ip"},
                           {"true_regdate", "! This field authocalculated from regdate parameter"},
                           {"RegAge", "! This field authocalculated from regdate parameter"}}) {
        const std::string expected = std::string("Attempt to use a reserved event parameter ") + c.Name +
                                     " for event start" + c.Ending;
        EXPECT_EQ(RaisedMessage<AnalyticsWrongUseReservedParameterNameException>(
                      [&] { Rules::ValidateSpecialEventParameterKey("start", c.Name); }),
                  expected);
        // Reserved names are refused by both functions with the same text; the first one refuses
        // the special names as well.
        EXPECT_EQ(RaisedMessage<AnalyticsWrongUseReservedParameterNameException>(
                      [&] { Rules::ValidateEventParameterByReservedKeys("start", c.Name); }),
                  expected);
    }
    // "level" is special but not reserved, so the narrower check lets it through.
    EXPECT_NO_THROW(Rules::ValidateEventParameterByReservedKeys("start", "level"));
    // The whole name has to match: "levels" merely begins with a special name and is accepted.
    EXPECT_NO_THROW(Rules::ValidateSpecialEventParameterKey("start", "levels"));
    EXPECT_EQ(Rules::SpecialParameterNames().size(), 19u);
}

// Both bounds are part of each range. Every kind is tried at its lowest and highest value, then
// one step beyond each, and the message must quote that outside value.
TEST(AnalyticsValidationRulesTest, NumericRangesAcceptTheirBoundsOnly) {
    using Check = std::function<void(std::int64_t)>;
    struct Case {
        const char* Kind;
        Check Validate;
        std::int64_t Low, High;
    };
    // The 8 and 16 bit checks take an int, and even their outside values, such as 65536, survive
    // the cast. The 32 bit checks take 64 bits, or a value like 4294967296 could not reach them.
    const std::vector<Case> cases{
        {"unsigned int 8",
         [](std::int64_t v) { Rules::ValidateUI8TypeLimits("e", "p", static_cast<int>(v)); }, 0, 255},
        {"unsigned int 16",
         [](std::int64_t v) { Rules::ValidateUI16TypeLimits("e", "p", static_cast<int>(v)); }, 0, 65535},
        {"unsigned int 32", [](std::int64_t v) { Rules::ValidateUI32TypeLimits("e", "p", v); }, 0,
         4294967295LL},
        {"int 8", [](std::int64_t v) { Rules::ValidateI8TypeLimits("e", "p", static_cast<int>(v)); }, -128,
         127},
        {"int 16", [](std::int64_t v) { Rules::ValidateI16TypeLimits("e", "p", static_cast<int>(v)); },
         -32768, 32767},
        {"int 32", [](std::int64_t v) { Rules::ValidateI32TypeLimits("e", "p", v); }, -2147483648LL,
         2147483647LL},
    };
    for (const auto& c : cases) {
        EXPECT_NO_THROW(c.Validate(c.Low)) << c.Kind;
        EXPECT_NO_THROW(c.Validate(c.High)) << c.Kind;
        // For the signed byte this tries -129 and 128.
        for (std::int64_t outside : {c.Low - 1, c.High + 1}) {
            EXPECT_EQ(RaisedMessage<AnalyticsEventValidationException>([&] { c.Validate(outside); }),
                      "Value " + std::to_string(outside) + " not " + c.Kind + ". Event:e parameter:p");
        }
    }
}

TEST(AnalyticsValidationRulesTest, TextLimitsCountUtf8Bytes) {
    EXPECT_NO_THROW(Rules::ValidateStringTypeLimitations("e", "p", std::string(500, 'a')));
    // Each added character is two bytes in UTF-8, so 250 of them make exactly 500 bytes and pass.
    // One more gives 502 bytes and fails, although 251 characters would be well within a limit
    // counted in characters.
    std::string twoByte;
    for (int i = 0; i < 250; ++i) {
        twoByte += "\xC3\xA9";
    }
    EXPECT_NO_THROW(Rules::ValidateStringTypeLimitations("e", "p", twoByte));
    twoByte += "\xC3\xA9";
    EXPECT_EQ(RaisedMessage<AnalyticsEventValidationException>(
                  [&] { Rules::ValidateStringTypeLimitations("e", "p", twoByte); }),
              "Value too long 502 bytes. Limit 500 bytes. EventType:e EventParameter:p Value:" + twoByte);
    // The limit that the message calls 10kb is 10000 bytes, not 10240: this length passes and
    // 10001 fails.
    EXPECT_NO_THROW(Rules::ValidateLongStringTypeLimitations("e", "p", std::string(10000, 'a')));
    // The value is quoted up to a bound, so a huge text does not travel whole into logs.
    EXPECT_EQ(RaisedMessage<AnalyticsEventValidationException>(
                  [&] { Rules::ValidateLongStringTypeLimitations("e", "p", std::string(10001, 'a')); }),
              "Value too long 10001 bytes. Limit 10kb. EventType:e EventParameter:p Value:" +
                  std::string(4096, 'a') + "... (cut; 10001 characters in all)");
}

// A postfix is looked up by kind, and the array form puts "arr" between the slash and the element
// kind, so ui16 gives /arrui16.
TEST(AnalyticsValidationRulesTest, PostfixesByKindAndUnknownKinds) {
    EXPECT_EQ(Rules::GetStringPostfixByEnum(Rules::StringPostfixTypeLimit::Td16), "/td16");
    EXPECT_EQ(Rules::GetDatetimePostfixByEnum(Rules::DateTimePostfixTypeLimit::DateTime), "/datetime");
    EXPECT_EQ(Rules::GetIntPostfixByEnum(Rules::IntPostfixTypeLimit::i8), "/i8");
    EXPECT_EQ(Rules::GetArrayIntPostfixByEnum(Rules::IntPostfixTypeLimit::ui16), "/arrui16");
    EXPECT_EQ(Rules::GetLongPostfixByEnum(Rules::LongPostfixTypeLimit::ui64), "/ui64");
    EXPECT_EQ(Rules::GetArrayLongPostfixByEnum(Rules::LongPostfixTypeLimit::i32), "/arri32");
    EXPECT_EQ(Rules::GetArrayStringPostfixByEnum(Rules::StringArrayPostfixTypeLimit::arrtd8), "/arrtd8");
    // A value outside the enumeration is refused by the lookup, and the message is simply its
    // number.
    EXPECT_EQ(RaisedMessage<vanta::KeyNotFoundError>(
                  [] { Rules::GetStringPostfixByEnum(static_cast<Rules::StringPostfixTypeLimit>(6)); }),
              "6");
    EXPECT_THROW(Rules::GetIntPostfixByEnum(static_cast<Rules::IntPostfixTypeLimit>(-1)),
                 vanta::KeyNotFoundError);
    EXPECT_EQ(AnalyticsConstants::MoneyPostfix(AnalyticsConstants::MoneyPrecisions::CountSymbolsAfterDot_3),
              "/m3");
}

TEST(AnalyticsValidationRulesTest, ProjectNamesAreAsciiLettersAndDigits) {
    // The empty name passes, since it contains no unsupported character; a caller that needs a
    // name must check for that itself.
    for (const char* good : {"Daxcarvella", "", "abc123XYZ"}) {
        EXPECT_NO_THROW(Rules::ValidateProjectName(good)) << good;
    }
    // One example for each way to fail: a space, a letter outside ASCII, a hyphen and an
    // underscore.
    for (const char* bad : {"Dax carvella", "caf\xC3\xA9", "a-b", "a_b"}) {
        EXPECT_EQ(
            RaisedMessage<AnalyticsProjectNameValidationException>([&] { Rules::ValidateProjectName(bad); }),
            "Project name has unsupported char!!! Supported only 0-9 a-z A-Z")
            << bad;
    }
}

TEST(AnalyticsValidationRulesTest, EnvironmentsByPlatform) {
    struct Case {
        const char* Platform;
        const char* Environment;
    };
    // Several platforms share an environment, and "Linux" shows the answer "Unknown".
    for (const auto& c : std::vector<Case>{{"macOS", "Desktop"},
                                           {"WindowsEditor", "Desktop"},
                                           {"iOS", "IOS"},
                                           {"Android", "Android"},
                                           {"WebBrowser", "Canvas"},
                                           {"Linux", "Unknown"}}) {
        EXPECT_EQ(AnalyticsConstants::GetEnvironmentByRuntimePlatform(c.Platform), c.Environment)
            << c.Platform;
    }
}

// Handlers run in the order they were added, and one that throws stops the parameter from being
// stored.
TEST(AnalyticsValidationRulesTest, CustomChecksRunInOrderAndCanStopAnAdd) {
    std::vector<std::string> seen;
    // OnValidate is static, so a handler left behind would run for later events too and write to a
    // vector that no longer exists.
    auto first = Rules::OnValidate += [&](ValidatedAnalyticsEvent& evt, const std::string& key,
                                          const AnalyticsEventValue& value, const std::string& postfix) {
        seen.push_back(evt.EventType() + " " + key + "=" + value.ToString() + postfix);
    };
    auto second = Rules::OnValidate += [&](ValidatedAnalyticsEvent&, const std::string& key,
                                           const AnalyticsEventValue&, const std::string&) {
        seen.push_back("second");
        // By the time this throws, the first handler has already noted the key, so "bad" appears
        // in the record although the event never holds it.
        if (key == "bad") {
            throw AnalyticsEventValidationException("no bad keys");
        }
    };
    ValidatedAnalyticsEvent evt("start");
    evt.AddIntParameter("good", 5, Rules::IntPostfixTypeLimit::ui8);
    EXPECT_THROW(evt.AddIntParameter("bad", 5, Rules::IntPostfixTypeLimit::ui8),
                 AnalyticsEventValidationException);
    Rules::OnValidate -= first;
    Rules::OnValidate -= second;
    // Added after both handlers are gone, so it must leave no trace in the record.
    evt.AddIntParameter("after", 1, Rules::IntPostfixTypeLimit::ui8);

    // Two adds with two handlers give four entries, and the first handler sees the value with its
    // postfix already chosen.
    EXPECT_EQ(seen, (std::vector<std::string>{"start good=5/ui8", "second", "start bad=5/ui8", "second"}));
    EXPECT_TRUE(evt.EventParameters().ContainsKey("good"));
    EXPECT_FALSE(evt.EventParameters().ContainsKey("bad"));
    // Confirms that nothing stays subscribed for the tests that follow.
    EXPECT_FALSE(Rules::OnValidate.HasSubscribers());
}

} // namespace
