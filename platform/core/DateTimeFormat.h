#pragma once
// Custom date-time patterns over DateTime, invariant culture, and the matching exact parser.
// Specifiers: yyyy yy MM M dd d HH H hh h mm m ss s f..fffffff tt; F..FFFFFFF (fraction
// without trailing zeros, and without the "." before it when it is zero); K (the kind: "Z" for
// UTC, the local offset "+03:00" for local, nothing for unspecified); 'quoted' and "quoted"
// literals; \c escapes one character; anything else is written (and must be read) as is.
#include "DateTime.h"

#include <string>
#include <string_view>

namespace vanta {

// The general date-time form of log lines.
inline constexpr std::string_view GeneralDateTimePattern = "MM/dd/yyyy HH:mm:ss";

// The ISO 8601 round-trip form of JSON documents: "2021-03-04T18:05:09.1234567+03:00".
inline constexpr std::string_view RoundTripDateTimePattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK";

std::string FormatDateTime(const DateTime& value, std::string_view pattern);

// Reads `text` written in `pattern` (numbers may have fewer digits than their specifier for
// M, d, H, h, m, s). The result has `kind`, except that a "Z" read by K gives a UTC time and an
// offset gives the same moment as local time. Throws FormatError naming the text when it does
// not match or names an impossible date.
DateTime ParseDateTimeExact(std::string_view text, std::string_view pattern,
                            DateTimeKind kind = DateTimeKind::Unspecified);

} // namespace vanta
