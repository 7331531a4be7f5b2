/*
 * Checks how analytics events are filled, listed and refused, for the events that validate their
 * values, the error event and the raw event that takes any parameter. Most tests fill an event
 * through its setters and compare the whole parameter list through Listing, so order, value text
 * and postfix are checked in one step. Refusals are checked by exception type or by exact message,
 * with a later look at the list or its size where it matters that nothing was stored. The error
 * event test also listens to the static console log event and unsubscribes before its local
 * handler state goes away.
 */
#include "sdk/analytics/ErrorAnalyticsEvent.h"
#include "sdk/analytics/RawAnalitycsEvent.h"
#include "sdk/analytics/ValidatedAnalyticsEvent.h"

#include "AnalyticsTestSupport.h"

#include "platform/core/ConsoleLog.h"
#include "sdk/analytics/AnalyticsExceptions.h"
#include "sdk/utils/DateTimeExtensions.h"
#include "sdk/utils/ErrorDetails.h"

#include <gtest/gtest.h>

using namespace korvane::tessel;
using namespace korvane::tessel::analyticssystem;
using analyticstest::RaisedMessage;
using Rules = AnalyticsValidationRules;
using Precision = AnalyticsConstants::MoneyPrecisions;

namespace {

// "key=value:postfix" for every parameter, in order.
std::vector<std::string> Listing(const IAnalyticsEvent& evt) {
    // A parameter's own ToString gives the value, a colon and the postfix, so a parameter without
    // a postfix ends in a bare colon: key "v" with value 2 is listed as "v=2:".
    std::vector<std::string> lines;
    for (const auto& parameter : evt.EventParameters()) {
        lines.push_back(parameter.Key + "=" + parameter.ToString());
    }
    return lines;
}

TEST(AnalyticsEventTest, AnEventStartsWithItsTypeAndTheProtocolVersion) {
    ValidatedAnalyticsEvent evt("level_up");
    EXPECT_EQ(Listing(evt), (std::vector<std::string>{"type=level_up:", "v=2:"}));
    EXPECT_EQ(ValidatedAnalyticsEvent("start").ToString(), "ValidatedAnalyticsEvent type:start:;v:2:;");
    // Written as a try block because the text is compared through ParamName(), which RaisedMessage
    // does not expose; ADD_FAILURE covers the case where the constructor accepts the empty type.
    try {
        ValidatedAnalyticsEvent empty("");
        ADD_FAILURE();
    } catch (const vanta::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "type can not be null or emprty!");
    }
}

TEST(AnalyticsEventTest, RequiredParametersGoOnceAndTheEnvironmentMayBeReplacedInPlace) {
    ValidatedAnalyticsEvent evt("start");
    evt.SetRequiredParamerters("Daxcarvella", "Android", "1.4");
    // The environment is the one required parameter replaced here after it was set: "Android"
    // becomes "IOS" while the entry keeps its last position and its /pd32 postfix.
    evt.SetZeloEnvironment("IOS");
    EXPECT_EQ(Listing(evt), (std::vector<std::string>{"type=start:", "v=2:", "project=Daxcarvella:",
                                                      "version=1.4:/pd16", "env=IOS:/pd32"}));
    // The second call stops at "project", the first parameter it adds, so the message names that
    // key and quotes the value already given.
    EXPECT_EQ(RaisedMessage<AnalyticsEventParameterAlreadyExistsException>(
                  [&] { evt.SetRequiredParamerters("Daxcarvella", "Android", "1.4"); }),
              "Event already has parameter Key:project and value: Daxcarvella:");
    EXPECT_THROW(ValidatedAnalyticsEvent("start").SetRequiredParamerters("bad name", "Android", "1"),
                 AnalyticsProjectNameValidationException);
}

