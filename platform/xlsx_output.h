#pragma once
// An Excel workbook (.xlsx) as cells, sheets and charts, and its file
// written with the workbook library: texts as shared strings (UTF-8),
// numbers as numbers, dates as dates, a chart as a scatter with lines whose
// Y axis runs downwards (depth).

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vosk {

// The longest sheet name a spreadsheet program takes (UTF-16 units) and the
// characters no sheet name may hold.
inline constexpr size_t kMaxWorksheetName = 31;
inline constexpr std::string_view kWorksheetNameForbidden = "[]:*?/\\";

struct WorkbookCell {
    enum Kind { Empty, Number, Text, Date };
    enum Style { Plain, Heading };  // Heading: a title or a column heading
    Kind kind = Empty;
    Style style = Plain;
    double number = 0;
    std::string text;  // UTF-8
    int year = 0, month = 0, day = 0;

    static WorkbookCell Of(double value) { return {Number, Plain, value, {}}; }
    static WorkbookCell Of(std::string utf8, Style style = Plain) {
        WorkbookCell c;
        c.kind = utf8.empty() ? Empty : Text;
        c.style = style;
        c.text = std::move(utf8);
        return c;
    }
};

// One cell at its place, rows and columns from 0.
struct PlacedCell {
    int row = 0, column = 0;
    WorkbookCell cell;
};

// A scatter chart with lines of Y against X, rows from `firstRow` to
// `lastRow` (inclusive) of two columns of its own sheet; Y grows downwards.
struct WorkbookChart {
    std::string title, xTitle, yTitle;  // UTF-8
    int firstRow = 0, lastRow = 0;
    int xColumn = 0, yColumn = 0;
    double yMax = 0;  // the depth axis' end, metres
    double xMax = 0;  // the Nd axis' end
    int row = 0, column = 0;  // its top left cell
};

struct Worksheet {
    std::string name;  // UTF-8, valid and unique in the workbook
    std::vector<PlacedCell> cells;
    std::vector<std::pair<int, double>> columnWidths;  // column, width in characters
    int frozenRows = 0;
    std::optional<WorkbookChart> chart;

    void Put(int row, int column, WorkbookCell cell) { cells.push_back({row, column, std::move(cell)}); }
};

struct Workbook {
    std::vector<Worksheet> sheets;  // 一覧 first, then one per point in order
};

// `wanted` (UTF-8) as a sheet name a spreadsheet program takes, unlike every
// name in `taken` and "History", which Excel keeps for itself (compared
// without regard to the case of Latin letters):
// forbidden characters become "_", blanks and apostrophes at the ends go,
// the name is cut to 31 UTF-16 units, an empty one becomes "地点", and a
// name already taken gets " (2)", " (3)" … within the 31. The name is added
// to `taken`.
std::string UniqueWorksheetName(std::string_view wanted, std::vector<std::string>& taken);


// The file's bytes; nothing when the library refused (its reason in
// `error`, when given). `created` is the time the file says it was made
// (now when not given), so two runs can make the same bytes.
std::optional<std::string> WorkbookXlsxBytes(const Workbook& book, std::optional<std::time_t> created = std::nullopt,
                                             std::string* error = nullptr);

// WorkbookXlsxBytes written to `path` atomically (a temporary file beside
// it, then renamed over it): a failed write leaves the earlier file as it
// was.
bool WriteWorkbookXlsx(const Workbook& book, const std::filesystem::path& path,
                       std::optional<std::time_t> created = std::nullopt);

// The creation time a reproducible build asks for (SOURCE_DATE_EPOCH, in
// seconds since 1970), or nothing.
std::optional<std::time_t> ReproducibleCreationTime();

}  // namespace vosk
