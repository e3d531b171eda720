/*
 * Turns a Workbook model into .xlsx bytes with libxlsxwriter. WriteBook creates the file and adds
 * the heading and date formats. It then writes each sheet's column widths, frozen rows, cells and
 * chart in that order, closing the workbook on the first cell error. WorkbookXlsxBytes gives it a
 * per-process temporary file name, holds the C numeric locale only while writing, and reads the
 * file back before removing it; WriteWorkbookXlsx hands those bytes to WriteFileAtomically.
 * UniqueWorksheetName cleans, cuts and numbers sheet names against the caller's list, comparing
 * Latin letters without case.
 */
#include "platform/xlsx_output.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/system_info.h"

namespace vosk {
namespace {

// A UTF-8 sequence's length from its first byte (1 for a stray byte).
size_t Utf8Length(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Only ASCII A–Z are lowered; the bytes of multi-byte UTF-8 sequences stay as they are, so names
// in other scripts must match exactly.
std::string LowerLatin(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Excel keeps "History" for itself.
bool Taken(const std::vector<std::string>& taken, const std::string& name) {
    // Both sides are lowered on each comparison, and "History" in any Latin case counts as taken
    // even when `taken` is empty.
    const std::string lower = LowerLatin(name);
    if (lower == "history") return true;
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return LowerLatin(t) == lower; });
}

// The longest start of `text` within `units` UTF-16 units, whole characters.
std::string CutToUnits(std::string_view text, size_t units) {
    size_t used = 0, i = 0;
    while (i < text.size()) {
        // `len` is capped at the bytes left, so a sequence cut short at the end of `text` moves
        // `i` to the end and no further.
        const size_t len = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        // Four-byte sequences need a UTF-16 surrogate pair and cost 2 units; all shorter ones cost
        // 1. Example: with units 31, 30 already used and a four-byte character next, 30 + 2 > 31
        // stops before it.
        const size_t cost = len == 4 ? 2 : 1;
        if (used + cost > units) break;
        used += cost;
        i += len;
    }
    return std::string(text.substr(0, i));
}

// Numbers go into the file through the C library's printf, whose decimal
// point follows the desktop's locale (a comma in German): the C locale's
// point is held while the file is written.
class CNumericLocale {
public:
    CNumericLocale() {
        // The string setlocale returns can be overwritten by the next call, so it is copied into
        // saved_ before the switch to "C".
        if (const char* now = std::setlocale(LC_NUMERIC, nullptr)) saved_ = now;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() {
        // An empty saved_ means the query returned null, and the locale is then left as "C".
        if (!saved_.empty()) std::setlocale(LC_NUMERIC, saved_.c_str());
    }
    // Copying is removed so that only one object restores the saved locale.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string saved_;
};

struct Formats {
    lxw_format* heading = nullptr;
    lxw_format* date = nullptr;
};

lxw_error WriteCell(lxw_worksheet* ws, const PlacedCell& placed, const Formats& formats) {
    const WorkbookCell& c = placed.cell;
    const auto row = static_cast<lxw_row_t>(placed.row);
    const auto column = static_cast<lxw_col_t>(placed.column);
    // Only Heading cells get a format; Plain cells are written with none and take the library's
    // default look.
    lxw_format* format = c.style == WorkbookCell::Heading ? formats.heading : nullptr;
    switch (c.kind) {
        // An empty plain cell writes nothing, while an empty heading cell is still written blank
        // so its fill and border show.
        case WorkbookCell::Empty: return format ? worksheet_write_blank(ws, row, column, format) : LXW_NO_ERROR;
        case WorkbookCell::Number: return worksheet_write_number(ws, row, column, c.number, format);
        case WorkbookCell::Text: return worksheet_write_string(ws, row, column, c.text.c_str(), format);
        case WorkbookCell::Date: {
            // The time parts are zero, so the cell holds a date alone, shown through the
            // yyyy-mm-dd format whatever the cell's style.
            lxw_datetime when = {c.year, c.month, c.day, 0, 0, 0};
            return worksheet_write_datetime(ws, row, column, &when, formats.date);
        }
    }
    return LXW_NO_ERROR;
}

void AddChart(lxw_workbook* book, lxw_worksheet* ws, const Worksheet& sheet, const WorkbookChart& c) {
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
    // When the chart cannot be made, the sheet is written without it; AddChart reports no error.
    if (!chart) return;
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    const auto first = static_cast<lxw_row_t>(c.firstRow), last = static_cast<lxw_row_t>(c.lastRow);
    chart_series_set_categories(series, sheet.name.c_str(), first, static_cast<lxw_col_t>(c.xColumn), last,
                                static_cast<lxw_col_t>(c.xColumn));
    chart_series_set_values(series, sheet.name.c_str(), first, static_cast<lxw_col_t>(c.yColumn), last,
                            static_cast<lxw_col_t>(c.yColumn));
    // The ranges' formulas name the sheet quoted always: the library leaves
    // names of letters, digits and points bare, and a bare "P1" or "1"
    // reads as a cell, not a sheet. The sheet's own name stays, by which
    // the library fills the chart's cached values.
    std::string quoted = "'";
    // Apostrophes are doubled inside the quotes, as formulas require: a sheet named O'Hara becomes
    // 'O''Hara'.
    for (char ch : sheet.name) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    quoted += "'";
    // This runs after both set calls, which built each range from the bare name. It replaces only
    // the formula text of the two ranges, before the workbook is closed.
    for (lxw_series_range* range : {series->categories, series->values}) {
        char formula[LXW_MAX_FORMULA_RANGE_LENGTH + 64] = {};
        lxw_rowcol_to_formula_abs(formula, quoted.c_str(), range->first_row, range->first_col, range->last_row,
                                  range->last_col);
        const size_t length = std::strlen(formula) + 1;
        char* copy = static_cast<char*>(std::malloc(length));  // the library frees it
        // If allocation fails, the library's own formula for that range stays in place.
        if (!copy) continue;
        std::memcpy(copy, formula, length);
        // The library's previous string is freed before the pointer is replaced, so the new copy
        // is the only one the range holds.
        std::free(range->formula);
        range->formula = copy;
    }
    chart_series_set_name(series, "Nd");
    chart_title_set_name(chart, c.title.c_str());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    chart_axis_set_name(chart->x_axis, c.xTitle.c_str());
    // The Nd axis spans 0 to xMax with a major gridline every 10.
    chart_axis_set_min(chart->x_axis, 0);
    chart_axis_set_max(chart->x_axis, c.xMax);
    chart_axis_set_major_unit(chart->x_axis, 10);
    chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
    // Depth grows downwards, as the sheet draws it; the Nd axis then
    // crosses at depth 0, the top.
    chart_axis_set_name(chart->y_axis, c.yTitle.c_str());
    chart_axis_set_min(chart->y_axis, 0);
    chart_axis_set_max(chart->y_axis, c.yMax);
    chart_axis_set_reverse(chart->y_axis);
    lxw_chart_options place = {};
    place.x_scale = 1.2;
    place.y_scale = 2.2;
    worksheet_insert_chart_opt(ws, static_cast<lxw_row_t>(c.row), static_cast<lxw_col_t>(c.column), chart, &place);
}

lxw_error WriteBook(const Workbook& book, const std::string& file, std::optional<std::time_t> created) {
    lxw_workbook_options options = {};
    lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
    if (!wb) return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_doc_properties properties = {};
    // Properties are set only when a time is given; otherwise the library's own creation time
    // stands.
    properties.created = created.value_or(0);
    if (created) workbook_set_properties(wb, &properties);

    Formats formats;
    formats.heading = workbook_add_format(wb);
    format_set_bold(formats.heading);
    format_set_bg_color(formats.heading, 0xDDEBF7);
    format_set_bottom(formats.heading, LXW_BORDER_THIN);
    formats.date = workbook_add_format(wb);
    format_set_num_format(formats.date, "yyyy-mm-dd");

    for (const Worksheet& sheet : book.sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());
        // A null sheet means the library refused the name. The workbook is closed so its memory is
        // released, and the duplicate-name error is reported for any such refusal.
        if (!ws) {
            workbook_close(wb);
            return LXW_ERROR_SHEETNAME_ALREADY_USED;
        }
        for (const auto& [column, width] : sheet.columnWidths)
            worksheet_set_column(ws, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
        // Only rows are frozen, never columns, and a count of 0 or less freezes nothing.
        if (sheet.frozenRows > 0) worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.frozenRows), 0);
        for (const PlacedCell& cell : sheet.cells)
            if (lxw_error e = WriteCell(ws, cell, formats); e != LXW_NO_ERROR) {
                workbook_close(wb);
                return e;
            }
        // The chart is added after the cells, and only when all of them were written.
        if (sheet.chart) AddChart(wb, ws, sheet, *sheet.chart);
    }
    // workbook_close writes the file out, so its result is the result of the whole write.
    return workbook_close(wb);
}

}  // namespace

