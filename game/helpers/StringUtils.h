#pragma once
// Number, currency and countdown texts shown to the player, in the invariant culture.
#include <array>
#include <string>

class StringUtils {
public:
    // A no-break space (U+00A0): separates digit groups of currency text with a decimal part.
    static const std::string CurrencySpace;
    // The same character, as a new string on every call.
    static std::string DefaultDigitDelimiter();
    // The group separator of whole-number text ("1 234 567").
    static constexpr const char* NumberGroupSeparator = " ";
    static constexpr std::array<const char*, 5> LEVELS_SIGNS{"", "K", "M", "B", "T"};
    static constexpr int LEVELS_SIGNS_COUNT = static_cast<int>(LEVELS_SIGNS.size());

    // A coin amount: "1234567" gives "1 234 567"; text with a decimal part keeps it and groups
    // the digits before it with CurrencySpace. Throws FormatError when the text is not a number.
    static std::string CurrencyFormat(const std::string& input);
    // Minutes and seconds ("1:30"), with hours in front from an hour on ("1:1:40").
    static std::string DateFormatHoursMinutesSecundes(int seconds);
    // `value` in at most `resultLength` characters: short enough values as they are (digit
    // groups when `splitDecades`), longer ones in thousands with a K, M, B or T suffix.
    static std::string NumberFormat(double value, int resultLength, int maxDigitsAfterDot, bool dotConsider,
                                    bool letterConsider, bool splitDecades);
    // "1.5K", "12M": below 1000 the grouped whole number.
    static std::string ShortNumberFormat(double value, int afrerDot);
    // The whole number with digit groups.
    static std::string LongToStringFormat(double value);
    // Two digits for 0 to 9 ("07"), else the plain number.
    static std::string TimeFormat(int value);
};
