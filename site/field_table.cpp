/*
 * Reads a header-led, comma- or tab-separated table of blow groups into a FieldRead, collecting
 * problems rather than stopping. The text is decoded first. ForEachFieldRecord then hands the
 * header to one callback, which maps column names to places in `at`, and each later record to
 * another, which files the row under its point. Points are looked up by name, so the rows of one
 * point need not be adjacent.
 */
#include "site/field_table.h"

#include <map>

#include "render/site_section.h"
#include "site/field_csv.h"
#include "survey/csv_text.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

enum TableColumn { kPoint, kBlows, kDepth, kRemark };

const std::vector<FieldColumn>& TableColumns() {
    static const std::vector<FieldColumn> columns = {
        {{"地点", "point"}},
        {{"N", "打撃回数"}},
        {{"h", "深さ", "depth"}},
        {{"記事", "remark"}, false},
    };
    return columns;
}

}  // namespace

FieldRead ReadFieldTable(std::string_view bytes) {
    FieldRead read;
    std::string text;
    if (!DecodeCsvText(bytes, text)) {
        read.Problem("UTF-8 でも Shift_JIS (CP932) でもないテキストです");
        return read;
    }
    const char separator = TableSeparator(text);
    std::vector<int> at;
    // Set only when matching the header added no problem; until then every data record is passed
    // over, so a table with a column missing reports only the header's problems.
    bool columnsFound = false;
    std::map<std::string, size_t> index;  // point name to its place in the project
    ForEachFieldRecord(
        text, separator, read,
        [&](const std::vector<std::string>& header) {
            const size_t before = read.ProblemCount();
            at = FindFieldColumns(header, TableColumns(), read);
            columnsFound = read.ProblemCount() == before;
        },
        [&](const std::vector<std::string>& fields, int line) {
            if (!columnsFound) return;
            auto field = [&](int column) { return FieldOf(fields, at, column); };
            const std::string name = field(kPoint);
            if (name.empty()) {
                read.Problem(std::to_string(line) + " 行目: 地点が空です");
                return;
            }
            // The value offered is the index the point would take if new: for rows "No.1", "No.2",
            // "No.1", the third row finds "No.1" at index 0 and becomes its second row.
            auto [it, added] = index.try_emplace(name, read.project.points.size());
            if (added) {
                FieldPoint point;
                point.name = name;
                point.number = static_cast<long>(read.project.points.size() + 1);
                read.project.points.push_back(std::move(point));
            }
            FieldPoint& point = read.project.points[it->second];
            FieldRow row;
            row.sequence = static_cast<long>(point.rows.size() + 1);
            const std::string place = FieldPlace(name, row.sequence) + std::to_string(line) + " 行目: ";
            // A bad N or h still keeps the row, marked unread, so later rows of the point keep
            // their sequence numbers; N may be 0, but h must exceed 0.
            if (!ParseWholeInteger(field(kBlows), row.blowCount) || row.blowCount < 0) {
                read.Problem(place + "N (打撃回数) が 0 以上の整数ではありません: " + field(kBlows));
                row.unread = true;
            }
            if (!ParseSectionNumber(field(kDepth), row.depthCm) || !(row.depthCm > 0)) {
                read.Problem(place + "h (深さ cm) が正の数ではありません: " + field(kDepth));
                row.unread = true;
            }
            if (at[kRemark] >= 0) row.remark = field(kRemark);
            point.rows.push_back(std::move(row));
        });
    return read;
}

}  // namespace vosk