std::string UniqueWorksheetName(std::string_view wanted, std::vector<std::string>& taken) {
    std::string name;
    // Whole UTF-8 sequences are copied at a time, and only single bytes can be replaced, so
    // multi-byte characters never turn into underscores.
    for (size_t i = 0; i < wanted.size();) {
        const unsigned char c = static_cast<unsigned char>(wanted[i]);
        const size_t len = std::min(Utf8Length(c), wanted.size() - i);
        // Control characters below 0x20 and the forbidden punctuation each become "_"; "a:b"
        // becomes "a_b".
        if (len == 1 && (c < 0x20 || kWorksheetNameForbidden.find(static_cast<char>(c)) != std::string_view::npos))
            name += '_';
        else
            name += wanted.substr(i, len);
        i += len;
    }
    auto trimmed = [](std::string s) {
        auto end = [](char c) { return c == ' ' || c == '\''; };
        while (!s.empty() && end(s.front())) s.erase(0, 1);
        while (!s.empty() && end(s.back())) s.pop_back();
        return s;
    };
    // Trimming before the cut stops leading blanks from using up units, and trimming after it
    // removes a blank or apostrophe the cut leaves at the end.
    name = trimmed(CutToUnits(trimmed(name), kMaxWorksheetName));
    if (name.empty()) name = "地点";
    std::string unique = name;
    // Numbering starts at " (2)", and the base is cut so base plus suffix fits in 31 units.
    // Example: a 31-unit name with the 4-unit " (2)" keeps 27 units of itself.
    for (int n = 2; Taken(taken, unique); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        unique = trimmed(CutToUnits(name, kMaxWorksheetName - suffix.size())) + suffix;
    }
    // The returned name is recorded, so the next call with the same list sees it as taken.
    taken.push_back(unique);
    return unique;
}

