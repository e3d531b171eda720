/*
 * Reads a phone's field CSV of penetration records into points, each holding its rows.
 * ReadFieldCsv first requires UTF-8. ForEachFieldRecord then passes the first non-blank record to
 * a header callback, which finds each known column by case-insensitive name, and each later record
 * to a row callback. Rows are read only when the header had no problems. Each row is checked field
 * by field with its problems gathered in read, and rows are grouped by PointNumber in a map, so
 * points come out in ascending number whatever the file order.
 */
#include "site/field_csv.h"

#include <algorithm>
#include <map>

#include "render/site_section.h"
#include "survey/csv_text.h"
#include "site/test_date.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

// These are positions in CsvColumns(), so both must list the columns in the same order.
enum CsvColumn {
    kPointName,
    kPointNumber,
    kSequence,
    kBlowCount,
    kPenetration,
    kCumulativeDepth,
    kRecordedAt,
    kProjectNumber,
    kCsvColumnCount
};

// Built once on first use and shared by every read; ProjectNumber is the one entry given false.
const std::vector<FieldColumn>& CsvColumns() {
    static const std::vector<FieldColumn> columns = {
        {{"PointName"}},         {{"PointNumber"}},       {{"Sequence"}},   {{"BlowCount"}},
        {{"PenetrationCm"}},     {{"CumulativeDepthCm"}}, {{"RecordedAt"}}, {{"ProjectNumber"}, false},
    };
    return columns;
}