TEST(AnalyticsEventTest, SettersCheckTheirValues) {
    ValidatedAnalyticsEvent evt("level_up");
    // Each refused value lies just outside its range where the range has an edge: 256 is one past
    // an unsigned byte, 128 one past the solvency limit, and 4294967296 is 2 to the power 32.
    EXPECT_EQ(RaisedMessage<AnalyticsEventValidationException>([&] { evt.SetAge(256); }),
              "Value 256 not unsigned int 8. Event:level_up parameter:age");
    EXPECT_EQ(RaisedMessage<AnalyticsEventValidationException>(
                  [&] { evt.SetSex(static_cast<Rules::SexTypeLimit>(3)); }),
              "Sex has invalid value 3");
    EXPECT_THROW(evt.SetVisits(-1), AnalyticsEventValidationException);
    EXPECT_THROW(evt.SetSolvency(128), AnalyticsEventValidationException);
    EXPECT_THROW(evt.SetLevel(4294967296LL), AnalyticsEventValidationException);
    EXPECT_THROW(evt.SetUid(std::string(501, 'u')), AnalyticsEventValidationException);
    // The two entries left are "type" and "v", so a setter has to validate before it stores.
    EXPECT_EQ(Listing(evt).size(), 2u) << "a refused value stores nothing";

    evt.SetAge(255);
    evt.SetSex(Rules::SexTypeLimit::Male);
    evt.SetLevel(4294967295LL);
    evt.SetVisits(3);
    evt.SetSoftCurrency(-5);
    evt.SetRegDate(utils::DateTimeExtensions::FromUnixTimestamp(1700000000));
    evt.SetEventDate(utils::DateTimeExtensions::FromUnixTimestamp(1700000001));
    // The second argument allows replacement: the date moves from 1700000001 to 1700000002 in the
    // same position. Without it a repeated date is refused, as the last check of this test shows.
    evt.SetEventDate(utils::DateTimeExtensions::FromUnixTimestamp(1700000002), true);
    // The address is listed in its shortest form, not as typed: leading zeros go and the zero
    // groups collapse to "::".
    evt.SetIp(IpAddress::Parse("2001:0db8:0000::0001"));
    EXPECT_EQ(Listing(evt),
              (std::vector<std::string>{"type=level_up:", "v=2:", "age=255:", "sex=2:", "level=4294967295:",
                                        "visits=3:", "currency_soft=-5:/i64",
                                        "regdate=1700000000:", "date=1700000002:", "ip=2001:db8::1:"}));
    // The value 1 is valid for an age, so the exception can only come from the parameter being
    // there already.
    EXPECT_THROW(evt.SetAge(1), AnalyticsEventParameterAlreadyExistsException);
    EXPECT_THROW(evt.SetEventDate(utils::DateTimeExtensions::FromUnixTimestamp(1)),
                 AnalyticsEventParameterAlreadyExistsException);
}

TEST(AnalyticsEventTest, FreeNamedParametersGetTheirKindsPostfixAndTextForm) {
    ValidatedAnalyticsEvent evt("shop");
    evt.AddBoolParameter("x", true);
    evt.AddMoneyParameter("price", Decimal::Parse("12.5"), Precision::CountSymbolsAfterDot_2);
    // Money is brought to the chosen number of decimals: 12.5 is padded to 12.50, and the tie
    // 0.125 goes up to 0.13, where rounding half to even would give 0.12.
    evt.AddMoneyParameter("exact", Decimal::Parse("0.125"), Precision::CountSymbolsAfterDot_2);
    // Time spans are kept as whole unsigned seconds: 90.9 drops its fraction instead of rounding
    // to 91, and the span of -5 seconds becomes 0.
    evt.AddTimeSpan("played", vanta::TimeSpan::FromSeconds(90.9));
    evt.AddTimeSpan("negative", vanta::TimeSpan::FromSeconds(-5));
    evt.AddStringParameter("skin", "gold", Rules::StringPostfixTypeLimit::Pd8);
    evt.AddLongParameter("big", -9000000000LL, Rules::LongPostfixTypeLimit::i64);
    evt.AddDateParameter("when", utils::DateTimeExtensions::FromUnixTimestamp(60),
                         Rules::DateTimePostfixTypeLimit::Date);
    evt.AddIpParameter("from", IpAddress::Parse("192.0.2.1"));
    evt.AddIpParameter("from", IpAddress::Parse("192.0.2.7"), true);
    // Arrays are listed in brackets with commas and no spaces, and the element kind's postfix
    // gains "arr", so ui8 turns into /arrui8.
    evt.AddIntArray("slots", {1, 255}, Rules::IntPostfixTypeLimit::ui8);
    evt.AddLongArray("ids", {-1, 5000000000LL}, Rules::LongPostfixTypeLimit::i64);
    evt.AddStringArray("tags", {"a", "b"}, Rules::StringArrayPostfixTypeLimit::arrpd16);
    EXPECT_EQ(Listing(evt), (std::vector<std::string>{"type=shop:", "v=2:", "x=1:/b", "price=12.50:/m2",
                                                      "exact=0.13:/m2", "played=90:/ui64", "negative=0:/ui64",
                                                      "skin=gold:/pd8", "big=-9000000000:/i64", "when=60:/d",
                                                      "from=192.0.2.7:/ip", "slots=[1,255]:/arrui8",
                                                      "ids=[-1,5000000000]:/arri64", "tags=[a,b]:/arrpd16"}));
}

