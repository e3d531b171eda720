#pragma once
// Text tables as spreadsheet programs write them: CSV files and the rows a
// spreadsheet or a text editor puts on the clipboard. The encoding of a
// file, the fields of one line between commas or tabs, and the quoting of a
// field for writing. Messages are UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace vosk {

// The byte-order mark of UTF-8: a spreadsheet program opening a CSV file by
// double-click reads it as UTF-8 only with this mark, else as the system's
// code page.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// True when `bytes` is UTF-8 as a spreadsheet writes it: no overlong forms,
// no surrogates.
bool IsValidUtf8(std::string_view bytes);

// The text of a CSV file as UTF-8: UTF-8 when it is valid UTF-8 (a BOM is
// dropped), else CP932 as Japanese spreadsheet programs save it. False when
// it is neither, or a BOM is followed by bytes that are not UTF-8.
bool DecodeCsvText(std::string_view bytes, std::string& utf8);

// The separator of a pasted or read table: a tab when the first line with
// text holds one outside double quotes (a spreadsheet's copy, or its rows
// saved as text), else a comma.
char TableSeparator(std::string_view text);

// `text` without the line end of its last line, if it has one.
std::string_view WithoutLastLineEnd(std::string_view text);
// True when `text` holds more than one line; a line end after the last
// line does not count.
bool IsSeveralLines(std::string_view text);

// The fields of one line without its line end, between `separator`s. A
// field that starts with a double quote runs to the closing quote and may
// hold the separator; "" inside it is one quote. A quoted field cannot span
// lines. False with the reason in `problem` when the line cannot be split.
// With `bareQuoteRefused` a quote inside a field that does not start with
// one is refused too, as files that quote strictly (RFC 4180) never hold it.
bool SplitTableLine(std::string_view line, char separator, std::vector<std::string>& fields, std::string& problem,
                    bool bareQuoteRefused = false);

// One record of a CSV text whose quoted fields may hold line breaks: its
// text without the line end, and the line (from 1) it starts on.
struct CsvRecord {
    std::string_view text;
    int line = 0;
};

// The records of `text`: a line break ends a record only outside double
// quotes. A quote left open runs the last record to the end of the text,
// where SplitTableLine finds it unclosed.
std::vector<CsvRecord> SplitCsvRecords(std::string_view text);

// `text` as one field of a line: in double quotes, a quote doubled, when it
// holds the separator, a quote or a line break; else as it stands.
std::string QuoteTableField(std::string_view text, char separator);

}  // namespace vosk