std::optional<std::string> WorkbookXlsxBytes(const Workbook& book, std::optional<std::time_t> created,
                                             std::string* error) {
    // The library writes a file by name: one of this process's own in the
    // temporary folder, read back and removed.
    static std::atomic<unsigned> serial{0};
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec) /
                                       ("vosk-workbook-" + std::to_string(CurrentProcessId()) + "-" +
                                        std::to_string(serial++) + ".xlsx");
    if (ec) {
        if (error) *error = ec.message();
        return std::nullopt;
    }
    lxw_error e;
    {
        // The locale object lives only for the write, so the previous locale is back before the
        // read and any later formatting.
        CNumericLocale c;
        e = WriteBook(book, PathToUtf8(temp), created);
    }
    std::optional<std::string> bytes;
    if (e == LXW_NO_ERROR) {
        // Read whole, whatever its size (a site of many points).
        std::ifstream in(temp, std::ios::binary);
        std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that could not be opened leaves the stream failed and not at end, so no bytes are
        // returned.
        if (in.good() || in.eof()) bytes = std::move(read);
        else if (error) *error = "read back failed";
    }
    // The file is removed whether writing succeeded or not, and a failed removal is ignored
    // through `ec`.
    std::filesystem::remove(temp, ec);
    // A library error's text replaces any earlier text; the read-back message can only stand when
    // the write itself succeeded.
    if (error && e != LXW_NO_ERROR) *error = lxw_strerror(e);
    return bytes;
}

bool WriteWorkbookXlsx(const Workbook& book, const std::filesystem::path& path, std::optional<std::time_t> created) {
    const std::optional<std::string> bytes = WorkbookXlsxBytes(book, created);
    return bytes && WriteFileAtomically(path, *bytes);
}

std::optional<std::time_t> ReproducibleCreationTime() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long long seconds = std::strtoll(text, &end, 10);
    // Characters after the digits, or a negative value, reject the whole variable.
    if (*end || seconds < 0) return std::nullopt;
    return static_cast<std::time_t>(seconds);
}

}  // namespace vosk
