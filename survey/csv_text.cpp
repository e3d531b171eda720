/*
 * Reads and writes delimited text. DecodeCsvText turns file bytes into UTF-8, TableSeparator picks
 * a comma or a tab from the first line with text, SplitCsvRecords cuts the text into records while
 * keeping quoted line breaks inside them, and SplitTableLine splits one record into fields.
 * QuoteTableField is the inverse used when writing. Records hold views into the caller's text, so
 * that text must outlive them.
 */
#include "survey/csv_text.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/string_table.h"
#include "survey/text_lines.h"

namespace vosk {
// Each multi-byte sequence is decoded from its lead byte: len is its length, cp starts with the
// lead byte's payload bits, and min is the smallest code point that length may carry. Example: C3
// A9 gives len 2 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80 and so
// passes.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        char32_t cp, min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            // A continuation byte, or any byte from 0xF8 up, cannot start a sequence.
            return false;
        }
        // A sequence cut off by the end of the text is invalid.
        if (s.size() - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8 a spreadsheet writes.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// After a BOM, the rest must be UTF-8, with no CP932 fallback. Without a BOM, UTF-8 is tried
// first, so bytes valid in both encodings are read as UTF-8.
bool DecodeCsvText(std::string_view bytes, std::string& utf8) {
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        if (!IsValidUtf8(bytes)) return false;
        utf8 = bytes;
        return true;
    }
    if (IsValidUtf8(bytes)) {
        utf8 = bytes;
        return true;
    }
    // On failure utf8 is left as it was.
    if (!IsValidCp932(bytes)) return false;
    utf8 = Cp932ToUtf8(bytes);
    return true;
}

char TableSeparator(std::string_view text) {
    char separator = ',';
    // Returning true for a blank line moves on to the next line; returning false stops after the
    // first line with text, so only that line decides.
    ForEachLine(text, [&separator](std::string_view raw) {
        const std::string_view line = StripLineEnd(raw);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) return true;
        // A tab inside a quoted field is text, as a comma is in a spreadsheet's tabs.
        bool quoted = false;
        for (char c : line) {
            // Any quote flips the state, so a doubled quote flips it twice and leaves it as it
            // was.
            if (c == '"') quoted = !quoted;
            if (c == '\t' && !quoted) {
                separator = '\t';
                break;
            }
        }
        return false;
    });
    return separator;
}

std::string_view WithoutLastLineEnd(std::string_view text) { return StripLineEnd(text); }

bool IsSeveralLines(std::string_view text) {
    return WithoutLastLineEnd(text).find('\n') != std::string_view::npos;
}

bool SplitTableLine(std::string_view line, char separator, std::vector<std::string>& fields, std::string& problem,
                    bool bareQuoteRefused) {
    fields.clear();
    size_t i = 0;
    for (;;) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            // Inside quotes, a doubled quote adds one quote and the scan goes on; a single quote
            // ends the field.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    problem = MessageText(message::kUnclosedQuote);
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            // Only the separator or the line end may follow the closing quote, so "a"b is refused.
            if (i < line.size() && line[i] != separator) {
                problem = MessageText(message::kTextAfterQuote);
                return false;
            }
        } else {
            // find gives npos when no separator follows; min clamps it to the line end, so the
            // last field runs to the end.
            size_t end = std::min(line.find(separator, i), line.size());
            field.assign(line.substr(i, end - i));
            if (bareQuoteRefused && field.find('"') != std::string::npos) {
                problem = "二重引用符 (\") で始まらない欄に二重引用符があります。";
                return false;
            }
            i = end;
        }
        fields.push_back(std::move(field));
        // A separator at the line end makes one more round, which adds an empty last field: "a,"
        // gives two fields, and an empty line gives one empty field.
        if (i >= line.size()) return true;
        ++i;  // the separator
    }
}

std::vector<CsvRecord> SplitCsvRecords(std::string_view text) {
    std::vector<CsvRecord> records;
    int line = 1;
    size_t start = 0;
    int startLine = 1;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;  // "" inside a field toggles twice
        if (text[i] != '\n') continue;
        ++line;
        // A newline inside quotes stays in the record, yet line still counts it, so the next
        // record's startLine stays right.
        if (quoted) continue;
        records.push_back({StripLineEnd(text.substr(start, i + 1 - start)), startLine});
        start = i + 1;
        startLine = line;
    }
    // Text after the last newline becomes a final record; a trailing newline adds no empty record.
    if (start < text.size()) records.push_back({StripLineEnd(text.substr(start)), startLine});
    return records;
}

std::string QuoteTableField(std::string_view text, char separator) {
    // A field is quoted only when it holds a quote, a CR, an LF or the separator.
    if (text.find_first_of("\"\r\n") == std::string_view::npos && text.find(separator) == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace vosk