// Several calls break two rules at once, and the exception type shows which check ran first.
// "hour" with 1000 is both a reserved name and out of range, and the name wins; "n" with 1000 is
// both out of range and already present, and the range wins.
TEST(AnalyticsEventTest, FreeNamedChecksRunNameFirstThenValueThenExistence) {
    ValidatedAnalyticsEvent evt("shop");
    evt.AddIntParameter("n", 1, Rules::IntPostfixTypeLimit::ui8);
    EXPECT_THROW(evt.AddIntParameter("level", 1, Rules::IntPostfixTypeLimit::ui8),
                 AnalyticsWrongUseSpecialParameterNameException);
    EXPECT_THROW(evt.AddIntParameter("hour", 1000, Rules::IntPostfixTypeLimit::ui8),
                 AnalyticsWrongUseReservedParameterNameException);
    EXPECT_THROW(evt.AddIntParameter("n", 1000, Rules::IntPostfixTypeLimit::ui8),
                 AnalyticsEventValidationException);
    EXPECT_THROW(evt.AddIntParameter("n", 2, Rules::IntPostfixTypeLimit::ui8),
                 AnalyticsEventParameterAlreadyExistsException);
    // One bad element refuses the whole array: 1 fits ui16, -1 does not.
    EXPECT_THROW(evt.AddIntArray("arr", {1, -1}, Rules::IntPostfixTypeLimit::ui16),
                 AnalyticsEventValidationException);
    EXPECT_THROW(evt.AddLongArray("arr", {4294967296LL}, Rules::LongPostfixTypeLimit::ui32),
                 AnalyticsEventValidationException);
    // No string kind has the value 9, so the postfix lookup fails with its own error and not with
    // a validation exception.
    EXPECT_THROW(evt.AddStringParameter("s", "x", static_cast<Rules::StringPostfixTypeLimit>(9)),
                 vanta::KeyNotFoundError);
    EXPECT_NO_THROW(
        evt.AddStringParameter("long", std::string(10000, 'x'), Rules::StringPostfixTypeLimit::LongString));
    EXPECT_THROW(
        evt.AddStringParameter("short", std::string(501, 'x'), Rules::StringPostfixTypeLimit::String),
        AnalyticsEventValidationException);
    EXPECT_EQ(evt.EventParameters().at("n").ToString(), "1:/ui8");
    // Four entries are "type", "v", "n" and "long"; none of the refused calls left anything
    // behind.
    EXPECT_EQ(evt.EventParameters().size(), 4u);
}

