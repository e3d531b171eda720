/*
 * Converts numbers held as text through C-locale parsing and locale-free std::to_chars formatting.
 * Integer parses go through one helper that clamps to the 32-bit range, whatever the platform's
 * long holds. ParseWholeInteger checks the text's shape itself before handing it to ParseInteger.
 * FormatFixed pads its digits with PadLeft.
 */
#include "survey/numbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "platform/c_locale.h"

namespace vosk {
namespace {

// For example, a parsed 3000000000 returns 2147483647, so results match a 32-bit long on every
// platform.
long Clamp32(long long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<long>(v);
}

long ParseWithBase(std::string_view text, int base) {
    std::string copy(text);  // strtoll needs the terminating NUL
    // The base goes straight to the conversion; base 0 is what lets ParseIntegerAnyBase read a 0x
    // or leading 0 prefix.
    return Clamp32(CLocaleStrtoll(copy.c_str(), base));
}

std::string ToChars(double value, std::chars_format format, int precision) {
    char buffer[400];  // "%.2f" of DBL_MAX needs 312
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    // to_chars writes no terminator, so the string takes exactly the bytes up to r.ptr.
    return std::string(buffer, r.ptr);
}

}  // namespace

long ParseInteger(std::string_view text) { return ParseWithBase(text, 10); }

long ParseIntegerAnyBase(std::string_view text) { return ParseWithBase(text, 0); }

double ParseDecimal(std::string_view text) {
    std::string copy(text);
    return CLocaleStrtod(copy.c_str());
}

std::string FormatInteger(long value) { return std::to_string(value); }

std::string FormatFixed(double value, int decimals, int width) {
    // A negative width counts as 0, meaning no padding; FormatFixed(3.14159, 2, 6) gives "  3.14".
    return PadLeft(ToChars(value, std::chars_format::fixed, decimals), static_cast<size_t>(width < 0 ? 0 : width));
}

std::string PadLeft(std::string_view text, size_t width) {
    std::string out;
    // Text already as long as the width, or longer, is returned whole and never cut.
    if (text.size() < width) out.assign(width - text.size(), ' ');
    out += text;
    return out;
}

std::string FormatG(double value) {
    // %g with the default precision; to_chars keeps the C rules for the
    // exponent form ("1e-05").
    return ToChars(value, std::chars_format::general, 6);
}

bool ParseWholeInteger(std::string_view text, long& value) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    // Only the trimmed text, less at most one sign, is checked: " -12\t" passes, while "1.5", "+"
    // and "" fail with value left unchanged.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The sign is kept in what is parsed, and a value too large clamps to the 32-bit limits.
    value = ParseInteger(text);
    return true;
}

double Median(std::vector<double> values) {
    // The vector is taken by value, so sorting leaves the caller's order alone.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Four values {3,1,4,2} sort to {1,2,3,4} and give (2+3)/2 = 2.5; three values {5,1,3} give
    // the middle one, 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace vosk
