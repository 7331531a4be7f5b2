#pragma once
// Text helpers. The invariant culture compares ordinally here; ignoring case folds ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic letters. A null C string counts as missing.
#include <string>
#include <string_view>

namespace korvane::tessel::utils {

enum class StringComparison { Ordinal, OrdinalIgnoreCase, InvariantCulture, InvariantCultureIgnoreCase };

class StringExtensions {
public:
    // `str` without `prefix` (once) when it starts with it under `comparison`; otherwise `str`.
    static std::string TrimStart(std::string_view str, std::string_view prefix,
                                 StringComparison comparison = StringComparison::InvariantCulture);
    static std::string TrimEnd(std::string_view str, std::string_view suffix,
                               StringComparison comparison = StringComparison::InvariantCulture);

    static bool IsNotEmpty(std::string_view str) { return !str.empty(); }
    static bool IsNotEmpty(const char* str) { return str != nullptr && *str != '\0'; }
    // Missing, empty, or only white-space characters.
    static bool IsBlank(std::string_view str);
    static bool IsBlank(const char* str) { return str == nullptr || IsBlank(std::string_view(str)); }
    static bool IsNotBlank(std::string_view str) { return !IsBlank(str); }
    static bool IsNotBlank(const char* str) { return !IsBlank(str); }

    static bool ContainsIgnoreCase(std::string_view a, std::string_view b);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    // playerCoinsCount gives "Player Coins Count".
    static std::string SplitCamelCase(std::string_view s);

    // The text with leading and trailing white-space removed.
    static std::string Trim(std::string_view s);
    static bool IsWhiteSpace(char32_t c);
    static char32_t ToUpper(char32_t c);
};

} // namespace korvane::tessel::utils
