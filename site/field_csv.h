#pragma once
// The field app's CSV export: every blow group of every point of one
// project, one row each. UTF-8 with or without a byte-order mark, CR LF or
// LF; a header line whose names find the columns, in any order and any case
// (columns not used are passed over); fields quoted strictly, as RFC 4180
// quotes them, so a quoted field may hold a line break; blank lines skipped.
//
//     PointName,PointNumber,Sequence,BlowCount,PenetrationCm,CumulativeDepthCm,RecordedAt
//     K-1,1,1,3,5.0,5.0,2026-09-30 09:12:05
//
// Also what the plain table of many points shares with it: the columns
// found by their header names and the records split.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "site/field_data.h"

namespace vosk {

// Reads the CSV's bytes. The rows of a point keep the file's order; the
// points are in the order of their numbers. A field that does not read is a
// problem naming its point and sequence.
FieldRead ReadFieldCsv(std::string_view bytes);

// True when the header line of `text` (UTF-8) names a column of the field
// app's CSV, so that the text is that CSV rather than a plain table.
bool LooksLikeFieldCsv(std::string_view text);

// A column of a table read by its header: the names it goes by (compared
// without regard to ASCII case and surrounding blanks) and whether a table
// without it is refused.
struct FieldColumn {
    std::vector<std::string_view> names;
    bool required = true;
};

// The field of each column in `header` (-1 when absent). A required column
// that is missing, and a column named twice, are problems of `read`.
std::vector<int> FindFieldColumns(const std::vector<std::string>& header, const std::vector<FieldColumn>& columns,
                                  FieldRead& read);

// The field of `column` in a row of such a table, without the blanks around
// it; empty when the table or the row lacks it.
std::string FieldOf(const std::vector<std::string>& fields, const std::vector<int>& at, int column);

// Splits `text` (UTF-8, without BOM) into records and their fields, quotes
// taken strictly; blank records are passed over. The first record goes to
// `header`, each later one to `row` with its line. A record that cannot be
// split is a problem of `read` naming its line; false when there is no
// header (a problem too).
bool ForEachFieldRecord(std::string_view text, char separator, FieldRead& read,
                        const std::function<void(const std::vector<std::string>&)>& header,
                        const std::function<void(const std::vector<std::string>&, int)>& row);

}  // namespace vosk