// Returns a view into text, so the result must not outlive the string it came from.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Only a is trimmed, and ASCII letters compare without case, so " pointname " matches "PointName".
// b is compared as it stands.
bool SameName(std::string_view a, std::string_view b) {
    a = Trimmed(a);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// "YYYY-MM-DD HH:MM:SS", the phone's own time: its date as it stands.
bool TakeLocalDate(std::string_view text, std::string& date) {
    text = Trimmed(text);
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    // Every position outside the separators must be a digit before any number is read from it.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (text[i] < '0' || text[i] > '9') return false;
    auto number = [&](size_t at, size_t len) {
        int n = 0;
        for (size_t i = at; i < at + len; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (month < 1 || month > 12 || day < 1) return false;
    // The day is checked against DaysIn for that year and month, so a February 29 passes only
    // where DaysIn allows it.
    if (day > DaysIn(year, month)) return false;
    // The time is range-checked but thrown away; only the date is kept.
    if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59) return false;
    date = std::string(text.substr(0, 10));
    return true;
}

}  // namespace

// Returns one header index per column, or -1 where the column is absent. A second header matching
// the same column is reported and the first match is kept. A missing required column is reported
// with all of its names.
std::vector<int> FindFieldColumns(const std::vector<std::string>& header, const std::vector<FieldColumn>& columns,
                                  FieldRead& read) {
    std::vector<int> at(columns.size(), -1);
    for (size_t c = 0; c < columns.size(); ++c) {
        for (size_t f = 0; f < header.size(); ++f) {
            const bool named = std::any_of(columns[c].names.begin(), columns[c].names.end(),
                                           [&](std::string_view n) { return SameName(header[f], n); });
            if (!named) continue;
            if (at[c] >= 0) {
                read.Problem("列 " + std::string(Trimmed(header[f])) + " が見出しに二度あります");
                break;
            }
            at[c] = static_cast<int>(f);
        }
        if (at[c] < 0 && columns[c].required) {
            std::string names;
            for (std::string_view n : columns[c].names) names += (names.empty() ? "" : " か ") + std::string(n);
            read.Problem("列 " + names + " がありません");
        }
    }
    return at;
}

// A column that is absent, or a record too short to reach it, reads as empty instead of failing.
std::string FieldOf(const std::vector<std::string>& fields, const std::vector<int>& at, int column) {
    const int f = at[static_cast<size_t>(column)];
    return f >= 0 && static_cast<size_t>(f) < fields.size() ? std::string(Trimmed(fields[static_cast<size_t>(f)]))
                                                            : std::string();
}

// Blank records are skipped. A record that will not split is reported by its line: before the
// header it ends the read, and after it only that record is lost. The result says whether a header
// was seen.
bool ForEachFieldRecord(std::string_view text, char separator, FieldRead& read,
                        const std::function<void(const std::vector<std::string>&)>& header,
                        const std::function<void(const std::vector<std::string>&, int)>& row) {
    bool headerSeen = false;
    std::vector<std::string> fields;
    std::string problem;
    for (const CsvRecord& record : SplitCsvRecords(text)) {
        if (Trimmed(record.text).empty()) continue;
        if (!SplitTableLine(record.text, separator, fields, problem, true)) {
            read.Problem(std::to_string(record.line) + " 行目: " + problem);
            if (!headerSeen) return false;
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
            header(fields);
        } else {
            row(fields, record.line);
        }
    }
    if (!headerSeen) read.Problem("見出しの行がありません");
    return headerSeen;
}

// Looks only at the first line and accepts it when any comma-separated field there matches the
// first name of a known column.
bool LooksLikeFieldCsv(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    const std::vector<CsvRecord> records = SplitCsvRecords(text.substr(0, text.find('\n')));
    if (records.empty()) return false;
    std::vector<std::string> fields;
    std::string problem;
    if (!SplitTableLine(records.front().text, ',', fields, problem)) return false;
    for (const std::string& f : fields)
        for (const FieldColumn& c : CsvColumns())
            if (SameName(f, c.names.front())) return true;
    return false;
}

FieldRead ReadFieldCsv(std::string_view bytes) {
    FieldRead read;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (!IsValidUtf8(bytes)) {
        read.Problem("UTF-8 のテキストではありません");
        return read;
    }
    std::vector<int> at;
    bool columnsFound = false;
    std::map<long, FieldPoint> points;
    ForEachFieldRecord(
        bytes, ',', read,
        [&](const std::vector<std::string>& header) {
            // columnsFound is true only when finding the columns added no problem, whether a
            // duplicate or a missing column.
            const size_t before = read.ProblemCount();
            at = FindFieldColumns(header, CsvColumns(), read);
            columnsFound = read.ProblemCount() == before;
        },
        [&](const std::vector<std::string>& fields, int line) {
            if (!columnsFound) return;  // the header's problems are the file's
            auto field = [&](int column) { return FieldOf(fields, at, column); };
            const std::string lineText = std::to_string(line) + " 行目: ";
            const std::string name = field(kPointName);
            long number = 0;
            if (name.empty()) {
                read.Problem(lineText + "PointName (地点名) が空です");
                return;
            }
            // Without a name, point number and sequence the row has no place, so it is dropped.
            // Later fields only mark the row unread and it is kept, so every bad field in it gets
            // reported.
            if (!ParseWholeInteger(field(kPointNumber), number) || number < 1) {
                read.Problem(FieldPlace(name) + lineText + "PointNumber (地点番号) が 1 以上の整数ではありません: " +
                             field(kPointNumber));
                return;
            }
            FieldRow row;
            if (!ParseWholeInteger(field(kSequence), row.sequence) || row.sequence < 1) {
                read.Problem(FieldPlace(name) + lineText + "Sequence (連番) が 1 以上の整数ではありません: " +
                             field(kSequence));
                return;
            }
            const std::string place = FieldPlace(name, row.sequence);
            if (!ParseWholeInteger(field(kBlowCount), row.blowCount) || row.blowCount < 0) {
                read.Problem(place + "BlowCount (打撃回数) が 0 以上の整数ではありません: " + field(kBlowCount));
                row.unread = true;
            }
            double penetration = 0;
            // The negated comparison also rejects zero, negative values and a NaN.
            if (!ParseSectionNumber(field(kPenetration), penetration) || !(penetration > 0)) {
                read.Problem(place + "PenetrationCm (貫入量) が正の数ではありません: " + field(kPenetration));
                row.unread = true;
            }
            // Stored even when unread, so a failed parse leaves 0 cm.
            row.penetrationCm = penetration;
            if (!ParseSectionNumber(field(kCumulativeDepth), row.depthCm) || !(row.depthCm > 0)) {
                read.Problem(place + "CumulativeDepthCm (累積深さ) が正の数ではありません: " +
                             field(kCumulativeDepth));
                row.unread = true;
            }
            // RecordedAt may be blank; only a value that is present but malformed is a problem,
            // and row.date is set only when it parses.
            if (const std::string recorded = field(kRecordedAt); !recorded.empty() && !TakeLocalDate(recorded, row.date)) {
                read.Problem(place + "RecordedAt (記録日時) が YYYY-MM-DD HH:MM:SS ではありません: " + recorded);
                row.unread = true;
            }
            // The first non-empty ProjectNumber becomes the survey title, and later values are
            // ignored.
            if (read.project.surveyTitle.empty() && at[kProjectNumber] >= 0)
                read.project.surveyTitle = field(kProjectNumber);

            // A point's name is fixed by its first row. A later row whose number matches but whose
            // name differs is reported and dropped, and rows keep their file order within a point.
            auto [it, added] = points.try_emplace(number);
            FieldPoint& point = it->second;
            if (added) {
                point.name = name;
                point.number = number;
            } else if (point.name != name) {
                read.Problem(lineText + "地点番号 " + std::to_string(number) + " の地点名が " + point.name + " と " +
                             name + " で違います");
                return;
            }
            point.rows.push_back(std::move(row));
        });
    // The map's order makes the points come out in ascending PointNumber.
    for (auto& [number, point] : points) read.project.points.push_back(std::move(point));
    return read;
}

}  // namespace vosk
