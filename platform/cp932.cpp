/*
 * Converts between CP932 and UTF-8 through cp932_codec, and walks CP932 text one character at a
 * time so that searches, cuts and trims never split a double-byte character. The codec calls
 * answer with the count of input bytes left unconverted, where 0 means all were converted. The
 * conversions below use that count to find the failing character.
 */
#include "platform/cp932.h"

#include "platform/cp932_codec.h"

namespace vosk {

// The byte count comes from the lead byte: below 0x80 gives 1, 0xF0 and up 4, 0xE0 and up 3, 0xC0
// and up 2, and a stray continuation byte 1. It is capped at what is left, so "\xE3\x81" gives 2.
// `s` must not be empty.
size_t cp932_codec::Utf8CharLength(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return n <= s.size() ? n : s.size();
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8, std::string* badChar) {
    std::string out;
    // Without the codec the answer is nullopt and badChar is left as it was.
    if (!cp932_codec::Available()) return std::nullopt;
    size_t left = cp932_codec::Utf8ToCp932(utf8, out);
    if (left == 0) return out;
    if (badChar) {
        // The unconverted tail starts at the first character the codec refused.
        std::string_view rest = utf8.substr(utf8.size() - left);
        *badChar = std::string(rest.substr(0, cp932_codec::Utf8CharLength(rest)));
    }
    return std::nullopt;
}

std::string Cp932ToUtf8(std::string_view cp932) {
    std::string out;
    if (!cp932_codec::Available()) return out;
    // After each failure one U+FFFD is appended and decoding resumes one byte past the failure
    // point. For example, with 10 bytes and 3 left, it resumes at offset 8.
    while (!cp932.empty()) {
        size_t left = cp932_codec::Cp932ToUtf8(cp932, out);
        if (left == 0) break;
        out += "\xEF\xBF\xBD";  // U+FFFD for the byte that did not decode
        cp932 = cp932.substr(cp932.size() - left + 1);
    }
    return out;
}

std::string Cp932Literal(std::string_view utf8) { return Utf8ToCp932(utf8).value_or(std::string()); }

// False as well when the codec is not available.
bool IsValidCp932(std::string_view cp932) {
    std::string out;
    return cp932_codec::Available() && cp932_codec::Cp932ToUtf8(cp932, out) == 0;
}

}  // namespace vosk

namespace vosk {

// Steps by whole characters, so a match can only begin on a lead or single byte. An empty `part`
// gives 0, even for empty text.
size_t FindCp932(std::string_view text, std::string_view part) {
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(part)) return i;
        i += Cp932CharLength(text, i);
    }
    return part.empty() ? 0 : std::string_view::npos;
}

std::vector<std::string_view> Cp932Characters(std::string_view text) {
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < text.size();) {
        const size_t len = Cp932CharLength(text, i);
        chars.push_back(text.substr(i, len));
        i += len;
    }
    return chars;
}

// For example, "a" followed by a two-byte character with maxBytes 2 gives 1.
size_t Cp932FitLength(std::string_view text, size_t maxBytes) {
    size_t i = 0;
    while (i < text.size()) {
        size_t len = Cp932CharLength(text, i);
        if (i + len > maxBytes) break;
        i += len;
    }
    return i;
}

std::string TruncateCp932(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t i = Cp932FitLength(text, maxBytes);
    std::string out(text.substr(0, i));
    // i falls short of maxBytes only when a two-byte character would straddle the limit. For
    // example, "ab" plus a two-byte character cut to 3 gives "ab ".
    if (i < maxBytes) out += ' ';
    return out;
}

std::string_view TrimCp932Blanks(std::string_view text) {
    // first equal to the size means that no non-blank character has been seen yet.
    size_t first = text.size(), last = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t len = Cp932CharLength(text, i);
        const std::string_view c = text.substr(i, len);
        if (c != " " && c != "\t" && c != "\x81\x40") {
            if (first == text.size()) first = i;
            last = i + len;
        }
        i += len;
    }
    // Text made only of blanks gives an empty view.
    return first == text.size() ? std::string_view() : text.substr(first, last - first);
}

bool EndsWithCp932(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    // The match must start on a character boundary of `text`.
    size_t start = text.size() - part.size();
    size_t i = 0;
    while (i < start) i += Cp932CharLength(text, i);
    return i == start && text.substr(start) == part;
}

}  // namespace vosk
