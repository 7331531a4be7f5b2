#pragma once
// An event whose setters and adders check every value against the validation rules before
// storing it. The first failing check raises and stores nothing; earlier parameters stay.
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "sdk/analytics/AnalyticsConstants.h"
#include "sdk/analytics/AnalyticsValidationRules.h"
#include "sdk/analytics/BaseAnalyticsEvent.h"
#include "sdk/analytics/Decimal.h"
#include "sdk/analytics/IpAddress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::tessel::analyticssystem {

class ValidatedAnalyticsEvent : public BaseAnalyticsEvent {
public:
    using Rules = AnalyticsValidationRules;

    explicit ValidatedAnalyticsEvent(std::string type) : BaseAnalyticsEvent(std::move(type)) {}

    // SetProject, SetBuildVersion, SetEnvironment, in this order.
    void SetRequiredParamerters(const std::string& project, const std::string& environment,
                                const std::string& buildVersion) override;

    // The special parameters, each under its own key; all but the event date may be set once.
    virtual void SetUid(const std::string& uid);
    virtual void SetEmail(const std::string& email);
    virtual void SetAge(std::int32_t age);
    virtual void SetSubEnvironment(const std::string& subEnvironment);
    virtual void SetSex(Rules::SexTypeLimit sex);
    virtual void SetSolvency(std::int32_t solvency);
    virtual void SetLevel(std::int64_t level);
    virtual void SetPartner(const std::string& partner);
    virtual void SetRegDate(const vanta::DateTime& regDate);
    virtual void SetEventDate(const vanta::DateTime& date, bool canOverride = false);
    virtual void SetIp(const IpAddress& ip);
    virtual void SetSoftCurrency(std::int64_t amount);
    virtual void SetHardCurrency(std::int64_t amount);

    // Free-named parameters: the key must be neither reserved nor special.
    virtual void AddDateParameter(const std::string& key, const vanta::DateTime& value,
                                  Rules::DateTimePostfixTypeLimit kind, bool canOverride = false);
    virtual void AddIpParameter(const std::string& key, const IpAddress& value, bool canOverride = false);
    virtual void AddStringParameter(const std::string& key, const std::string& value,
                                    Rules::StringPostfixTypeLimit kind, bool canOverride = false);
    virtual void AddIntParameter(const std::string& key, std::int32_t value, Rules::IntPostfixTypeLimit kind,
                                 bool canOverride = false);
    virtual void AddLongParameter(const std::string& key, std::int64_t value,
                                  Rules::LongPostfixTypeLimit kind, bool canOverride = false);
    // Stored as text with exactly precision.value digits after ".", rounded half away from zero.
    virtual void AddMoneyParameter(const std::string& key, const Decimal& amount,
                                   const AnalyticsConstants::MoneyPrecisions& precision,
                                   bool canOverride = false);
    virtual void AddBoolParameter(const std::string& key, bool value, bool canOverride = false);
    virtual void AddIntArray(const std::string& key, std::vector<std::int32_t> value,
                             Rules::IntPostfixTypeLimit elementPostfixType, bool canOverride = false);
    virtual void AddLongArray(const std::string& key, std::vector<std::int64_t> value,
                              Rules::LongPostfixTypeLimit elementPostfixType, bool canOverride = false);
    // At most ten elements of at most 500 bytes each.
    virtual void AddStringArray(const std::string& key, std::vector<std::string> value,
                                Rules::StringArrayPostfixTypeLimit postfix, bool canOverride = false);

    // As SetEnvironment; may be repeated, the last value keeps the first one's place.
    void SetZeloEnvironment(const std::string& environment);
    void SetSite(const std::string& site);
    void SetVisits(std::int32_t visits);
    // Whole seconds, the fraction dropped, a negative duration as 0, with "/ui64".
    void AddTimeSpan(const std::string& name, const vanta::TimeSpan& duration, bool canOverride = false);

protected:
    std::string ClassName() const override { return "ValidatedAnalyticsEvent"; }

private:
    void SetProject(const std::string& project);
    void SetBuildVersion(const std::string& buildVersion);
    void SetEnvironment(const std::string& environment);
    // The custom checks, then the raw add.
    void AddEventParameterCommon(const std::string& key, AnalyticsEventValue value, std::string_view postfix,
                                 bool canOverride);
};

} // namespace korvane::tessel::analyticssystem
