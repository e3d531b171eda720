#pragma once
// The test date of a data sheet as the delivery writes it: heading fields
// 7, 8 and 9 (year, month, day) with the era prefix of field 6 in front of
// the year, as the sheet prints it. The heading dialog has no field for the
// era, so users type it into the year.

#include <optional>
#include <string>

#include "survey/survey_data.h"

namespace vosk {

// The year of the test date: 令和 (R) n is 2018 + n, 平成 (H) n 1988 + n,
// 昭和 (S) n 1925 + n (元 for 1, within each era's years), the era in field
// 6 or typed in front of the year ("令和6", "R6"; its name or its letter,
// half- or full-width); a four-digit year is taken as it is, and so is a
// two-digit year after the century ("20" "23"). Nothing for a year without
// its era ("6"), or with two different ones.
std::optional<long> TestDateYear(const HeadingFields& heading);

// "YYYY-MM-DD" of that year, month and day; nothing when no real date can
// be formed.
std::optional<std::string> DeliveryDate(const HeadingFields& heading);

// The days of `month` (1 to 12) of `year` in the Gregorian calendar.
long DaysIn(long year, long month);

}  // namespace vosk
