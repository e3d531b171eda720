#include "site/test_date.h"

#include <string_view>

#include "platform/cp932.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// `text` with its full-width digits (０ to ９) as half-width ones, read
// character by character so that no trail byte is taken for a digit.
std::string HalfWidthDigits(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t len = Cp932CharLength(text, i);
        const unsigned char trail = len == 2 ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (len == 2 && static_cast<unsigned char>(text[i]) == 0x82 && trail >= 0x4F && trail <= 0x58)
            out += static_cast<char>('0' + (trail - 0x4F));
        else
            out += text.substr(i, len);
        i += len;
    }
    return out;
}

struct Era {
    const char* name;       // UTF-8
    const char* letter;     // half-width, upper case
    const char* wide;       // full-width, UTF-8
    const char* wideLower;  // full-width, UTF-8
    int base;               // year 1 is base + 1
    int lastYear;           // 0: open
};
constexpr Era kEras[] = {
    {"令和", "R", "Ｒ", "ｒ", 2018, 0},
    {"平成", "H", "Ｈ", "ｈ", 1988, 31},
    {"昭和", "S", "Ｓ", "ｓ", 1925, 64},
};

// The era whose name or letter (half- or full-width, either case) `text`
// starts with; `text` then holds what follows it. Null for none.
const Era* TakeEra(std::string_view& text) {
    for (const Era& e : kEras) {
        const std::string lower(1, static_cast<char>(e.letter[0] - 'A' + 'a'));
        for (const std::string& form :
             {Cp932Literal(e.name), std::string(e.letter), lower, Cp932Literal(e.wide), Cp932Literal(e.wideLower)})
            if (text.starts_with(form)) {
                text.remove_prefix(form.size());
                return &e;
            }
    }
    return nullptr;
}

// The era that `prefix` names, all of it; null for none.
const Era* EraNamed(std::string_view prefix) {
    const Era* era = TakeEra(prefix);
    return era && prefix.empty() ? era : nullptr;
}

// Year `text` (元 for 1) of `era`, within its years.
std::optional<long> EraYear(const Era& era, std::string_view text) {
    long n = 0;
    if (text == Cp932Literal("元")) n = 1;
    else if (!AllDigits(text) || text.size() > 2) return {};
    else ParseWholeInteger(text, n);
    if (n < 1 || (era.lastYear && n > era.lastYear)) return {};
    return era.base + n;
}

std::string TwoDigits(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::optional<long> TestDateYear(const HeadingFields& heading) {
    const std::string_view prefix = TrimCp932Blanks(heading[heading::kDatePrefix]);
    const std::string year = HalfWidthDigits(TrimCp932Blanks(heading[heading::kYear]));
    long value = 0;
    if (AllDigits(year) && year.size() == 4) {
        ParseWholeInteger(year, value);
        return value;
    }
    if (AllDigits(prefix) && prefix.size() == 2 && AllDigits(year) && year.size() == 2) {
        ParseWholeInteger(std::string(prefix) + year, value);
        return value;
    }
    // The era typed into the year ("令和6", "R6"), where heading 6 names no
    // other: the same era twice is no fault.
    std::string_view rest = year;
    if (const Era* era = TakeEra(rest)) {
        if (!prefix.empty() && EraNamed(prefix) != era) return {};
        return EraYear(*era, TrimCp932Blanks(rest));
    }
    if (const Era* era = EraNamed(prefix)) return EraYear(*era, year);
    return {};
}

std::optional<std::string> DeliveryDate(const HeadingFields& heading) {
    long month = 0, day = 0;
    if (!ParseWholeInteger(HalfWidthDigits(TrimCp932Blanks(heading[heading::kMonth])), month) ||
        !ParseWholeInteger(HalfWidthDigits(TrimCp932Blanks(heading[heading::kDay])), day))
        return {};
    const std::optional<long> year = TestDateYear(heading);
    if (!year || *year < 1000 || month < 1 || month > 12 || day < 1 || day > DaysIn(*year, month)) return {};
    return std::to_string(*year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

long DaysIn(long year, long month) {
    static constexpr long kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace vosk