TEST(AnalyticsEventTest, StringArraysHoldAtMostTenElementsOfFiveHundredBytes) {
    ValidatedAnalyticsEvent evt("e");
    EXPECT_EQ(
        RaisedMessage<AnalyticsEventValidationException>([&] {
            evt.AddStringArray("k", std::vector<std::string>(11, "a"),
                               Rules::StringArrayPostfixTypeLimit::arrpd8);
        }),
        "String array elements count is 11, but maximum 10. EventType:e EventParameter:k postfix:arrpd8");
    // Ten elements of 500 bytes make 5000 bytes together and still pass, so the byte limit applies
    // to each element and not to the array as a whole.
    EXPECT_NO_THROW(evt.AddStringArray("k", std::vector<std::string>(10, std::string(500, 'a')),
                                       Rules::StringArrayPostfixTypeLimit::arrtd16));
    EXPECT_THROW(
        evt.AddStringArray("j", {std::string(501, 'a')}, Rules::StringArrayPostfixTypeLimit::arrtd16),
        AnalyticsEventValidationException);
}

// An error that carries its own stack trace text, which a plain std::runtime_error has no way to
// offer.
class TracedError : public std::runtime_error, public utils::IStackTraceCarrier {
public:
    TracedError(std::string trace) : std::runtime_error("boom"), _trace(std::move(trace)) {}
    const std::string& StackTrace() const override { return _trace; }

private:
    std::string _trace;
};

TEST(AnalyticsEventTest, AnErrorEventDescribesTheErrorAndItsStackHead) {
    ErrorAnalyticsEvent traced;
    // Only the first two lines of the trace are kept, joined without the line break, and the 600
    // characters of description are cut to 500 instead of being refused.
    traced.SetException(TracedError("at A()\nat B()\nat C()")).SetDescription(std::string(600, 'd'));
    EXPECT_EQ(traced.EventType(), "errors");
    EXPECT_EQ(Listing(traced), (std::vector<std::string>{"type=errors:", "v=2:", "subenv=TracedError:",
                                                         "stack_head=at A()at B():/pd32",
                                                         "descr=" + std::string(500, 'd') + ":/longs"}));

    std::vector<std::string> errors;
    // The handler captures the local vector by reference, so it has to be removed before the
    // vector is destroyed.
    auto subscription = vanta::ConsoleLog::LogMessageReceived() +=
        [&](const std::string& message, const vanta::StackTrace&, vanta::LogType type) {
            if (type == vanta::LogType::Error) {
                errors.push_back(message);
            }
        };
    ErrorAnalyticsEvent untraced;
    // This error has no trace to read: the stack head is stored empty, one error goes to the log,
    // and the event is still completed.
    untraced.SetException(std::runtime_error("bad")).SetDescription("ten chars!");
    vanta::ConsoleLog::LogMessageReceived() -= subscription;
    EXPECT_EQ(Listing(untraced), (std::vector<std::string>{"type=errors:", "v=2:", "subenv=runtime_error:",
                                                           "stack_head=:/pd32", "descr=ten chars!:/longs"}));
    EXPECT_EQ(errors, std::vector<std::string>{"exception.StackTrace is null!"});
}

// Nothing a validated event would refuse is refused here: "level" is a special name and
// "/whatever" is not a known postfix. Replacing "type" changes its value but not its place at the
// front. Only the rule against silent duplicates remains.
TEST(AnalyticsEventTest, ARawEventTakesAnyParameter) {
    RawAnalitycsEvent evt("Resend");
    evt.AddEventParameter("level", "7", "/whatever", false);
    evt.AddEventParameter("type", "session_start", "", true);
    evt.SetRequiredParamerters("p", "Android", "1.0");
    EXPECT_EQ(Listing(evt),
              (std::vector<std::string>{"type=session_start:", "v=2:", "level=7:/whatever",
                                        "project=p:", "version=1.0:/pd16", "env=Android:/pd32"}));
    EXPECT_THROW(evt.AddEventParameter("level", "8", "", false),
                 AnalyticsEventParameterAlreadyExistsException);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(evt.ToString().rfind("RawAnalitycsEvent type:session_start:;", 0), 0u);
}

} // namespace
